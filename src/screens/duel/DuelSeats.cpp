/*
 * Takes the duel from its waiting room to the start: replies and events reach the methods through
 * the rows registered at the end, and taps send requests whose answers come back the same way. The
 * duel's information settles owner, match or siege and then asks for the player list, which fills
 * the seats and decides which buttons show. Seat 0 is the lower one, the player's own unless they
 * observe, and seat 1 is the upper one; the vectors of nicks, names, decks and states share this
 * index. Events about joining, leaving or readiness do not change the seats themselves but fetch
 * the list again.
 */
#include <algorithm>
#include <cmath>

#include "core/NeighbourOpeners.h"
#include "core/Vorhast.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "locale/VHLocale.h"
#include "platform/gputext/BitmapTextField.h"
#include "screens/duel/VHDuelEx.h"
#include "utils/RequestText.h"
#include "utils/TextNumbers.h"
#include "utils/gpufonts/GpuHelper.h"

namespace vh {

namespace {

constexpr uint32_t kReadyGreen = 0x468F46;
constexpr uint32_t kNotReadyRed = 0xC92E2E;
// The seats' nicks, before a long one is set smaller.
constexpr float kSeatNameSize = 13;

void showAll(std::initializer_list<std::shared_ptr<DisplayObject>> controls, bool on) {
    for (const auto& c : controls) VHDuelEx::show(c, on);
}

void setText(const std::shared_ptr<DisplayObject>& control, const std::string& text) {
    if (auto field = std::dynamic_pointer_cast<BitmapTextField>(control)) field->setText(text);
}

// A row shorter than expected gives an empty text instead of a read past its end.
std::string column(const APIPackage::Row& row, size_t c) {
    return c < row.size() ? std::string(row[c]) : std::string();
}

float centreOf(const DisplayObject& o) {
    return o.x() + o.width() / 2;
}

// Keeps a missing column apart from an empty one, which column() would turn into the same text.
std::optional<std::string> optionalColumn(const APIPackage::Row& row, size_t c) {
    if (c >= row.size()) return std::nullopt;
    return std::string(row[c]);
}

}  // namespace

// Without the application there is no text table, so the key itself serves as the text to fill.
std::string VHDuelEx::duelText(std::string_view key, const std::vector<std::string>& values) const {
    return VHLocale::fillMarkers(
        parentVorhast ? parentVorhast->getNlsString(key) : std::string(key), values);
}

bool VHDuelEx::isMyTurn() const {
    return activePlayer == ownNick();
}

void VHDuelEx::fetchPlayerOppInfo() {
    const std::string other = nick.size() > 1 ? nick[1] : "";
    sendDuelRequest("player.getplayerinfo", "nick=" + withoutRequestSeparators(other));
}

// ----- duel info -----

void VHDuelEx::processDuelInfo(const APIPackage& p) {
    // Information that arrives once the duel runs is dropped, since it would bring the controls of
    // the waiting room back.
    if (isRunning || !parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // A refusal says so; an answer that only omits rc=true is still the
    // duel's information.
    if (!p.rc() && (p.hasParam("error") || p.getParam("rc") == "false")) {
        // Nothing of the table would ever come: the player is told why and
        // taken back, to the duel list when that is where the duel came from.
        const std::string key = "VHDuel." + p.getParam("error").value_or("");
        // A key without a text comes back unchanged. The comparison below uses this to replace an
        // error that has no text of its own by the general MSG_CANCELLED.
        const std::string why = app.getNlsString(key);
        duelRefused = true;
        // The information that would have made it a siege never came.
        isSiege = false;
        endOnDialog(why == key ? "MSG_CANCELLED" : key);
        return;
    }
    app.playSound(p.hasParam("isobserver") ? "fushOut" : "duelShow");
    // An id of six characters or fewer does not count as a match and leaves matchId as it was.
    if (auto match = p.getParam("matchid"); match && match->size() > 6) matchId = match;
    isSiege = p.hasParam("is_siege");
    const auto panel = {btnReady, btnReadyLabel, btnStart, btnStartLabel, btnKick, btnKickLabel};
    if (isSiege) {
        // In a siege, as in a match below, each player is marked as owner while the owner's
        // buttons stay hidden. The mark makes fillDuelPlayer show the own seat as ready without a
        // tap.
        isDuelOwner = true;
        showAll(panel, false);
        showAll({concededTurnBack, concededTurnText, btnConcedeTurn, btnConcedeTurnLabel}, false);
        setText(waitingPlayersLabel, app.getNlsString("DUEL_SIEGE_STARTING"));
        // A missing or zero siege_mins gives the text with "<1 min."; 5 gives the text with "5",
        // followed by " mins.".
        const int minutes = textToIntTruncated(p.getParam("siege_mins").value_or("0"));
        setText(waitingAvrTimeLabel,
                minutes > 0 ? duelText("WAITING_TIME_SIEGE", {std::to_string(minutes)}) + " mins."
                            : duelText("WAITING_TIME_SIEGE", {"<1 min."}));
        showAll({waitingPlayersLabel, waitingAvrTimeLabel}, true);
        layWaitingLines();
    } else if (matchId) {
        isDuelOwner = true;
        showAll(panel, false);
        setText(waitingPlayersLabel, app.getNlsString("DUEL_M_STARTING"));
        setText(waitingAvrTimeLabel, app.getNlsString("WAITING_TIME_AVG_10"));
        showAll({waitingPlayersLabel, waitingAvrTimeLabel}, true);
        layWaitingLines();
    } else if (p.getParam("player_creator") == ownNick()) {
        // The creator starts with every button hidden; start and kick appear when a player list
        // names a second player.
        isDuelOwner = true;
        showAll(panel, false);
        show(waitingPlayersLabel, true);
        launchTutorialStep("DUELWELCOME1");
    } else {
        isDuelOwner = false;
        showAll({btnStart, btnStartLabel, btnKick, btnKickLabel, waitingPlayersLabel}, false);
        showAll({btnReady, btnReadyLabel}, true);
    }
    // Asked for last because processDuelPlayers reads isDuelOwner, matchId and isSiege, which the
    // branches above have just set.
    fetchDuelPlayers();
}

// ----- players list -----

void VHDuelEx::processDuelPlayers(const APIPackage& p) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const std::string own = ownNick();
    const int rows = p.getRowCnt();
    if (!isObserver && rows < 2) lastBoardUp.reset();
    if (app.globalPlayerLevel < 3) {
        showAll({btnConcedeTurn, btnConcedeTurnLabel}, false);
        if (isSiege) showAll({concededTurnBack, concededTurnText}, false);
    }
    int ownRow = -1;
    // Column 1 of a row is the nick. ownRow stays -1 when the list does not name the player, as
    // for an observer.
    for (int i = 0; i < rows; ++i) {
        if (column(*p.getRow(i), 1) == own) {
            ownRow = i;
            break;
        }
    }
    // Whoever finds their own nick in the list holds a seat and is no longer treated as an
    // observer.
    if (ownRow >= 0) isObserver = false;
    if (!isObserver && rows >= 2) {
        // Only a full table is asked about being ranked; in the other cases the badge is hidden at
        // once.
        sendDuelRequest("duel.isranked", "id=" + withoutRequestSeparators(duelId.value_or("")));
    } else {
        setRankedState(false);
        if (isObserver && app.globalPlayerLevel >= 1 && app.globalPlayerLevel <= 3 &&
            VHTutorialMsg::isStepDone("INFO_OBSERVER_MODE") == 0) {
            launchTutorialStep("INFO_OBSERVER_MODE");
        }
    }
    // Fills a seat from a row whose columns are 1 nick, 2 ready, 3 team, 7 level, 8 profession, 9
    // board and 10 card back. A row that does not exist leaves the seat alone.
    const auto fill = [&](int seat, int row) {
        const auto* found = p.getRow(row);
        if (!found) return;
        const auto& r = *found;
        fillDuelPlayer(seat, column(r, 1), column(r, 7), column(r, 8), column(r, 3), column(r, 2),
                       optionalColumn(r, 9), optionalColumn(r, 10));
    };
    // An arrival is heard; the first list of a full table is not.
    const bool upperWasEmpty = nick.size() == 2 && nick[1].empty();
    // The flag is read before any seat is filled: filling seat 0 sizes the nicks to two, after
    // which a first list would look like an arrival at an empty seat.
    const auto joining = [&] {
        if (upperWasEmpty) app.playSound("join");
    };
    if (isObserver) {
        if (rows > 0) fill(0, 0);
        if (rows > 1) {
            joining();
            fill(1, 1);
        }
    } else if (ownRow >= 0) {
        // A list that no longer names the player seats nobody: the seats
        // stay as the last list that did left them.
        fill(0, ownRow);
        if (rows >= 2) {
            joining();
            // The opponent is in whichever of the first two rows is not the player's: own row 0
            // takes row 1, own row 1 takes row 0.
            fill(1, ownRow == 0 ? 1 : 0);
        }
    }
    // Start and kick belong to the owner of an ordinary duel that has not begun; matches and
    // sieges mark everyone as owner and are excluded here.
    const bool normalOwner = isDuelOwner && !isRunning && !matchId && !isSiege;
    if (!isObserver && rows >= 2 && normalOwner) {
        showAll({waitingPlayersLabel, waitingAvrTimeLabel, startingDuelLabel}, false);
        showAll({btnStart, btnStartLabel, btnKick, btnKickLabel}, true);
    }
    // The player is alone at the table, for example after the other one left or was kicked. The
    // upper seat is emptied, and its cleared nick lets the next arrival be heard again.
    if (!isObserver && ownRow >= 0 && rows < 2) {
        nick.resize(2);
        nickTeam.resize(2);
        nick[1].clear();
        nickTeam[1].clear();
        showAll(
            {playerName.size() > 1 ? playerName[1] : nullptr, childByName("background_up"),
             childByName("rdeck.1"), playerProfession.size() > 1 ? playerProfession[1] : nullptr,
             deck.size() > 1 ? deck[1] : nullptr, realDeck.size() > 1 ? realDeck[1] : nullptr,
             playerState.size() > 1 ? playerState[1] : nullptr},
            false);
        if (isDuelOwner && !matchId) {
            showAll({waitingPlayersLabel, waitingAvrTimeLabel}, true);
            showAll({btnStart, btnStartLabel, btnKick, btnKickLabel, startingDuelLabel}, false);
        }
    }
    showAll({imgPowerCntIns, txtPowerCnt, imgCriatureCntIns, txtCriatureCnt, imgObjectCntIns,
             txtObjectCnt},
            !isObserver);
    if (btnExitLabel && !btnExitLabel->visible()) {
        showAll({btnExit, btnExitLabel}, true);
        if (matchId) {
            // A tournament duel cannot be left from its waiting room.
            for (const auto& c : {btnExit, btnExitLabel}) {
                // Made transparent and untouchable but left visible, so the test of visible()
                // above does not run this block again on the next list.
                c->setAlpha(0);
                c->setTouchable(false);
            }
        }
    }
    if (isObserver) {
        // An observer starts the running view from this same list, once; later lists only refresh
        // the seats. The avatars requested here come back through their own row.
        if (!requestedObserverPlayer) {
            requestedObserverPlayer = true;
            showAll({btnReady, btnReadyLabel}, false);
            processDuelRunning(p);
            sendDuelRequest("duel.advduel.getplayingavatars",
                            "id=" + withoutRequestSeparators(duelId.value_or("")));
        }
    } else {
        initializedBaseData = true;
    }
    if (matchId)
        showAll({playerState.size() > 0 ? playerState[0] : nullptr,
                 playerState.size() > 1 ? playerState[1] : nullptr},
                false);
    // The configurations are asked for once, however many lists arrive.
    if (!isObserver && !decksRequested) {
        decksRequested = true;
        sendDuelRequest("rune.getdeckconfigs", "");
    }
    // The tap areas are made when both seats are taken; looking up the name keeps later lists from
    // making them twice.
    if (rows >= 2 && !childByName("btnToinfoPlayer") && realDeck.size() > 1 && realDeck[1]) {
        const auto s = [&app](float design) { return app.scaleVNumber(design); };
        const auto tapArea = [&](const std::shared_ptr<DisplayObject>& over, const char* name,
                                 void (VHDuelEx::*handler)()) {
            auto area = embedded("blank", name, 10, 10, true);
            // The area is 30 design units taller than the deck. This one begins 25 above the deck,
            // so 5 are left below it; the lower seat's area begins at the deck's top and reaches
            // 30 below it.
            area->setWidth(over->width());
            area->setHeight(over->height() + s(30));
            area->setPosition(over->x(), over->y() - s(25));
            wire(area, handler);
        };
        tapArea(realDeck[1], "btnToinfoPlayer", &VHDuelEx::infoPlayerClicked);
        if (isObserver && realDeck[0]) {
            auto area = embedded("blank", "btnToinfoPlayerDown", 10, 10, true);
            area->setWidth(realDeck[0]->width());
            area->setHeight(realDeck[0]->height() + s(30));
            area->setPosition(realDeck[0]->x(), realDeck[0]->y());
            wire(area, &VHDuelEx::infoPlayerClickedDown);
        }
        // The arrows go back to the top, since the tap areas just added would otherwise lie over
        // them.
        for (const auto& b : {btnExpandUp, btnExpandDown}) {
            if (b) setChildIndex(b.get(), numChildren() - 1);
        }
    }
}

void VHDuelEx::fillDuelPlayer(int seat, const std::string& who, const std::string& level,
                              const std::string& profession, const std::string& team,
                              const std::string& ready, const std::optional<std::string>& board,
                              const std::optional<std::string>& back) {
    if (!parentVorhast || seat < 0 || seat > 1) return;
    Vorhast& app = *parentVorhast;
    const auto i = static_cast<size_t>(seat);
    if (nick.size() < 2) nick.resize(2);
    if (nickTeam.size() < 2) nickTeam.resize(2);
    std::string readyFlag = ready;
    if (seat == 0 && !isObserver) {
        // Taken over only while still unset, so a later list does not overwrite a choice already
        // held here.
        if (!currentUnsavedBoardCode) currentUnsavedBoardCode = board;
        if (!currentUnsavedBackCardCode) currentUnsavedBackCardCode = back;
        makeArrows();
        // The owner has no ready button and sends the ready request only with the start, so the
        // own seat shows as ready from the beginning.
        if (isDuelOwner) readyFlag = "1";
    }
    // Every list brings a new icon, so the one from the list before is removed or they would pile
    // up.
    if (auto old = childByName("playerProfession" + std::to_string(seat))) {
        old->removeFromParent(true);
    }
    if (auto icon = app.getProfessionImage(profession)) {
        icon->setName("playerProfession" + std::to_string(seat));
        icon->setWidth(26);
        icon->setHeight(26);
        app.scaleObject(*icon);
        // The index is capped at the number of children, because a display list with fewer than
        // three has no place 3.
        addChildAt(icon, std::min(3, numChildren()));
        const auto& name = playerName[i];
        if (realDeck[0] && name) {
            icon->setPosition(realDeck[0]->x(), name->y() + name->height() / 2 -
                                                    icon->height() / 2 + app.scaleVNumber(2));
        }
        icon->setVisible(false);
        if (i < playerProfession.size()) playerProfession[i] = icon;
    }
    showAll({playerName[i], deck[i], realDeck[i]}, true);
    nick[i] = who;
    nickTeam[i] = team;
    // In a campaign the opponent appears under the hero's name, but nick keeps the real one, which
    // the kick and player requests need.
    const std::string shown =
        campaignHero && seat == 1 ? *campaignHero.get() : Vorhast::filterNickName(who);
    if (auto name = std::dynamic_pointer_cast<BitmapTextField>(playerName[i])) {
        // A nick of any length stays over its seat: set smaller, then cut
        // before the level.
        const std::string shownLevel = "(" + level + ")";
        // The size is reset first because an earlier, longer nick may have shrunk it. The fit may
        // then go down to 13 * 0.7 = 9.1 before it cuts the nick, and the level, such as "(12)",
        // is handed over as the ending to keep.
        name->setHAlign(HAlign::Center);
        name->setWordWrap(false);
        name->setFontSize(kSeatNameSize);
        GpuHelper::scaleLabel(app, *name);
        name->setText(shown + shownLevel);
        GpuHelper::fitLabel(app, *name, kSeatNameSize * 0.7f, true, shownLevel);
    }
    updatePlayerDim(seat);
    if (auto state = std::dynamic_pointer_cast<BitmapTextField>(playerState[i])) {
        const bool isReady = readyFlag == "1";
        state->setText("- " + app.getNlsString(isReady ? "READY" : "NOT_READY") + " -");
        state->setColor(isReady ? kReadyGreen : kNotReadyRed);
        state->setVisible(true);
    }
    // The player's own name and icon are not shown over their seat. This has to follow the showAll
    // above, which turned the name on.
    if (seat == 0 && !isObserver) showAll({playerName[0], playerProfession[0]}, false);
    if (seat == 1 && readyFlag == "1") launchTutorialStep("DUELWELCOME2");
    updatePlayerBoard(who, board);
    updatePlayerBackDeck(who, back);
}

// ----- the waiting room's buttons -----

void VHDuelEx::btnReadyClicked() {
    if (!parentVorhast) return;
    parentVorhast->playSound("btnPressed");
    // Hidden before the request goes out, so a second tap cannot announce readiness twice. The
    // state line over the seat changes with the next player list.
    showAll({btnReady, btnReadyLabel}, false);
    sendDuelRequest("duel.setplayerready", idParam());
    setText(waitingPlayersLabel, parentVorhast->getNlsString("MSG_WAITING_DUEL_OWNER"));
    show(waitingPlayersLabel, true);
    layWaitingLines();
}

void VHDuelEx::btnStartClicked() {
    if (!parentVorhast) return;
    if (activeTutorialStep) tutorialStepDone("DUELWELCOME2");
    parentVorhast->playSound("btnPressed");
    // The server can refuse a start because players are not ready, so the owner's readiness is
    // sent first. The flag keeps a repeated start after a refusal from sending it again.
    if (!isPLayerReady) {
        sendDuelRequest("duel.setplayerready", idParam());
        isPLayerReady = true;
    }
    // These stay hidden until the answer; the row for duel.advduel.start shows them again when the
    // start is refused.
    showAll({btnStart, btnStartLabel, btnKick, btnKickLabel}, false);
    show(startingDuelLabel, true);
    sendDuelRequest("duel.advduel.start", idParam());
}

void VHDuelEx::showKick(bool visible) {
    showAll({btnKick, btnKickLabel}, visible);
}

void VHDuelEx::btnKickClicked() {
    // allowClickOnDismiss must be set, or the tap does nothing.
    if (!parentVorhast || !allowClickOnDismiss) return;
    if (activeTutorialStep) tutorialStepDone("DUELWELCOME2");
    parentVorhast->playSound("btnLPressed");
    const std::string other = nick.size() > 1 ? nick[1] : "";
    // Hidden until the answer, so a second tap sends no second dismissal.
    showKick(false);
    sendDuelRequest("duel.kick", idParam() + "nickopp=" + withoutRequestSeparators(other) + "&");
    showAll({concededTurnBack, concededTurnText, btnConcedeTurn, btnConcedeTurnLabel}, false);
}

void VHDuelEx::setRankedState(const APIPackage& p) {
    // Any value other than "1", a missing one included, counts as not ranked.
    setRankedState(p.getParam("isranked") == "1");
}

void VHDuelEx::setRankedState(bool on) {
    showAll({btnRanked, btnRankedLabel}, on);
}

void VHDuelEx::btnRankedClicked() {
    if (!isTutorialScreenVisible()) launchTutorialStep("INFO_RANKED");
}

void VHDuelEx::btnMaximusClicked() {
    if (!isTutorialScreenVisible()) launchTutorialStep("INFO_MAXIMUS");
}

// ----- deck chooser -----

void VHDuelEx::buildDeckChooser(const APIPackage& p) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    const auto s = [&app](float design) { return app.scaleVNumber(design); };
    const auto whole = [](float v) { return std::trunc(v); };
    const int n = p.getRowCnt();
    const float space = whole(app.stageW - s(65));
    // A deck is about two thirds of a card: at scale 1 a card width of 68 gives (68 - 8) / 1.5 =
    // 40.
    const float deckW = whole((static_cast<float>(app.cardsWScaled) - s(8)) / 1.5f);
    const float deckH = whole((static_cast<float>(app.cardsHScaled) - s(3)) / 1.5f);
    const float gap = whole(s(12));
    const float shift = whole(s(20));
    const float total = static_cast<float>(n) * (deckW + gap);
    auto back = embedded("backDisabledR", "decks@11", 200, 20);
    back->setPosition(space / 2 + s(90) - back->width() / 2 - shift, app.stageH / 2 + s(41));
    back->setTouchable(false);
    auto title =
        label("decks@22", 200, 25, 11, 0xFFFFFF, "- " + app.getNlsString("YOUR_DECKS") + " -");
    title->setPosition(centreOf(*back) - title->width() / 2,
                       back->y() + back->height() - title->height() + s(2.5f));
    // The frame for the chosen deck is made once and hidden until a tap. It is 10 design units
    // larger than a deck, and deckClicked shifts it by 5, which leaves 5 on each side.
    if (!childByName("checkDeck")) {
        auto check = embedded("selectedUnit", "checkDeck", 10, 10);
        check->setWidth(deckW + s(10));
        check->setHeight(deckH + s(10));
        check->setVisible(false);
        check->setTouchable(false);
        setChildIndex(check.get(), std::min(3, numChildren() - 1));
    }
    // The own card back is a server's code: one that is no plain file name
    // shows the standard deck.
    const std::string& own = app.globalCardBack;
    const std::string picture = deckPicture(own.empty() ? std::string_view(kDefault) : own);
    // Example at scale 1 with three decks 40 wide and a space of 400: the total is 3 * (40 + 12) =
    // 156, so x = 200 - 78 + 90 + 12 - 10 = 214. The decks then follow every 45 units, at 214, 259
    // and 304.
    float x = whole(space / 2 - total / 2 + s(90) + gap - shift / 2);
    for (int i = 0; i < n; ++i) {
        const auto& r = *p.getRow(i);
        auto button = content(picture, "decks_name@" + column(r, 0), 10, 10, true);
        button->setWidth(deckW);
        button->setHeight(deckH);
        button->setPosition(x, app.stageH / 2 + s(64));
        // The listener captures the button's name instead of a pointer to the button, so the
        // button does not own itself through its listener. deckClicked looks the button up again
        // by that name.
        button->addListener(EventType::Triggered, self<VHDuelEx>(),
                            [name = button->name()](VHDuelEx& d, Event&) {
                                if (d.parentVorhast && !d.isUnloaded) d.deckClicked(name);
                            });
        // A configuration's name shows its text when the table has one, else
        // itself: the player's own name, of any length. It takes its deck's
        // width and two lines at most, set smaller or cut to fit, and stays
        // on the stage.
        const float pitch = s(5) + deckW;
        // The label takes its width in design units while pitch is already scaled, hence the
        // division: a pitch of 90 at ratio 2 gives 45 - 2 = 43.
        auto text = label("decks@_deckName." + std::to_string(i), pitch / app.rescaleRatio - 2, 26,
                          11, 0xFFFFFF, "- " + app.getNlsString(column(r, 1)) + " -");
        GpuHelper::fitLabel(app, *text, 8, true, " -");
        const Rect drawn = text->textBounds();
        const float textBottom = (drawn.y + drawn.height) * app.rescaleRatio;
        // The name starts 4 design units above the foot of the deck but moves up when its drawn
        // text would leave the stage. At scale 1, a deck ending at 300 on a stage 320 high with a
        // text bottom of 24 gives min(296, 295) = 295.
        text->setPosition(
            centreOf(*button) - text->width() / 2,
            std::min(button->y() + button->height() - s(4), app.stageH - s(1) - textBottom));
        x += pitch;
    }
    fetchPlayerInfo();
}

void VHDuelEx::deckClicked(const std::string& buttonName) {
    auto check = childByName("checkDeck");
    auto button = childByName(buttonName);
    if (!check || !button || !parentVorhast) return;
    const std::string prefix = "decks_name@";
    // The id is what follows the prefix: "decks_name@7" gives "7". The std::min keeps substr from
    // throwing when a name is shorter than the prefix.
    const std::string id = buttonName.substr(std::min(prefix.size(), buttonName.size()));
    // A tap on the deck that is already active sends nothing.
    if (lastActiveDeck == id) return;
    lastActiveDeck = id;
    sendDuelRequest("rune.activatedeckconfig", "name=" + withoutRequestSeparators(id));
    check->setPosition(button->x() - parentVorhast->scaleVNumber(5),
                       button->y() - parentVorhast->scaleVNumber(5));
    check->setVisible(true);
}

void VHDuelEx::cleanDecksStuff() {
    // Walks a copy of the child list, because removing a child changes the list itself. The prefix
    // covers background, title, buttons and names; "checkDeck" does not begin with it and is
    // removed separately.
    for (const auto& child : std::vector(children())) {
        if (child && child->name().starts_with("decks")) child->removeFromParent(true);
    }
    if (auto check = childByName("checkDeck")) check->removeFromParent(true);
}

// ----- character sheets -----

void VHDuelEx::openPlayerSheet(int seat) {
    // Opens only when the upper name is visible, even for the lower seat, and only while no other
    // sheet is open.
    if (!parentVorhast || playerName.size() < 2 || !playerName[1] || !playerName[1]->visible() ||
        openedPlayerInfo || nick.size() <= static_cast<size_t>(seat)) {
        return;
    }
    Vorhast& app = *parentVorhast;
    if (!app.screenFactory().hasClassic("VHPJView")) return;
    const std::string who = nick[static_cast<size_t>(seat)];
    app.allowChatBallonClicks = false;
    // The dimming goes in before the sheet is opened and stays until playerInfoClosed removes it
    // by this name.
    auto dim = embedded("backText", "backDisablePINFO", 10, 10);
    dim->setPosition(0, 0);
    dim->setWidth(app.stageW);
    dim->setHeight(app.stageW);
    openedPlayerInfo = openCharacterSheet(app, *this, who);
}

void VHDuelEx::infoPlayerClicked() {
    openPlayerSheet(1);
}

void VHDuelEx::infoPlayerClickedDown() {
    openPlayerSheet(0);
}

// Undoes what openPlayerSheet set up. Without the reset of openedPlayerInfo no further sheet would
// open, and clicks on chat balloons would stay blocked.
void VHDuelEx::playerInfoClosed() {
    if (!parentVorhast) return;
    if (auto dim = childByName("backDisablePINFO")) dim->removeFromParent(true);
    openedPlayerInfo.reset();
    parentVorhast->allowChatBallonClicks = true;
}

// The seats, the waiting room and its start.
void VHDuelEx::seatRows() {
    using P = const APIPackage&;
    row("duel.getduelinfo", Form::Any, [](VHDuelEx& d, P p) { d.processDuelInfo(p); });
    row("duel.getduelplayers", Form::Any, [](VHDuelEx& d, P p) { d.processDuelPlayers(p); });
    row("duel.advduel.getplayingavatars", Form::Any, [](VHDuelEx& d, P p) { d.replayAvatars(p); });
    row("duel.advduel.getplayingrunes", Form::Any, [](VHDuelEx& d, P p) { d.replayBoard(p); });
    row("duel.evt.playerjoined", Form::Any, [](VHDuelEx& d, P) {
        show(d.btnConcedeTurn, true);
        show(d.btnConcedeTurnLabel, true);
        d.fetchDuelPlayers();
    });
    row("duel.evt.playerunjoined", Form::Any, [](VHDuelEx& d, P) {
        for (const auto& c :
             {d.concededTurnBack, d.concededTurnText, d.btnConcedeTurn, d.btnConcedeTurnLabel}) {
            show(c, false);
        }
        d.fetchDuelPlayers();
    });
    row("duel.evt.playerstatechanged", Form::Pushed, [](VHDuelEx& d, P) { d.fetchDuelPlayers(); });
    row("duel.kick", Form::Any, [](VHDuelEx& d, P p) {
        // On success the new list, with one player fewer, empties the upper seat; a refusal brings
        // back the kick button that the tap had hidden.
        if (p.rc()) {
            d.fetchDuelPlayers();
        } else {
            d.showKick(true);
        }
    });
    row("duel.advduel.start", Form::Answer, [](VHDuelEx& d, P p) {
        const auto error = p.getParam("error");
        // A duel that has already started counts as a success, so a repeated start request does
        // not bring the waiting room back.
        if (p.rc() || error == "DUEL_ALREADY_STARTED") {
            d.isRunning = true;
            return;
        }
        for (const auto& c : {d.btnStart, d.btnStartLabel, d.btnKick, d.btnKickLabel})
            show(c, true);
        show(d.startingDuelLabel, false);
        // These two refusals leave the player in the waiting room with the buttons back, to try
        // again; any other error ends the duel. An empty optional never equals a text, so error
        // holds a value where it is dereferenced.
        if (error == "ADV_DUEL_ERROR_PLAYERS_NOT_READY" ||
            error == "ADV_DUEL_ERROR_NOT_ENOUGHT_TEAMS") {
            d.showDialogInfo(d.parentVorhast->getNlsString("VHDuel." + *error));
        } else {
            d.endOnDialog("MSG_CANCELLED");
        }
    });
    row("duel.isranked", Form::Any, [](VHDuelEx& d, P p) { d.setRankedState(p); });
    row("rune.getdeckconfigs", Form::Any, [](VHDuelEx& d, P p) {
        // With a single configuration there is nothing to choose, so no chooser is built.
        if (p.getRowCnt() > 1) d.buildDeckChooser(p);
    });
    row("player.getplayerinfo", Form::Any, [](VHDuelEx& d, P p) { d.playerInformation(p); });
    row("duel.evt.kick", Form::Any, [](VHDuelEx& d, P p) {
        // The event names who was dismissed, and a client whose nick differs ignores it.
        if (p.getParam("kicked_nick") == d.ownNick()) {
            d.isCancelled = true;
            d.showDialogInfo(d.parentVorhast->getNlsString("MSG_DISMISSED_DUEL"));
        }
    });
}

}  // namespace vh

/*
 * Shows tournaments in pages of reused rows and lets the player subscribe to one, see its prizes
 * or open its bracket. Each fetch drops answers still due to an older one, then every answer it
 * gets is merged into serverMatches and the page at duelIdx is drawn again. A subscription runs as
 * a chain marked by queuedDuelId and allowClicks: a switch of room if the tournament belongs to
 * another, then the join, ended by an answer or by the wait running out. Calls out to the opener
 * or the tutorial may unload the list, so parentVorhast is checked again after them.
 */
#include "screens/hub/VHMatches.h"

#include "core/DuelScreen.h"
#include "core/NeighbourOpeners.h"
#include "core/OwnerCallback.h"
#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "downloaders/layer/MediaLayer.h"
#include "downloaders/widgets/VHBitmap.h"
#include "locale/VHLocale.h"
#include "platform/runtime/Timer.h"
#include "screens/common/ContentPictures.h"
#include "screens/common/Openers.h"
#include "screens/common/PagedLists.h"
#include "screens/common/ScreenParts.h"
#include "screens/hub/ListParts.h"
#include "screens/hub/VHDuels.h"
#include "screens/hub/VHMachViewEx.h"
#include "screens/hub/VHRooms.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

using namespace lists;
using duels::column;
using duels::Page;
using matches::MatchRow;

// The columns of a row, in design units.
constexpr float kStateX = 28;
// A column is as wide as the gap to the next one's start: the state column gets 150 - 28 = 122
// units, the levels 75 and the players 60.
constexpr float kLevelsX = 150;
constexpr float kPlayersX = 225;
constexpr float kPrizesX = 285;
constexpr const char* kIcon = "ext/state_match_icon.png";
constexpr const char* kJoinedStep = "MATCH_JOINED";

}  // namespace

// ----- a row

std::shared_ptr<VHMatchSlot> VHMatchSlot::create(Vorhast& app) {
    // build() calls shared_from_this(), which needs a shared_ptr that already owns the row, so it
    // runs here and not in the constructor. The constructor is private, which rules out
    // make_shared.
    std::shared_ptr<VHMatchSlot> slot(new VHMatchSlot(app));
    slot->build();
    return slot;
}

void VHMatchSlot::build() {
    Vorhast& app = *app_;
    app.placePicture(*this, "backTextLong", {.name = "rowBack", .width = kRowW, .height = kRowH});
    auto text = [&](const char* n, float x, float w) {
        return parts::label(app, *this, app.littleFormat, "",
                            {.name = n, .x = x, .y = 6, .width = w, .color = 0x000000});
    };
    // The names do not follow the columns: levelIntervalText_ stands in the state column and
    // matchStateText_ in the levels column. setInfo fills them by where they stand.
    levelIntervalText_ = text("levelIntervalText", kStateX, kLevelsX - kStateX);
    matchStateText_ = text("matchStateText", kLevelsX, kPlayersX - kLevelsX);
    matchPlayers_ = text("matchPlayers", kPlayersX, kPrizesX - kPlayersX);
    btnPrizes_ = app.placeButton(
        *this, VHMatches::prizes, "sellMO",
        {.name = "btnPrizes", .x = kPrizesX, .y = 1, .width = kRowH - 2, .height = kRowH - 2});
    const RowAction action = rowAction(app, *this);
    btnActionButton_ = action.act;
    btnActionObvButton_ = action.watch;
    btnActionText_ = action.text;
    auto me = std::static_pointer_cast<VHMatchSlot>(shared_from_this());
    parts::onClick(*btnActionButton_, me, [](VHMatchSlot& s) { s.btnActionClicked(); });
    parts::onClick(*btnActionObvButton_, me, [](VHMatchSlot& s) { s.btnActionObvClicked(); });
    parts::onClick(*btnPrizes_, me, [](VHMatchSlot& s) { s.btnPrizesClicked(); });
}

// Has to run before setInfo when a row is reused, because setInfo places a new icon each time. The
// loop takes out every child still named matchIcon, so icons cannot pile up under the new one.
void VHMatchSlot::cleanUp() {
    levelIntervalText_->setText("");
    matchStateText_->setText("");
    matchPlayers_->setText("");
    if (matchIcon_) matchIcon_->removeFromParent();
    matchIcon_.reset();
    while (auto o = childByName("matchIcon")) removeChild(o);
}

// The two buttons are set independently, so a row may show neither. An empty key blanks the text
// without a lookup in the translations.
void VHMatchSlot::showAction(bool action, bool view, const std::string& key) {
    btnActionButton_->setVisible(action);
    btnActionObvButton_->setVisible(view);
    btnActionText_->setText(key.empty() ? "" : app_->getNlsString(key));
}

// Fills the row for one tournament. duelId must already hold that tournament's id, since the open
// state compares it with the one the player has joined.
void VHMatchSlot::setInfo(const std::string& state, const std::string& lowest,
                          const std::string& highest, const std::string& minutes,
                          const std::string& players) {
    Vorhast& app = *app_;
    minLevel = lowest;
    maxLevel = highest;
    // An open tournament never reads as starting in zero minutes: "0" is shown as "1", while "7"
    // stays "7".
    const std::string shownMinutes = matches::numberOf(minutes) == 0 ? "1" : minutes;
    if (state == matches::kOpen) {
        levelIntervalText_->setText(
            VHLocale::fillMarkers(app.getNlsString("MATCH_STARTSIN"), {shownMinutes}));
        // The player's own tournament offers the bracket in place of the join button, so it cannot
        // be subscribed to again from its row.
        const bool mine = app.tournament()->id == duelId;
        if (mine) {
            showAction(false, true, "MATCH_SUBSCRIBED");
        } else if (duels::levelWithin(std::to_string(app.globalPlayerLevel), lowest, highest)) {
            showAction(true, false, "MATCH_SUBSCRIBE");
        } else {
            // Outside the level range the row has no action at all, but its prizes button still
            // shows.
            showAction(false, false, "");
        }
    } else {
        // A state this client does not know still lets the player look at
        // the tournament's bracket.
        const bool known = state == matches::kStarted || state == matches::kFinished ||
                           state == matches::kCancelled;
        // The state's own text completes the translation key, so each state counted as known needs
        // a MATCH_STATE_ entry in the translations.
        levelIntervalText_->setText(known ? app.getNlsString("MATCH_STATE_" + state) : "");
        showAction(false, true, "MATCH_VIEW");
    }
    // Levels 5 and 12 read "(5/12)".
    matchStateText_->setText("(" + lowest + "/" + highest + ")");
    matchPlayers_->setText("(" + players + ")");
    btnPrizes_->setVisible(true);
    matchIcon_ = parts::contentPicture(
        app, *this, kIcon,
        {.name = "matchIcon", .x = 3, .y = 2, .width = kRowH - 4, .height = kRowH - 4});
}

// Takes the click handlers off the row's three buttons; the list calls it for each row before
// letting the rows go.
void VHMatchSlot::unload() {
    btnActionButton_->removeListeners(EventType::Click);
    btnActionObvButton_->removeListeners(EventType::Click);
    btnPrizes_->removeListeners(EventType::Click);
    matchIcon_.reset();
}

void VHMatchSlot::btnActionClicked() {
    // The list is reached through a weak pointer, so a tap is dropped when actingList gives none
    // back. The other two handlers do the same.
    if (auto list = actingList(parentMatches)) list->subscribeMatch(duelId, room);
}

void VHMatchSlot::btnActionObvClicked() {
    if (auto list = actingList(parentMatches)) list->gotoMatch(duelId, room);
}

void VHMatchSlot::btnPrizesClicked() {
    if (auto list = actingList(parentMatches)) list->showPrizes(duelId);
}

// ----- the list

VHMatches::~VHMatches() = default;

// Ties a control's click to this list and skips a control that was not made, so build() need not
// test each one.
template <class F>
void VHMatches::wire(const std::shared_ptr<DisplayObject>& control, F f) {
    if (control) parts::onClick(*control, self<VHMatches>(), f);
}

// build() has to come before the fetch: an answer leads to showMatches, which dereferences
// pagesText_ and fills the rows made there.
void VHMatches::startLoad() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    setName("VHMatches");
    build();
    fetchDuels();
}

void VHMatches::build() {
    Vorhast& app = *parentVorhast;
    auto close =
        parts::dialogFrame(app, *this, {.width = kBoxW, .height = kBoxH, .titleKey = "MATCHES"});
    wire(close, [](VHMatches& m) { m.btnCloseClicked(); });
    wire(refreshButton(app, *this), [](VHMatches& m) {
        // The view changes only with the fetch that shows it.
        if (!m.allowClicks) return;
        m.fetchHistorical = false;
        m.btnRefreshClicked();
    });
    pagesText_ = pageLabel(app, *this, "pagesText");
    // The translations differ in length: a long header is set smaller to
    // its column. The action column has none, so the prizes' takes it too.
    auto header = [&](const char* n, const char* key, float x, float w) {
        const std::string text = app.getNlsString(key);
        parts::label(app, *this, parts::oneLine(app, app.littleFormat, text, w), text,
                     {.name = n, .x = kRowX + x, .y = 38, .width = w, .color = 0x000000});
    };
    header("stateHeader", "MATCH_STATE", kStateX, kLevelsX - kStateX);
    header("levelsHeader", "LEVELS", kLevelsX, kPlayersX - kLevelsX);
    header("playersHeader", "PLAYERS", kPlayersX, kPrizesX - kPlayersX);
    header("prizesHeader", "PRIZES", kPrizesX, kRowW - kPrizesX);
    app.placePicture(
        *this, "backOpaque",
        {.name = "separator1", .x = kRowX, .y = kRowY - 3, .width = kRowW, .height = 1});
    app.placePicture(
        *this, "backOpaque",
        {.name = "separator2", .x = kRowX, .y = kRowY + kRowsH, .width = kRowW, .height = 1});
    // These are all the rows the list ever has. Paging refills them, so their number is the page
    // size and not the number of tournaments.
    for (size_t i = 0; i < Page::kRows; ++i) {
        auto slot = VHMatchSlot::create(app);
        placeRow(app, *this, slot, "matchSlot", i);
        duels.push_back(slot);
    }
    const auto arrows = parts::pageArrows(app, *this, kBoxW, kRowY, kRowsH);
    wire(arrows.left, [](VHMatches& m) { m.scrollerDownLClicked(); });
    wire(arrows.right, [](VHMatches& m) { m.scrollerDownRClicked(); });

    // setViewButtonsShown finds these two buttons and their texts by name; a name changed here
    // alone would leave that control on screen during a fetch.
    auto inProgress = labelledButton(app, *this, "btnCreate", "txtCreate", "IN_PROGRESS",
                                     "ext/btn_preferences.png", "ext/btn_preferences_mo.png",
                                     kBoxW / 2 - 150, loaders_);
    wire(inProgress, [](VHMatches& m) { m.btnInProgressClicked(); });
    auto historical =
        labelledButton(app, *this, "btnSearch", "txtSearch", "HISTORICAL", "ext/state_lupa.png",
                       "ext/state_lupa_mo.png", kBoxW / 2 + 10, loaders_);
    wire(historical, [](VHMatches& m) { m.btnHistoricalClicked(); });
    loadingLabel(app, *this, "loadingDuelsLabel", "LOADING_MATCHES");
    parts::contentPicture(app, *this, kIcon,
                          {.name = "nextTournamentsImage",
                           .x = (kBoxW - 40) / 2,
                           .y = kRowY + 20,
                           .width = 40,
                           .height = 40});
    parts::label(app, *this, app.normalCenterFormat, "",
                 {.name = "nextTournamentsLabel",
                  .x = 20,
                  .y = kRowY + 66,
                  .width = kBoxW - 40,
                  .height = 60,
                  .color = 0x000000,
                  .wrap = true});
    setNextRoundShown(false);
}

void VHMatches::setViewButtonsShown(bool shown) {
    for (const char* n : {"btnCreate", "txtCreate", "btnSearch", "txtSearch"}) {
        if (auto o = childByName(n)) o->setVisible(shown);
    }
}

void VHMatches::setNextRoundShown(bool shown) {
    for (const char* n : {"nextTournamentsLabel", "nextTournamentsImage"}) {
        if (auto o = childByName(n)) o->setVisible(shown);
    }
}

void VHMatches::setLoadingShown(bool shown) {
    if (auto l = childByName("loadingDuelsLabel")) l->setVisible(shown);
}

// Sends one request in this list's name. The same identity is what markStale uses to drop answers
// that are no longer wanted.
void VHMatches::send(const std::string& rule, const std::string& params, Answered answered) {
    parentVorhast->ask(rule, params, self<VHMatches>(), answered);
}

// Starts the fetch for the view fetchHistorical selects. The view buttons stay hidden until
// listArrived shows them again, and the count of empty answers restarts at zero. The rows already
// held are left alone, so btnRefreshClicked clears them first.
void VHMatches::fetchDuels() {
    if (!parentVorhast) return;
    setViewButtonsShown(false);
    setNextRoundShown(false);
    areZeroCnt = 0;
    // Only the answers to this fetch count: rows still to come to an
    // earlier one (the other view, or an empty current view that would ask
    // for the next round) are dropped.
    for (const char* rule :
         {"match.getmatches", "match.getlastmatches", "match.getnextofficalround"}) {
        parentVorhast->markStale(rule, weak_from_this());
    }
    if (fetchHistorical) {
        send("match.getlastmatches", "max=50&hidesieges=1",
             [](VHMatches& s, const APIPackage& p) { s.listArrived(p, true); });
    } else {
        const auto current = [](VHMatches& s, const APIPackage& p) { s.listArrived(p, false); };
        // The current view is put together from two requests with separate answers, in whichever
        // order they come. listArrived relies on there being exactly two when it decides that the
        // view is empty.
        send("match.getmatches", "state=0&hidesieges=1", current);
        send("match.getmatches", "state=5&hidesieges=1", current);
    }
}

// Asked for when the current view turned out empty. It puts the loading label back, which
// listArrived has just hidden.
void VHMatches::fetchNextRoundTime() {
    if (!parentVorhast) return;
    setLoadingShown(true);
    send("match.getnextofficalround", "", &VHMatches::nextRoundArrived);
}

// Goes back to the first page and empties the list before fetching, so rows of the former view
// cannot mix with the new ones. It returns at once while allowClicks is false, so a caller that
// ends a subscription must set the flag first.
void VHMatches::btnRefreshClicked() {
    if (!parentVorhast || !allowClicks) return;
    duelIdx = 0;
    parentVorhast->playSound("btnLPressed");
    for (auto& slot : duels) slot->setVisible(false);
    serverMatches.clear();
    setLoadingShown(true);
    fetchDuels();
}

void VHMatches::btnInProgressClicked() {
    if (!parentVorhast || !allowClicks) return;
    parentVorhast->playSound("btnLPressed");
    fetchHistorical = false;
    btnRefreshClicked();
}

void VHMatches::btnHistoricalClicked() {
    if (!parentVorhast || !allowClicks) return;
    parentVorhast->playSound("btnLPressed");
    // Set before the refresh, because fetchDuels reads it to choose its requests.
    fetchHistorical = true;
    btnRefreshClicked();
}

// Draws the page that pageAt gives for this position. With 3 tournaments on the page, rows 0 to 2
// are filled and the rest stay hidden; an empty list hides them all.
void VHMatches::showMatches(size_t first) {
    if (!parentVorhast) return;
    const Page page = duels::pageAt(serverMatches.size(), first);
    showPage(*parentVorhast, *this, *pagesText_, page);
    for (size_t i = 0; i < duels.size(); ++i) {
        VHMatchSlot& slot = *duels[i];
        slot.setVisible(false);
        // Held weakly by the row: the list owns its rows, and a strong pointer back would keep
        // both alive for good.
        slot.parentMatches = self<VHMatches>();
        if (i >= page.count) continue;
        const MatchRow& row = serverMatches.at(page.first + i);
        // The id goes in before setInfo, which tests it against the player's tournament. An id
        // left from the previous page would give the row the wrong action.
        slot.duelId = column(row, matches::kId);
        slot.room = column(row, matches::kRoom);
        slot.cleanUp();
        slot.setInfo(column(row, matches::kState), column(row, matches::kMinLevel),
                     column(row, matches::kMaxLevel), column(row, matches::kMinutes),
                     column(row, matches::kPlayers));
        slot.setVisible(true);
    }
}

// Takes one answer to a fetch. In the current view it runs once for each of the two requests, so
// the first answer is on screen before the second arrives.
void VHMatches::listArrived(const APIPackage& p, bool historical) {
    setViewButtonsShown(true);
    setLoadingShown(false);
    serverMatches.merge(parts::rowsOf(p), historical);
    if (!historical && p.getRowCnt() == 0) {
        // If both answers are empty the count goes 1, 2 and the next round is asked for. If one of
        // them has rows the count stops at 1 and no request is sent. The historical view never
        // asks.
        if (++areZeroCnt == 2) fetchNextRoundTime();
    } else {
        setNextRoundShown(false);
    }
    // Drawn from duelIdx and not from 0, so a player who paged on between the two answers is not
    // sent back to the first page.
    showMatches(duelIdx);
}

// A reply without "next" counts as "0". Zero or less gives the AMOMENT text; a larger number is
// turned into a time text, and either one fills the marker in the sentence.
void VHMatches::nextRoundArrived(const APIPackage& p) {
    Vorhast& app = *parentVorhast;
    setLoadingShown(false);
    setNextRoundShown(true);
    const int next = matches::numberOf(p.getParam("next").value_or("0"));
    const std::string when = next <= 0 ? app.getNlsString("AMOMENT")
                                       : Vorhast::getTimeStringInMinutesWithDays(next, false);
    if (auto l = std::dynamic_pointer_cast<KitLabel>(childByName("nextTournamentsLabel"))) {
        l->setText(VHLocale::fillMarkers(app.getNlsString("NEXT_MATCH_ROUND"), {when}));
    }
}

// Runs once when the tournament is in the player's present room and twice otherwise: first to
// switch rooms, then again from roomArrived to send the join.
void VHMatches::subscribeMatch(const std::string& matchId, const std::string& room) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // Levels below 3 are turned away before anything is locked or queued, so there is nothing to
    // undo.
    if (app.globalPlayerLevel < 3) {
        showDialogInfo(app.getNlsString("VHMatches.NOT_LEVEL"));
        return;
    }
    allowClicks = false;
    showDialogWait(app.getNlsString("JOINNING_TOURNAMENT"), true);
    // Marks the subscription as under way. Both reply handlers below do nothing once it is empty,
    // which keeps a late answer from reopening a finished attempt.
    queuedDuelId = matchId;
    if (room == app.globalLastRoom) {
        send("match.join", "matchid=" + withoutRequestSeparators(matchId) + "&",
             [](VHMatches& s, const APIPackage& p) {
                 if (s.queuedDuelId) s.joinArrived(p);
             });
    } else {
        send("cityroom.switchprincipalroom", "room_code=" + withoutRequestSeparators(room) + "&",
             [](VHMatches& s, const APIPackage& p) {
                 if (s.queuedDuelId) s.roomArrived(p);
             });
    }
    // Each pass starts its own wait, so the join gets a full one even after a slow change of room.
    waitForAnswer();
}

void VHMatches::roomArrived(const APIPackage& p) {
    if (p.rc()) {
        // A copy, because subscribeMatch assigns queuedDuelId from its argument. Passing
        // globalLastRoom as the room makes its comparison true, so the second pass goes to the
        // join and cannot ask for another switch.
        const std::string id = *queuedDuelId;
        subscribeMatch(id, parentVorhast->globalLastRoom);
    } else {
        subscriptionFailed(p.getParam("error"));
    }
}

void VHMatches::joinArrived(const APIPackage& p) {
    Vorhast& app = *parentVorhast;
    if (wait_) wait_->stop();
    // Has to be set before btnRefreshClicked below, which would otherwise return without fetching.
    allowClicks = true;
    closeDialogWait();
    const auto id = p.getParam("matchid");
    // A success that does not say which tournament was joined cannot set the
    // banner's tournament: it fails like a refusal without a code.
    if (!p.rc() || !id || id->empty()) {
        subscriptionFailed(p.rc() ? std::nullopt : p.getParam("error"));
        return;
    }
    app.globalReplies().tournamentJoined(*id,
                                         matches::numberOf(p.getParam("timetostart").value_or("")));
    queuedDuelId.reset();
    showDialogInfo(app.getNlsString("MATCH_SUBS_SUCESS"));
    btnRefreshClicked();
    if (opener_.joined) opener_.joined();
    // The opener's callback may have unloaded this list. The tutorial step may do so too, hence
    // the second check before the sound.
    if (!parentVorhast) return;
    launchTutorialStep(kJoinedStep);
    if (parentVorhast) parentVorhast->playSound("matchJoin");
}

// Common end for a refused room switch and a refused join. It undoes the whole lock before showing
// the reason; error may be empty, and refusal() makes the text either way.
void VHMatches::subscriptionFailed(const std::optional<std::string>& error) {
    if (wait_) wait_->stop();
    queuedDuelId.reset();
    allowClicks = true;
    closeDialogWait();
    showDialogInfo(refusal(*parentVorhast, error));
}

// Replacing wait_ destroys the timer of the previous pass, so a single wait runs at a time.
void VHMatches::waitForAnswer() {
    if (!parentVorhast) return;
    wait_ = replyWait(parentVorhast->timers(), self<VHMatches>(), &VHMatches::answerLate);
}

// Runs when no answer came in time, and does nothing if the subscription has ended meanwhile. It
// gives the player the list back with a connection message.
void VHMatches::answerLate() {
    if (!parentVorhast || !queuedDuelId) return;
    Vorhast& app = *parentVorhast;
    // Whatever answer still comes is not acted on.
    for (const char* rule : {"match.join", "cityroom.switchprincipalroom"}) {
        app.markStale(rule, weak_from_this());
    }
    queuedDuelId.reset();
    allowClicks = true;
    closeDialogWait();
    showDialogInfo(app.getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

void VHMatches::gotoMatch(const std::string& matchId, const std::string&) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    if (!canOpenBracket(app)) return;
    // Keeps this object alive to the end of the method, even if unloading screens drops the last
    // other reference.
    auto keep = self();
    app.unloadPreviousVHScreen("VHRooms");
    openBracket(app, "VHMatches", matchId);
}

void VHMatches::showPrizes(const std::string& matchId) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // The callback handed over makes this list visible again.
    openPrizes(app, *this, {.mode = PrizesOf::Mode::Match, .id = matchId},
               [this] { setVisible(true); });
}

// Ignored while a subscription is pending or the tutorial message is up. The opener is told first,
// while the list is still loaded, and the local reference keeps the object alive through the three
// steps.
void VHMatches::btnCloseClicked() {
    if (!parentVorhast || !allowClicks) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    auto keep = self();
    if (opener_.closed) opener_.closed();
    app.unloadScreen("VHMatches");
    unLoad();
}

void VHMatches::scrollerDownLClicked() {
    if (!allowClicks) return;
    // Kept in duelIdx and not just drawn, so an answer that arrives later redraws the page the
    // player is on.
    duelIdx = pageBefore(duelIdx);
    showMatches(duelIdx);
}

void VHMatches::scrollerDownRClicked() {
    if (!allowClicks) return;
    duelIdx = pageAfter(duelIdx, serverMatches.size());
    showMatches(duelIdx);
}

// Shows the message about a joined tournament if the step is not done, the preference is not set
// and the screen exists. The base class gets the step in every case.
void VHMatches::launchTutorialStep(const std::string& code) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    if (code == kJoinedStep && VHTutorialMsg::isStepDone(kJoinedStep) == 0 &&
        !app.getPreference("so.data.tutostepx1") &&
        app.screenFactory().hasClassic("VHTutorialMsg")) {
        auto box = app.transitionTo<VHTutorialMsg>(std::nullopt, "VHTutorialMsg");
        if (box) {
            box->msgW = 350;
            box->msgH = 230;
            box->showOk = true;
            box->showSkip = false;
            box->msgText = app.getNlsString("TUTO_MATCH_JOINED");
            box->owner = self();
            box->setStepCode(code);
            box->showTutorial();
            box->setPosition((app.stageW - box->getMsgW()) / 2, (app.stageH - box->getMsgH()) / 2);
            // Holds the list's clicks until tutorialStepDone lifts this, so it is set only when a
            // message box was really made.
            allowClicks = false;
        }
    }
    ScreenBase::launchTutorialStep(code);
}

// Clicks come back for any step, but the preference that stops the message from showing again is
// stored for the join step alone.
void VHMatches::tutorialStepDone(const std::string& code) {
    allowClicks = true;
    if (parentVorhast && code == kJoinedStep)
        parentVorhast->setPreference("so.data.tutostepx1", "1");
}

// The second call returns at once, as when btnCloseClicked calls it after unloadScreen has already
// done so. Dropping wait_ first means answerLate cannot fire on a list being taken apart.
void VHMatches::unLoad() {
    if (isUnloaded) return;
    auto keep = self();
    wait_.reset();
    loaders_.clear();
    for (auto& slot : duels) slot->unload();
    duels.clear();
    pagesText_.reset();
    removeChildren();
    VHScreen::unLoad();
}

}  // namespace vh

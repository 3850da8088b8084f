/*
 * Shows the server's duels a page at a time and takes the player into one by joining, watching,
 * creating or searching. Two requests from fetchDuels end in listArrived, which merges them into
 * serverDuels and redraws the rows from duelIdx. Joining goes through joinDuel, with a room switch
 * in between when needed, and its answer leads to gotoDuel, to the next search candidate or to
 * joinFailed. allowClicks blocks other actions while such a request runs, and one timer ends the
 * wait through answerLate when no answer comes. Rows hand their clicks back to the list.
 */
#include "screens/hub/VHDuels.h"

#include <algorithm>

#include "core/DuelScreen.h"
#include "core/OwnerCallback.h"
#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "downloaders/layer/MediaLayer.h"
#include "downloaders/widgets/VHBitmap.h"
#include "platform/classic/Bitmap.h"
#include "platform/runtime/Timer.h"
#include "screens/common/PagedLists.h"
#include "screens/common/ScreenParts.h"
#include "screens/hub/ListParts.h"
#include "screens/hub/VHNewDuel.h"
#include "screens/hub/VHRooms.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

using namespace duels;
using namespace lists;

// The seats of a row, in design units.
constexpr float kSeatW = 150;
// Seat 1 has its picture at 4 to 24 and its name from 30, seat 2 the same 150 further on, at 154
// and 180; the name's width of 120 ends where the next seat begins.
constexpr float kPictureSize = 20;

}  // namespace

// ----- a row

std::shared_ptr<VHDuelsSlot> VHDuelsSlot::create(Vorhast& app) {
    // build calls shared_from_this, which works only once a shared_ptr owns the row, so it runs
    // here and not in the constructor.
    std::shared_ptr<VHDuelsSlot> slot(new VHDuelsSlot(app));
    slot->build();
    return slot;
}

void VHDuelsSlot::build() {
    Vorhast& app = *app_;
    app.placePicture(*this, "backTextLong", {.name = "rowBack", .width = kRowW, .height = kRowH});
    auto name = [&](const char* n, float x) {
        return parts::label(app, *this, app.littleFormat, "",
                            {.name = n, .x = x, .y = 6, .width = kSeatW - 30, .color = 0x000000});
    };
    playerName1_ = name("playerName1", 30);
    playerName2_ = name("playerName2", 30 + kSeatW);
    const RowAction action = rowAction(app, *this);
    btnActionButton_ = action.act;
    btnActionObvButton_ = action.watch;
    btnActionText_ = action.text;
    auto me = std::static_pointer_cast<VHDuelsSlot>(shared_from_this());
    parts::onClick(*btnActionButton_, me, [](VHDuelsSlot& s) { s.btnActionClicked(); });
    parts::onClick(*btnActionObvButton_, me, [](VHDuelsSlot& s) { s.btnActionObvClicked(); });
}

// Rows are reused from page to page, so what the last duel left must go before new players are
// set: setPlayer adds pictures but does not remove old ones. Clearing the codes also makes emblems
// still loading for the last duel match nothing until new players are set.
void VHDuelsSlot::cleanUp() {
    player1Code.clear();
    player2Code.clear();
    playerName1_->setText("");
    playerName2_->setText("");
    for (const char* n : {"profession1", "profession2", "clanIcon1", "clanIcon2"}) {
        while (auto o = childByName(n)) removeChild(o);
    }
}

// "1" is an open duel with a join button; other states show the watch button. localState is kept
// for setPlayer, so the state must be set before the second player.
void VHDuelsSlot::setState(const std::string& state) {
    localState = state;
    const bool open = state == "1";
    btnActionButton_->setVisible(open);
    btnActionObvButton_->setVisible(!open);
    btnActionText_->setText(app_->getNlsString(open ? "DUEL_STATE_JOIN" : "DUEL_STATE_PLAYING"));
    btnActionText_->setColor(0xFFFFFF);
}

void VHDuelsSlot::setPlayer1(const std::string& nick, const std::string& level,
                             const std::string& profession, const std::string& kingdom) {
    setPlayer(1, nick, level, profession, kingdom);
}

void VHDuelsSlot::setPlayer2(const std::string& nick, const std::string& level,
                             const std::string& profession, const std::string& kingdom) {
    setPlayer(2, nick, level, profession, kingdom);
}

void VHDuelsSlot::setPlayer(int seat, const std::string& nick, const std::string& level,
                            const std::string& profession, const std::string& kingdom) {
    std::string& code = seat == 1 ? player1Code : player2Code;
    KitLabel& label = seat == 1 ? *playerName1_ : *playerName2_;
    const bool taken = !nick.empty() && nick != "NONE";
    // The code keeps the nick as it came, not the filtered text shown, because emblem answers are
    // matched against it.
    code = taken ? nick : "";
    // Other players' nicks are shown as the plain text they are, cut before
    // the level when they would run into the next seat.
    const std::string shownLevel = "(" + level + ")";
    parts::fitText(label, taken ? Vorhast::filterNickName(nick) + shownLevel : "", kSeatW - 30,
                   shownLevel);
    // The second seat of an open duel is taken, so there is nothing to join: the join button goes,
    // and setState has already hidden the watch button.
    if (seat == 2 && taken && localState == "1") {
        btnActionText_->setText(app_->getNlsString("DUEL_STATE_WAITING"));
        btnActionText_->setColor(0x000000);
        btnActionButton_->setVisible(false);
    }
    const std::string pictureName = "profession" + std::to_string(seat);
    const std::string emblemName = "clanIcon" + std::to_string(seat);
    if (profession.empty() || profession == "NONE") return;
    auto picture = app_->getProfessionBitMap(profession);
    if (!picture) return;
    picture->setName(pictureName);
    picture->setWidth(app_->scaleVNumber(kPictureSize));
    picture->setHeight(app_->scaleVNumber(kPictureSize));
    picture->setPosition(app_->scaleVNumber(4 + (seat - 1) * kSeatW), app_->scaleVNumber(4));
    addChild(picture);
    // An emblem is fetched for a seated player whose kingdom is a plain token. The nick goes along
    // as the tag, and the weak link lets the row go while the image loads.
    if (!taken || !isPlainToken(kingdom)) return;
    if (auto media = app_->screenMedia()) {
        auto me = std::static_pointer_cast<VHDuelsSlot>(shared_from_this());
        media->emblems().fetchImage(kingdom, std::weak_ptr<IVHClanLogoLoaderCaller>(me), nick);
    }
}

void VHDuelsSlot::imageLoaded(const std::shared_ptr<const BitmapData>& emblem,
                              const std::string& tag) {
    // The row may show another duel by the time an emblem comes; the tag is compared with the
    // nicks now seated, so a late one for a player no longer here is ignored.
    if (!emblem || tag.empty()) return;
    if (tag == player1Code) placeEmblem(1, emblem);
    if (tag == player2Code) placeEmblem(2, emblem);
}

// The emblem takes its size and place from the profession picture, so without one it is not shown.
// For seat 2, a picture 20 wide at 154 gives an emblem 10 wide at 144.
void VHDuelsSlot::placeEmblem(int seat, const std::shared_ptr<const BitmapData>& emblem) {
    const std::string name = "clanIcon" + std::to_string(seat);
    while (auto old = childByName(name)) removeChild(old);
    auto picture = childByName("profession" + std::to_string(seat));
    if (!picture) return;
    auto icon = std::make_shared<Bitmap>(emblem, true);
    icon->setName(name);
    icon->setWidth(picture->width() / 2);
    icon->setHeight(picture->height() / 2);
    icon->setPosition(picture->x() - icon->width(), picture->y());
    // Put in at the picture's index, the emblem lies just below the picture.
    addChildAt(icon, childIndex(picture.get()));
}

void VHDuelsSlot::textureLoaded(const std::shared_ptr<Texture>&, const std::string&) {}

void VHDuelsSlot::unload() {
    btnActionButton_->removeListeners(EventType::Click);
    btnActionObvButton_->removeListeners(EventType::Click);
}

void VHDuelsSlot::btnActionClicked() {
    if (auto list = actingList(parentDuels)) list->joinDuel(duelId, room, false);
}

void VHDuelsSlot::btnActionObvClicked() {
    if (auto list = actingList(parentDuels)) list->asToJoinDuelAsObserver(duelId, room);
}

// ----- the list

VHDuels::~VHDuels() = default;

template <class F>
void VHDuels::wire(const std::shared_ptr<DisplayObject>& control, F f) {
    if (control) parts::onClick(*control, self<VHDuels>(), f);
}

// build comes before fetchDuels, which hides buttons by name and whose answers write to the rows
// and the page label.
void VHDuels::startLoad() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    setName("VHDuels");
    build();
    fetchDuels();
}

void VHDuels::build() {
    Vorhast& app = *parentVorhast;
    auto close =
        parts::dialogFrame(app, *this, {.width = kBoxW, .height = kBoxH, .titleKey = "DUELS"});
    wire(close, [](VHDuels& d) { d.btnCloseClicked(); });
    wire(refreshButton(app, *this), [](VHDuels& d) { d.btnRefreshClicked(); });
    pageLabel_ = pageLabel(app, *this, "pageLabel");
    auto header = [&](const char* n, const char* key, float x) {
        const std::string text = app.getNlsString(key);
        parts::label(app, *this, parts::oneLine(app, app.littleFormat, text, 90), text,
                     {.name = n, .x = kRowX + x, .y = 38, .width = 90, .color = 0x000000});
    };
    header("player1Header", "PLAYER1", 30);
    header("player2Header", "PLAYER2", 30 + kSeatW);
    header("stateHeader", "DUEL_STATE", kRowW - 80);
    // A fixed set of rows is made once; showDuels refills and hides them for each page.
    for (size_t i = 0; i < Page::kRows; ++i) {
        auto slot = VHDuelsSlot::create(app);
        placeRow(app, *this, slot, "duelSlot", i);
        duels.push_back(slot);
    }
    const auto arrows = parts::pageArrows(app, *this, kBoxW, kRowY, kRowsH);
    wire(arrows.left, [](VHDuels& d) { d.scrollerDownLClicked(); });
    wire(arrows.right, [](VHDuels& d) { d.scrollerDownRClicked(); });

    auto create = labelledButton(app, *this, "btnCreate", "createLabel", "CREATE_DUEL",
                                 "ext/btn_createduel.png", "ext/btn_createduel_mo.png",
                                 kBoxW / 2 - 150, loaders_);
    wire(create, [](VHDuels& d) { d.btnCreateClicked(); });
    auto search =
        labelledButton(app, *this, "btnSearch", "searchLabel", "FIND_DUEL", "ext/deck_select.png",
                       "ext/deck_select_mo.png", kBoxW / 2 + 10, loaders_);
    wire(search, [](VHDuels& d) { d.btnSearchClicked(); });
    loadingLabel(app, *this, "loadingLabel", "LOADING_DUELS");
    auto filtered = parts::label(
        app, *this, app.littleCenterFormat, app.getNlsString("FILTERED_DUELS"),
        {.name = "filteredLabel", .x = 0, .y = kBoxH - 10, .width = kBoxW, .color = 0x000000});
    filtered->setVisible(tournamentIdFilter->has_value());
}

void VHDuels::setCreateShown(bool shown) {
    for (const char* n : {"btnCreate", "createLabel", "btnSearch", "searchLabel"}) {
        if (auto o = childByName(n)) o->setVisible(shown);
    }
}

void VHDuels::startAnim() {
    launchTutorialStep("CREATEDUEL");
}

void VHDuels::send(const std::string& rule, const std::string& params, Answered answered) {
    parentVorhast->ask(rule, params, self<VHDuels>(), answered);
}

// Create and search stay hidden until an answer is in, and the view returns to the first duel. The
// rows already held are not cleared here, so a refresh empties them itself.
void VHDuels::fetchDuels() {
    if (!parentVorhast) return;
    setCreateShown(false);
    duelIdx = 0;
    // Only the answers to this fetch are shown: those still to come to an
    // earlier one are dropped.
    parentVorhast->markStale("duel.getduels", weak_from_this());
    // Open duels and those in state 3 are asked for apart; each answer runs listArrived and is
    // merged with the other, in whatever order they come.
    send("duel.getduels", "state=1&getextinfo=1&onlyvh=1&avoidsieges=1", &VHDuels::listArrived);
    send("duel.getduels", "state=3&getextinfo=1&onlyvh=1", &VHDuels::listArrived);
}

// first is the index of the top row in serverDuels, not a page number: with first at 10, the third
// row shows entry 12. Rows past page.count stay hidden.
void VHDuels::showDuels(size_t first) {
    if (!parentVorhast) return;
    const Page page = pageAt(serverDuels.size(), first);
    showPage(*parentVorhast, *this, *pageLabel_, page);
    for (size_t i = 0; i < duels.size(); ++i) {
        VHDuelsSlot& slot = *duels[i];
        slot.setVisible(false);
        slot.parentDuels = self<VHDuels>();
        if (i >= page.count) continue;
        const DuelRow& row = serverDuels.at(first + i);
        slot.duelId = column(row, kId);
        slot.room = column(row, kRoom);
        // The order matters: cleanUp empties the row, setState chooses the button, and setPlayer2
        // may then replace that choice with the waiting text.
        slot.cleanUp();
        slot.setState(column(row, kState));
        slot.setPlayer1(column(row, kNick1), column(row, kLevel1), column(row, kProfession1),
                        column(row, kKingdom1));
        slot.setPlayer2(column(row, kNick2), column(row, kLevel2), column(row, kProfession2),
                        column(row, kKingdom2));
        slot.setVisible(true);
    }
}

void VHDuels::listArrived(const APIPackage& p) {
    Vorhast& app = *parentVorhast;
    // A list narrowed to a tournament offers neither create nor search.
    if (!tournamentIdFilter) setCreateShown(true);
    if (auto l = childByName("loadingLabel")) l->setVisible(false);
    serverDuels.merge(parts::rowsOf(p), {app.globalPlayerLevel, tournamentIdFilter});
    // Redrawn from duelIdx, so the second answer adds rows without turning the page the player is
    // on.
    showDuels(duelIdx);
}

void VHDuels::createAnswered(const APIPackage& p) {
    stopWaiting();
    closeDialogWait();
    const auto id = p.getParam("duelid");
    if (p.rc() && id && !id->empty()) {
        gotoDuel(*id);
    } else {
        showError(p.rc() ? std::nullopt : p.getParam("error"));
        // openNewDuel may have hidden the list; after a failure it has to be seen again.
        setVisible(true);
    }
    allowClicks = true;
    if (parentVorhast) parentVorhast->allowChatBallonClicks = true;
}

// Second half of a join into another room. Being in that room already is reported as an error but
// serves as well as a success.
void VHDuels::roomAnswered(const APIPackage& p) {
    if (!queuedDuelId) return;
    stopWaiting();
    if (p.rc() || p.getParam("error") == "CITYROOM_ERROR_ROOM_IS_THE_SAME") {
        // Copied, because joinDuel resets queuedDuelId before it uses the id it is given.
        const std::string id = *queuedDuelId;
        // Passing the current room makes joinDuel take its direct branch, so the switch is not
        // asked for again.
        joinDuel(id, parentVorhast->globalLastRoom, asObserver);
    } else if (isSearchMode) {
        queuedDuelId.reset();
        searchStep(false);
    } else {
        joinFailed(p.getParam("error"), false);
    }
}

// join tells a join from watching: during a search an unsuccessful join moves on to the next
// candidate, while other failures end in joinFailed, which here sends the player back to their own
// room.
void VHDuels::joinAnswered(const APIPackage& p, bool join) {
    stopWaiting();
    const auto id = p.getParam("duelid");
    if (p.rc() && id && !id->empty()) {
        closeDialogWait();
        gotoDuel(*id);
    } else if (isSearchMode && join) {
        searchStep(false);
    } else {
        joinFailed(p.rc() ? std::nullopt : p.getParam("error"), true);
    }
}

void VHDuels::showError(const std::optional<std::string>& error) {
    // The error code is only a key's tail: an unknown one shows as the key;
    // a failure without a code (a success without the duel's id) says that
    // something unknown went wrong.
    showDialogInfo(refusal(*parentVorhast, error));
}

void VHDuels::joinFailed(const std::optional<std::string>& error, bool backToMyRoom) {
    queuedDuelId.reset();
    if (backToMyRoom) parentVorhast->switchToMyRoom();
    allowClicks = true;
    closeDialogWait();
    showError(error);
}

void VHDuels::createDuel(bool trainers, bool broadcast, const std::optional<std::string>& pattern) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.allowChatBallonClicks = false;
    showDialogWait(app.getNlsString("CREATING_DUEL"), true);
    createDuelStatic(trainers, broadcast, app, pattern,
                     Vorhast::askedBy(self<VHDuels>(), &VHDuels::createAnswered));
    waitForAnswer();
}

// Needs only the app and a tag naming who gets the answer, so a duel can be asked for without a
// list.
void VHDuels::createDuelStatic(bool trainers, bool broadcast, Vorhast& app,
                               const std::optional<std::string>& pattern, RequestTag tag) {
    app.sendRequest("duel.createduel",
                    duels::createDuelParams({.level = app.globalPlayerLevel,
                                             .trainers = trainers,
                                             .broadcast = broadcast,
                                             .pattern = pattern,
                                             .minLevel = app.getMinDiseredLevel(),
                                             .maxLevel = app.getMaxDiseredLevel()}),
                    std::move(tag));
}

// Used by the rows, the watch question and the search. In the duel's room the request goes out
// directly; elsewhere the duel is parked in queuedDuelId, the room is switched, and roomAnswered
// calls this method again.
void VHDuels::joinDuel(const std::string& duelId, const std::string& room, bool observer) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    asObserver = observer;
    allowClicks = false;
    // A search already has its own wait dialog up from searchStep.
    if (!isSearchMode) showDialogWait(app.getNlsString("JOINNING_DUEL"), true);
    if (room == app.globalLastRoom) {
        queuedDuelId.reset();
        const std::string params = "id=" + withoutRequestSeparators(duelId) + "&";
        if (observer) {
            send("duel.joinasobserver", params,
                 [](VHDuels& s, const APIPackage& p) { s.joinAnswered(p, false); });
        } else {
            send("duel.join", params,
                 [](VHDuels& s, const APIPackage& p) { s.joinAnswered(p, true); });
        }
    } else {
        queuedDuelId = duelId;
        send("cityroom.switchprincipalroom", "room_code=" + withoutRequestSeparators(room) + "&",
             &VHDuels::roomAnswered);
    }
    // Restarts the wait, so the room switch and the join that follows each get the full time.
    waitForAnswer();
}

void VHDuels::asToJoinDuelAsObserver(const std::string& duelId, const std::string& room) {
    if (!parentVorhast) return;
    // 1 marks the question about watching, 0 the one about creating a duel; dialogOptionClosed
    // picks its action by it.
    optionToChoose = 1;
    tmpId = duelId;
    tmpRoom = room;
    allowClicks = false;
    showDialogOption(parentVorhast->getNlsString("MSG_ASK_JOIN_AS_OBV"));
}

void VHDuels::searchForDuelSilently(const std::shared_ptr<VHNewDuel>& dialog) {
    // Above level 2, searchEnded tells this dialog when nothing is found; without one it asks the
    // player instead.
    tmpParentNewDuel = dialog;
    if (!parentVorhast) return;
    parentVorhast->playSound("btnLPressed");
    searchStep(true);
}

void VHDuels::btnSearchClicked() {
    if (!parentVorhast || !(allowClicks || isSearchMode)) return;
    if (!isSearchMode) parentVorhast->playSound("btnLPressed");
    searchStep(true);
}

// Tries one duel and returns; the search goes on through the answers, as a refusal calls this
// again with fresh false. The last tried duel is found by id, since rows may have been merged in
// between: if it is now at index 4, the search goes on from 5; if it is gone from the list, from
// 0.
void VHDuels::searchStep(bool fresh) {
    Vorhast& app = *parentVorhast;
    allowClicks = false;
    size_t from = 0;
    if (fresh) {
        showDialogWait(app.getNlsString("FINDING_DUELS"), true);
        lastTriedDuelId.reset();
    } else if (lastTriedDuelId) {
        if (auto at = serverDuels.indexOf(*lastTriedDuelId)) from = *at + 1;
    }
    const std::string lowest = app.getMinDiseredLevel();
    const std::string highest = app.getMaxDiseredLevel();
    isSearchMode = true;
    if (auto next = nextCandidate(serverDuels, from, lowest, highest)) {
        const DuelRow& row = serverDuels.at(*next);
        lastTriedDuelId = column(row, kId);
        const std::string id = column(row, kId);
        const std::string room = column(row, kRoom);
        joinDuel(id, room, false);
        return;
    }
    searchEnded();
}

void VHDuels::searchEnded() {
    Vorhast& app = *parentVorhast;
    isSearchMode = false;
    closeDialogWait();
    // Players up to level 2 are not asked: a duel open to trainers is requested for them at once.
    if (app.globalPlayerLevel > 2) {
        // The member is emptied before duelNotFound runs, so a new search begun from there is not
        // wiped.
        if (auto dialog = std::move(tmpParentNewDuel)) {
            tmpParentNewDuel.reset();
            dialog->duelNotFound();
            return;
        }
        tmpParentNewDuel.reset();
        optionToChoose = 0;
        showDialogOption(app.getNlsString("MSG_NODUELS_FOUND_CREATEONE"));
    } else {
        tmpParentNewDuel.reset();
        app.playSound("btnLPressed");
        createDuel(true, true, std::nullopt);
    }
}

void VHDuels::dialogOptionClosed(bool confirmed) {
    if (parentVorhast) {
        if (optionToChoose == 1) {
            if (confirmed) {
                joinDuel(tmpId, tmpRoom, true);
            } else {
                allowClicks = true;
            }
        } else if (optionToChoose == 0) {
            allowClicks = true;
            if (confirmed) {
                openNewDuel();
            } else {
                fetchDuels();
            }
        }
    }
    VHScreen::dialogOptionClosed(confirmed);
}

void VHDuels::gotoDuel(const std::string& duelId) {
    // handedOver_ lets one answer through, so two of them cannot open the duel screen twice.
    if (!parentVorhast || handedOver_) return;
    Vorhast& app = *parentVorhast;
    // Checked before anything is torn down: without the duel screen the list stays as it is.
    if (!app.screenFactory().hasGpu("VHDuelEx")) return;
    handedOver_ = true;
    stopWaiting();
    VHRooms::PARAM_showDuels = true;
    VHRooms::PARAM_showChat = false;
    app.unloadPreviousVHScreen("VHRooms");
    app.transitionToEx<DuelScreen>("VHDuels", "VHDuelEx", true,
                                   [duelId](DuelScreen& duel) { duel.duelId = duelId; });
}

void VHDuels::openNewDuel() {
    Vorhast& app = *parentVorhast;
    if (!app.screenFactory().hasClassic("VHNewDuel")) return;
    auto dialog = app.transitionTo<VHNewDuel>(std::nullopt, "VHNewDuel");
    if (!dialog) return;
    dialog->parentDuels = self<VHDuels>();
    // Hidden, not unloaded, because the dialog has just been pointed back to this list.
    setVisible(false);
}

void VHDuels::btnCreateClicked() {
    // allowCreateClicks keeps this button working in the tutorial, where allowClicks is off for
    // the others.
    if (!parentVorhast || !(allowClicks || allowCreateClicks)) return;
    Vorhast& app = *parentVorhast;
    if (activeTutorialStep) tutorialStepDone("CREATEDUEL");
    if (app.globalPlayerLevel > 2) {
        openNewDuel();
        return;
    }
    app.playSound("btnLPressed");
    allowClicks = false;
    createDuel(true, true, std::nullopt);
}

void VHDuels::btnRefreshClicked() {
    if (!parentVorhast || !allowClicks) return;
    parentVorhast->playSound("btnLPressed");
    for (auto& slot : duels) slot->setVisible(false);
    if (auto l = childByName("loadingLabel")) l->setVisible(true);
    // Cleared before fetching, as the answers are merged into what is held.
    serverDuels.clear();
    fetchDuels();
}

void VHDuels::btnCloseClicked() {
    if (!parentVorhast || !allowClicks) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    // Keeps the list alive until its own unLoad has run, even if unloadScreen lets go of it.
    auto keep = self();
    if (opener_.closed) opener_.closed();
    app.unloadScreen("VHDuels");
    unLoad();
}

void VHDuels::scrollerDownLClicked() {
    if (!allowClicks) return;
    duelIdx = pageBefore(duelIdx);
    showDuels(duelIdx);
}

void VHDuels::scrollerDownRClicked() {
    if (!allowClicks) return;
    duelIdx = pageAfter(duelIdx, serverDuels.size());
    showDuels(duelIdx);
}

void VHDuels::launchTutorialStep(const std::string& code) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    if (app.duelsTutorialSkipped || app.roomsTutorialSkipped) return;
    if (code == "CREATEDUEL" && app.globalPlayerLevel == 1 &&
        VHTutorialMsg::isStepDone("CREATEDUEL") == 0) {
        auto box = app.transitionTo<VHTutorialMsg>(std::nullopt, "VHTutorialMsg");
        if (box) {
            box->msgW = 220;
            box->msgH = 150;
            box->msgText = app.getNlsString("CREATEDUEL");
            box->showOk = false;
            box->owner = self();
            box->setStepCode(code);
            box->showTutorial();
            box->setPosition((app.stageW - box->getMsgW()) / 2, app.scaleVNumber(50));
        }
        if (auto target = childByName("btnCreate")) {
            auto mark = app.kit().picture("tutorialMark");
            mark->setName("mark1");
            mark->setWidth(target->width());
            mark->setHeight(target->height());
            mark->setPosition(target->x(), target->y());
            // The mark lies over the button, so it must let touches through to it.
            mark->setTouchable(false);
            addChild(mark);
        }
        allowClicks = false;
        allowCreateClicks = true;
    }
    ScreenBase::launchTutorialStep(code);
}

void VHDuels::tutorialStepDone(const std::string& code) {
    if (!parentVorhast || parentVorhast->duelsTutorialSkipped || code != "CREATEDUEL") return;
    if (auto mark = childByName("mark1")) removeChild(mark);
    parentVorhast->unloadScreen("VHTutorialMsg");
}

void VHDuels::tutorialSkipped() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.player().setTutorialSkipped(PlayerState::Tutorial::DuelList, true);
    VHScreen::tutorialSkipped();
    auto keep = self();
    if (app.screenFactory().hasClassic("VHRooms")) app.transitionTo("VHRooms", "VHRooms");
    app.unloadScreen("VHDuels");
    unLoad();
}

void VHDuels::waitForAnswer() {
    if (!parentVorhast) return;
    // One timer serves all requests: an earlier wait is stopped before it is replaced.
    stopWaiting();
    wait_ = replyWait(parentVorhast->timers(), self<VHDuels>(), &VHDuels::answerLate);
}

void VHDuels::stopWaiting() {
    if (wait_) wait_->stop();
}

// Gives the list back to the player, whichever of the four requests went unanswered: their answers
// are marked stale, the search and the parked duel are dropped, clicks are allowed, and the list
// is shown even if openNewDuel had hidden it.
void VHDuels::answerLate() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // Whatever answer still comes is not acted on.
    for (const char* rule :
         {"duel.createduel", "duel.join", "duel.joinasobserver", "cityroom.switchprincipalroom"}) {
        app.markStale(rule, weak_from_this());
    }
    queuedDuelId.reset();
    isSearchMode = false;
    tmpParentNewDuel.reset();
    allowClicks = true;
    app.allowChatBallonClicks = true;
    closeDialogWait();
    setVisible(true);
    showDialogInfo(app.getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

void VHDuels::unLoad() {
    // Closing and skipping the tutorial call this themselves after unloadScreen; a second run
    // stops here.
    if (isUnloaded) return;
    auto keep = self();
    wait_.reset();
    tmpParentNewDuel.reset();
    loaders_.clear();
    for (auto& slot : duels) slot->unload();
    duels.clear();
    pageLabel_.reset();
    removeChildren();
    VHScreen::unLoad();
}

}  // namespace vh

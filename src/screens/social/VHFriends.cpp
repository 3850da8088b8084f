/*
 * Runs a pop-up that lists friends in pages and works in one of two modes, fixed when it loads: a
 * list for adding, removing and inspecting, or a picker. Answers from the server are merged into
 * serverMatches, and showMatches copies one page of them into a fixed set of reused row slots. A
 * tap on a row goes through actingList to the pop-up, which does the work. The picker's mode and
 * choice live in the shared FriendPickerSeam, so the opener must set the mode before startLoad.
 * Additions and removals go one at a time through sendChange and end in changeAnswered or
 * changeLate.
 */
#include "screens/social/VHFriends.h"

#include "core/OwnerCallback.h"
#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "platform/classic/InputField.h"
#include "platform/runtime/Timer.h"
#include "screens/common/ContentPictures.h"
#include "screens/common/PagedLists.h"
#include "screens/common/ScreenParts.h"
#include "screens/social/ChatPlayers.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

// The box and its rows, in design units.
constexpr float kBoxW = 460;
constexpr float kBoxH = 290;
constexpr float kRowX = 30;
constexpr float kRowY = 64;
constexpr float kRowW = 400;
constexpr float kRowH = 26;
constexpr float kRowGap = 3;
// Six rows of 26 plus a gap of 3 give 174, so the rows end at 238, just above the bottom controls
// at 248.
constexpr float kRowsH = VHFriends::kPerPage * (kRowH + kRowGap);
constexpr float kButtonW = 90;
constexpr float kBottomY = kBoxH - 42;

// The pop-up a row's tap may act for: linked, loaded and taking taps.
std::shared_ptr<VHFriends> actingList(const std::weak_ptr<VHFriends>& parent) {
    // The row holds the pop-up weakly, so a tap may find it gone. The click sound is played here,
    // only for a tap that will be acted on, which is why the row handlers play none.
    auto list = parent.lock();
    if (!list || !list->parentVorhast || list->isUnloaded || !list->allowClicks) return nullptr;
    list->parentVorhast->playSound("btnLPressed");
    return list;
}

}  // namespace

// ----- a row

std::shared_ptr<VHFriendSlot> VHFriendSlot::create(Vorhast& app) {
    // Building is a separate step because build() calls shared_from_this(), which works only once
    // a shared_ptr owns the slot.
    std::shared_ptr<VHFriendSlot> slot(new VHFriendSlot(app));
    slot->build();
    return slot;
}

void VHFriendSlot::build() {
    Vorhast& app = *app_;
    app.placePicture(*this, "backTextLong", {.name = "rowBack", .width = kRowW, .height = kRowH});
    txtNick_ = parts::label(app, *this, app.littleFormat, "",
                            {.name = "txtNick", .x = 30, .y = 6, .width = 170, .color = 0x000000});
    auto me = std::static_pointer_cast<VHFriendSlot>(shared_from_this());
    // Each call also appends the button's label to texts_, so the order of the four calls below
    // fixes the indices: 0 Remove, 1 Information, 2 Select, 3 Unselect. setInfo and setSelected
    // rely on them.
    const auto button = [&](const char* name, const char* key, float x) {
        auto b =
            app.placeButton(*this, "btnActionIMG", "btnActionIMGMO",
                            {.name = name, .x = x, .y = 2, .width = kButtonW, .height = kRowH - 4});
        const std::string text = app.getNlsString(key);
        texts_.push_back(parts::label(
            app, *this, parts::oneLine(app, app.littleCenterFormat, text, kButtonW - 6), text,
            {.name = std::string(name) + "Text", .x = x + 3, .y = 6, .width = kButtonW - 6}));
        return b;
    };
    // Remove, Select and Unselect share one place, x = 400 - 180 - 10 = 210, and Information sits
    // at 305. They can overlap because setInfo and setSelected show only one of the three at a
    // time.
    remove_ = button("btnRemoveButton", "REMOVE", kRowW - 2 * kButtonW - 10);
    action_ = button("btnActionButton", "INFORMATION", kRowW - kButtonW - 5);
    select_ = button("btnSelectButton", "SELECT", kRowW - 2 * kButtonW - 10);
    unselect_ = button("btnUnSelectButton", "UNSELECT", kRowW - 2 * kButtonW - 10);
    // The mark takes the place of the Information button, which is hidden in picker mode.
    selIcon_ = app.placePicture(*this, "btnEndTurnImgNormal",
                                {.name = "selIcon",
                                 .x = kRowW - kButtonW - 5,
                                 .y = 1,
                                 .width = kRowH - 2,
                                 .height = kRowH - 2});
    parts::onClick(*remove_, me, [](VHFriendSlot& s) { s.btnRemoveButtonClicked(); });
    parts::onClick(*action_, me, [](VHFriendSlot& s) { s.btnActionClicked(); });
    parts::onClick(*select_, me, [](VHFriendSlot& s) { s.btnSelectButtonClicked(); });
    parts::onClick(*unselect_, me, [](VHFriendSlot& s) { s.btnUnSelectButtonClicked(); });
}

// Must run before setInfo when a slot is reused: setInfo overwrites matchIcon_ without taking the
// old picture off the row.
void VHFriendSlot::cleanUp() {
    txtNick_->setText("");
    if (matchIcon_) matchIcon_->removeFromParent();
    matchIcon_.reset();
}

void VHFriendSlot::setInfo(const std::string& nick, const std::string& state, bool picker) {
    Vorhast& app = *app_;
    parts::fitText(*txtNick_, nick, 170);
    matchIcon_ = parts::contentPicture(
        app, *this, std::string(social::stateIcon(state)),
        {.name = "matchIcon", .x = 3, .y = 2, .width = kRowH - 4, .height = kRowH - 4});
    // Labels are drawn in the order of the buttons they sit on.
    const bool shown[] = {!picker, !picker, picker, picker};
    for (size_t i = 0; i < texts_.size(); ++i) texts_[i]->setVisible(shown[i]);
    remove_->setVisible(!picker);
    action_->setVisible(!picker);
    select_->setVisible(picker);
    unselect_->setVisible(false);
    selIcon_->setVisible(false);
    // Brings the Select button, its label and isSelected back to the unchosen state; markRows then
    // marks the row again if its nick is chosen.
    if (picker) setSelected(false);
}

// Meant for picker rows: passing false shows the Select button, which would cover Remove in list
// mode.
void VHFriendSlot::setSelected(bool selected) {
    isSelected = selected;
    select_->setVisible(!selected);
    texts_[2]->setVisible(!selected);
    unselect_->setVisible(selected);
    texts_[3]->setVisible(selected);
    selIcon_->setVisible(selected);
}

void VHFriendSlot::unload() {
    for (auto* b : {&remove_, &action_, &select_, &unselect_}) {
        if (*b) (*b)->removeListeners(EventType::Click);
    }
    matchIcon_.reset();
}

void VHFriendSlot::btnActionClicked() {
    // duelId holds the nick shown in the row; showMatches fills it from column 0.
    if (auto list = actingList(parentMatches)) list->infoClicked(duelId);
}

void VHFriendSlot::btnRemoveButtonClicked() {
    if (auto list = actingList(parentMatches)) list->removeClicked(duelId);
}

void VHFriendSlot::btnSelectButtonClicked() {
    if (auto list = actingList(parentMatches)) list->slotSelected(duelId);
}

void VHFriendSlot::btnUnSelectButtonClicked() {
    if (auto list = actingList(parentMatches)) list->slotUnSelected(duelId);
}

// ----- the pop-up

VHFriends::~VHFriends() = default;

void VHFriends::startLoad() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    setName("VHFriends");
    // The opener sets the mode before opening: the controls are built by it.
    picker_ = FriendPickerSeam::selectionMode;
    // The unique flag counts only together with picker mode, so a flag left set alone has no
    // effect on a plain list.
    unique_ = picker_ && FriendPickerSeam::uniqueSelectionMode;
    build();
    // An opener cannot choose in advance.
    FriendPickerSeam::selectedIds = std::string();
    // By now selectedIds must hold a string, because markRows dereferences it as soon as the
    // answer is shown.
    fetchDuels();
}

void VHFriends::build() {
    Vorhast& app = *parentVorhast;
    auto me = self<VHFriends>();
    auto close = parts::dialogFrame(app, *this,
                                    {.width = kBoxW,
                                     .height = kBoxH,
                                     .titleKey = "FRIENDS",
                                     .plate = {.name = "dialogHeaderMed"}});
    parts::onClick(close, me, [](VHFriends& f) { f.btnCloseClicked(); });
    parts::onClick(parts::refreshButton(app, *this, kBoxW), me,
                   [](VHFriends& f) { f.btnRefreshClicked(); });
    pagesText_ = parts::pageLabel(app, *this, kBoxW, "pagesText");
    parts::label(app, *this, app.littleFormat, app.getNlsString("NAME"),
                 {.name = "nameHeader", .x = kRowX + 30, .y = 42, .width = 200, .color = 0x000000});
    app.placePicture(
        *this, "backOpaque",
        {.name = "separator1", .x = kRowX, .y = kRowY - 3, .width = kRowW, .height = 1});
    app.placePicture(
        *this, "backOpaque",
        {.name = "separator2", .x = kRowX, .y = kRowY + kRowsH, .width = kRowW, .height = 1});
    // The slots are made once and start hidden. Paging only refills them, so duels keeps kPerPage
    // entries until unLoad.
    for (size_t i = 0; i < kPerPage; ++i) {
        auto slot = VHFriendSlot::create(app);
        slot->setName("friendSlot" + std::to_string(i));
        slot->setPosition(app.scaleVNumber(kRowX),
                          app.scaleVNumber(kRowY + static_cast<float>(i) * (kRowH + kRowGap)));
        slot->setVisible(false);
        addChild(slot);
        duels.push_back(slot);
    }
    const auto arrows = parts::pageArrows(app, *this, kBoxW, kRowY, kRowsH);
    parts::onClick(arrows.left, me, [](VHFriends& f) { f.scrollerDownLClicked(); });
    parts::onClick(arrows.right, me, [](VHFriends& f) { f.scrollerDownRClicked(); });
    const auto bottomButton = [&](const char* name, const char* key, float x) {
        auto b = app.placeButton(
            *this, "btnActionIMG", "btnActionIMGMO",
            {.name = name, .x = x, .y = kBottomY + 6, .width = kButtonW, .height = 26});
        const std::string text = app.getNlsString(key);
        parts::label(app, *this, parts::oneLine(app, app.littleCenterFormat, text, kButtonW - 6),
                     text,
                     {.name = std::string(name) + "Text",
                      .x = x + 3,
                      .y = kBottomY + 12,
                      .width = kButtonW - 6});
        return b;
    };
    if (picker_) {
        parts::onClick(bottomButton("btnUnselectAll", "UNSELECT", kRowX), me,
                       [](VHFriends& f) { f.btnUnselectAllClieced(); });
        parts::onClick(app.placeButton(*this, "btnSubmitImgNormal", "btnSubmitImgMo",
                                       {.name = "btnOk",
                                        .x = kBoxW - kRowX - 36,
                                        .y = kBottomY,
                                        .width = 36,
                                        .height = 36}),
                       me, [](VHFriends& f) { f.btnOkClieced(); });
    } else {
        // The input field exists only in list mode; in picker mode txtFriend_ stays null, and the
        // code that uses it checks for that.
        txtFriend_ = parts::inputField(
            app, *this, app.littleFormat,
            {.name = "txtFriend", .x = kRowX, .y = kBottomY + 6, .width = 260, .height = 24});
        parts::onClick(bottomButton("btnAddNew", "ADD", kRowX + 270), me,
                       [](VHFriends& f) { f.btnAddNewClieced(); });
    }
    parts::loadingLabel(app, *this, kBoxW, kBoxH, "loadingDuelsLabel",
                        app.getNlsString("LOADING") + "...");
}

void VHFriends::fetchDuels() {
    if (!parentVorhast) return;
    // Only the answer to the latest fetch fills the list.
    parentVorhast->markStale("player.getfriends", weak_from_this());
    parentVorhast->ask("player.getfriends", "", self<VHFriends>(),
                       [](VHFriends& f, const APIPackage& p) { f.listArrived(p); });
}

void VHFriends::listArrived(const APIPackage& p) {
    if (auto l = childByName("loadingDuelsLabel")) l->setVisible(false);
    loaded_ = true;
    // Rows are merged into what is already held, so btnRefreshClicked and changeAnswered clear
    // serverMatches before they fetch again.
    serverMatches.merge(parts::rowsOf(p));
    // Passing the current duelIdx asks for the page the player was on, not the first one.
    showMatches(duelIdx);
}

void VHFriends::showMatches(size_t first) {
    // unLoad drops pagesText_, so a call that comes after it stops here.
    if (!parentVorhast || !pagesText_) return;
    Vorhast& app = *parentVorhast;
    const social::ListPage page = social::listPageAt(serverMatches.size(), first, kPerPage);
    // The start that listPageAt settled on is stored back, so the arrows step from the page really
    // shown.
    duelIdx = page.first;
    parts::showPage(
        app, *this, *pagesText_,
        {.number = page.number, .pages = page.pages, .left = page.left, .right = page.right});
    // Each slot is hidden first and shown again only if the page has a row for it. With page.first
    // 6 and page.count 2, slots 0 and 1 take rows 6 and 7 and the other four stay hidden.
    for (size_t i = 0; i < duels.size(); ++i) {
        VHFriendSlot& slot = *duels[i];
        slot.setVisible(false);
        slot.parentMatches = self<VHFriends>();
        if (i >= page.count) continue;
        const auto& row = serverMatches.at(page.first + i);
        slot.duelId = social::columnOf(row, 0);
        slot.cleanUp();
        slot.setInfo(slot.duelId, social::columnOf(row, 1), picker_);
        slot.setVisible(true);
    }
    // setInfo has just reset the picker rows to unchosen; this restores the marks, so a choice
    // survives paging.
    markRows();
}

void VHFriends::markRows() {
    if (!picker_) return;
    const std::string& chosen = *FriendPickerSeam::selectedIds;
    for (auto& slot : duels) {
        // Hidden slots are skipped because they may still carry a nick from an earlier page.
        if (slot->visible()) slot->setSelected(social::isChosen(chosen, slot->duelId, unique_));
    }
}

void VHFriends::slotSelected(const std::string& nick) {
    FriendPickerSeam::selectedIds = social::choose(*FriendPickerSeam::selectedIds, nick, unique_);
    // The visible rows are all marked again from the new string, so a row that lost its place in
    // the choice loses its mark too.
    markRows();
}

void VHFriends::slotUnSelected(const std::string& nick) {
    FriendPickerSeam::selectedIds = social::unchoose(*FriendPickerSeam::selectedIds, nick, unique_);
    markRows();
}

void VHFriends::btnUnselectAllClieced() {
    FriendPickerSeam::selectedIds = std::string();
    // This loop also resets the hidden slots, which markRows passes over.
    for (auto& slot : duels) slot->setSelected(false);
    markRows();
}

void VHFriends::infoClicked(const std::string& nick) {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    // Without a sheet nothing may be dimmed: nothing would lift it.
    if (!app.screenFactory().hasClassic("VHPJView")) return;
    parts::dim(app, *this, "backDisablePINFO");
    // Blocks the row, arrow, refresh, add, OK and close handlers while the sheet is open;
    // playerInfoClosed lifts the block.
    allowClicks = false;
    // If no sheet opened, no close will be reported, so the dimming and the block are undone at
    // once.
    if (!openCharacterSheet(app, *this, nick)) playerInfoClosed();
}

void VHFriends::playerInfoClosed() {
    // allowClicks is false only while a sheet is up, so a repeated or stray close notice does
    // nothing.
    if (isUnloaded || allowClicks) return;
    parts::undim(*this, "backDisablePINFO");
    allowClicks = true;
}

void VHFriends::removeClicked(const std::string& nick) {
    // Only one change may be under way; a tap made while one is pending is dropped, not queued.
    if (changing_) return;
    sendChange("player.removeplayertag", nick, false);
}

void VHFriends::btnAddNewClieced() {
    if (!parentVorhast || !allowClicks || !txtFriend_ || changing_) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    // The text is cleaned before the empty test, so input that cleans down to nothing gets the
    // message instead of being sent.
    const std::string nick = withoutRequestSeparators(txtFriend_->inputText());
    if (nick.empty()) {
        showDialogInfo(app.getNlsString("MSG_PLAYER_NAME_EMPTY"));
        return;
    }
    sendChange("player.addfriend", nick, true);
}

void VHFriends::sendChange(const std::string& rule, const std::string& nick, bool adding) {
    // Nicks from a row arrive here uncleaned, so the cleaning is done for both callers. An empty
    // result returns before changing_ is set, or the pop-up would wait for an answer to a request
    // it never sent.
    const std::string clean = withoutRequestSeparators(nick);
    if (clean.empty()) return;
    changing_ = true;
    parentVorhast->ask(
        rule, "taggedplayer=" + clean, self<VHFriends>(),
        [adding](VHFriends& f, const APIPackage& p) { f.changeAnswered(p, adding); });
    // If no answer comes in time, changeLate ends the wait; otherwise changing_ would stay set and
    // block further changes.
    wait_ = replyWait(parentVorhast->timers(), self<VHFriends>(), &VHFriends::changeLate);
}

void VHFriends::changeAnswered(const APIPackage& p, bool adding) {
    // A cleared flag means changeLate has already closed this change and told the player.
    if (!changing_) return;
    changing_ = false;
    wait_.reset();
    if (p.rc()) {
        // The typed nick is cleared only after a successful addition. A removal leaves it alone,
        // and after a refusal it stays so the player can correct it.
        if (adding && txtFriend_) txtFriend_->setInputText("");
        serverMatches.clear();
        fetchDuels();
        return;
    }
    showDialogInfo(parentVorhast->getNlsString("VHFriends." + p.getParam("error").value_or("")));
}

void VHFriends::changeLate() {
    if (!changing_ || !parentVorhast) return;
    // Which of the two rules was sent is not remembered, so both are marked. An answer arriving
    // late must not be taken for the answer to the next change.
    for (const char* rule : {"player.addfriend", "player.removeplayertag"}) {
        parentVorhast->markStale(rule, weak_from_this());
    }
    changing_ = false;
    showDialogInfo(parentVorhast->getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

void VHFriends::btnRefreshClicked() {
    if (!parentVorhast || !allowClicks) return;
    parentVorhast->playSound("btnLPressed");
    serverMatches.clear();
    fetchDuels();
}

void VHFriends::scrollerDownLClicked() {
    if (!allowClicks) return;
    // duelIdx is unsigned, so it is compared before subtracting: 12 goes to 6, while 3 goes to 0
    // instead of wrapping to a huge number.
    duelIdx = duelIdx >= kPerPage ? duelIdx - kPerPage : 0;
    finishMovement();
}

void VHFriends::scrollerDownRClicked() {
    if (!allowClicks) return;
    // Moves on only if a row exists at the new start: with 6 friends 0 + 6 < 6 fails and the page
    // stays, with 7 it moves to 6.
    if (duelIdx + kPerPage < serverMatches.size()) duelIdx += kPerPage;
    finishMovement();
}

void VHFriends::finishMovement() {
    showMatches(duelIdx);
}

void VHFriends::btnCloseClicked() {
    if (!allowClicks) return;
    // Closing without OK drops the choice before close() hands it to the opener; btnOkClieced
    // leaves it as it is.
    FriendPickerSeam::selectedIds = std::string();
    close();
}

void VHFriends::btnOkClieced() {
    if (!allowClicks) return;
    close();
}

void VHFriends::close() {
    if (!parentVorhast || isUnloaded) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnLPressed");
    // The calls below may release the last outside reference to this pop-up; keep holds it until
    // the method returns.
    auto keep = self();
    // The opener hears of the close while the pop-up still exists: the hub
    // first, then the screen that borrowed the picker.
    callOwner(parentRooms, [](ScreenBase& s) {
        if (auto* host = dynamic_cast<SubWindowHost*>(&s)) host->subWindowClosed();
    });
    // Moving the callback out first means it runs at most once, even if it leads back into
    // close().
    if (auto chosen = std::move(onChosen_)) chosen(*FriendPickerSeam::selectedIds);
    // Either notice may already have taken the pop-up down, so the link is checked again.
    if (!parentVorhast) return;
    app.unloadScreen("VHFriends");
    unLoad();
}

void VHFriends::unLoad() {
    if (isUnloaded) return;
    auto keep = self();
    // The mode flags are shared by all openers; clearing them makes the next opening a plain list
    // unless its opener asks for a picker. selectedIds is not touched here.
    FriendPickerSeam::selectionMode = false;
    FriendPickerSeam::uniqueSelectionMode = false;
    // Dropped with the screen, so the reply wait does not outlast the pop-up and report an error
    // for it.
    wait_.reset();
    onChosen_ = nullptr;
    for (auto& slot : duels) slot->unload();
    duels.clear();
    pagesText_.reset();
    txtFriend_.reset();
    removeChildren();
    VHScreen::unLoad();
}

}  // namespace vh

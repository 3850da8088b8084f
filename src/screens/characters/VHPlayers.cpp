/*
 * Asks the account server for the character list, fills the slots from the answer and turns taps
 * into a world login, a creation or a deletion. The list, the world login and the deletion share
 * one reply timer, answerWait_. Their answers clear it, and when it runs out answerLate picks the
 * case from listArrived_, worldLoginPending_ and deleting_. acceptClicks keeps a second action
 * from starting during a world login or the catalogue wait. A failed world login brings the
 * account connection back, and an answered deletion reopens the screen rather than patching the
 * slots.
 */
#include "screens/characters/VHPlayers.h"

#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "core/tutorial/VHTutorialMsg.h"
#include "screens/characters/VHNewPlayer.h"
#include "screens/characters/VHPlayersDelete.h"
#include "screens/common/ScreenParts.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

constexpr float kSlotW = 120;
constexpr float kSlotH = 80;
constexpr float kSlotGap = 20;
constexpr float kSlotY = 170;

// The list's texts may come wrapped in double quotes: the first two go.
std::string withoutWrappingQuotes(std::string_view text) {
    // Takes out the first two quotes wherever they stand, not only at the ends: "Ana" in quotes
    // becomes Ana, a text with one quote loses it, and a text without quotes comes back unchanged.
    std::string s(text);
    for (int i = 0; i < 2; ++i) {
        if (auto at = s.find('"'); at != std::string::npos) s.erase(at, 1);
    }
    return s;
}

}  // namespace

// The controls are built before the list is asked for, since both the answer and the failure path
// write to the slots' labels and buttons.
void VHPlayers::startLoad() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    VHTutorialMsg::forgetStepsShown();
    app.player().startCharacterChoice();
    app.notifyOnError = true;
    app.tryReconnect = false;
    setName("VHPlayers");
    buildControls();
    refreshPlayers();
    if (app.isAppObsolete && !app.isAppObsoleteMSGShown) {
        app.isAppObsoleteMSGShown = true;
        showDialogInfo(app.getNlsString("MSG_OBSOLETE_VERSION"));
    }
    auto exit = app.placeButton(*this, "btnExit", "btnExitMO",
                                {.name = "btnExit", .x = 8, .y = 6, .width = 40, .height = 40});
    parts::onClick(*exit, self<VHPlayers>(), [](VHPlayers& p) { p.exitClicked(); });
    parts::label(app, *this, app.veryLittleCenterFormat, app.getNlsString("BACK"),
                 {.name = "txtExit", .x = 0, .y = 46, .width = 56});
}

void VHPlayers::buildControls() {
    Vorhast& app = *parentVorhast;
    app.placePicture(
        *this, "logingBackground",
        {.name = "background", .width = Vorhast::originalW, .height = Vorhast::originalH});
    app.placePicture(*this, "logoVorhast",
                     {.name = "logo",
                      .x = (Vorhast::originalW - 315) / 2.0f,
                      .y = 4,
                      .width = 315,
                      .height = 120});
    // Three slots of 120 and two gaps of 20 make a row of 400; slot i starts 140 x i from its left
    // edge, so at 0, 140 and 280.
    const float rowW = kSlots * kSlotW + (kSlots - 1) * kSlotGap;
    const float left = (Vorhast::originalW - rowW) / 2;
    app.placePicture(*this, "logingBackControls",
                     {.name = "backControls",
                      .x = left - 18,
                      .y = kSlotY - 44,
                      .width = rowW + 36,
                      .height = kSlotH + 70});
    parts::label(app, *this, app.normalCenterFormat, "- " + app.getNlsString("YOUR_PLAYERS") + " -",
                 {.name = "yourPlayersLabel", .x = left, .y = kSlotY - 36, .width = rowW});
    for (int i = 0; i < kSlots; ++i) {
        Slot& s = slots_[i];
        s.x = left + i * (kSlotW + kSlotGap);
        std::string n = std::to_string(i + 1);
        app.placePicture(
            *this, "dialogBackBig",
            {.name = "back" + n, .x = s.x, .y = kSlotY, .width = kSlotW, .height = kSlotH});
        s.loading =
            parts::label(app, *this, app.mediumCenterFormat, app.getNlsString("LOADING") + "...",
                         {.name = "loading" + n + "Label",
                          .x = s.x,
                          .y = kSlotY + 30,
                          .width = kSlotW,
                          .color = 0x000000});
        s.addButton = app.placeButton(*this, "skillsPlus", "skillsPlusMO",
                                      {.name = "addButton" + n,
                                       .x = s.x + (kSlotW - 40) / 2,
                                       .y = kSlotY + (kSlotH - 40) / 2,
                                       .width = 40,
                                       .height = 40});
        s.addButton->setVisible(false);
        parts::onClick(*s.addButton, self<VHPlayers>(), [](VHPlayers& p) { p.addButtonClicked(); });
    }
    // Offered only when the list could not be had.
    const Slot& middle = slots_[1];
    retryButton_ = app.placeButton(*this, "btnRefreshImgNormal", "btnRefreshImgMo",
                                   {.name = "btnRetry",
                                    .x = middle.x + (kSlotW - 40) / 2,
                                    .y = kSlotY + (kSlotH - 40) / 2,
                                    .width = 40,
                                    .height = 40});
    retryButton_->setVisible(false);
    parts::onClick(*retryButton_, self<VHPlayers>(), [](VHPlayers& p) { p.retryClicked(); });
    // A wide stage is less than the design's height: the bottom edge is its.
    const float usableH = app.stageH / app.rescaleRatio;
    statusLabel2_ = parts::label(
        app, *this, app.normalCenterFormat, app.getNlsString("SELECT_PLAYER_OR_NEWONE"),
        {.name = "statusLabel2", .x = 0, .y = usableH - 30, .width = Vorhast::originalW});
}

// Sends the request and arms the reply timer. The answer drops the timer first, so answerLate
// cannot report a list that has come; listArrived_ then turns off the retry and sends later
// failures to the login or deletion branches.
void VHPlayers::refreshPlayers() {
    if (!parentVorhast) return;
    parentVorhast->ask("player.getuserplayers", "", self<VHPlayers>(),
                       [](VHPlayers& s, const APIPackage& p) {
                           s.answerWait_.reset();
                           s.listArrived_ = true;
                           s.playersArrived(p);
                       });
    answerWait_ = replyWait(parentVorhast->timers(), self<VHPlayers>(), &VHPlayers::answerLate);
}

// Rows are taken in order up to the first missing one or the third. With two rows, slots 0 and 1
// are filled and slot 2 shows its plus; with no rows, three pluses show.
void VHPlayers::playersArrived(const APIPackage& package) {
    int filled = 0;
    for (int i = 0; i < kSlots; ++i) {
        const APIPackage::Row* row = package.getRow(i);
        if (!row) break;
        // The nick is read from column 1 and the profession from column 7; a row too short for
        // them yields an empty text instead of a read past its end.
        auto column = [&](size_t c) { return c < row->size() ? (*row)[c] : std::string_view(); };
        fillSlot(i, withoutWrappingQuotes(column(1)), withoutWrappingQuotes(column(7)));
        ++filled;
    }
    for (int i = 0; i < kSlots; ++i) {
        if (i >= filled) slots_[i].addButton->setVisible(true);
        slots_[i].loading->setVisible(false);
    }
    retryButton_->setVisible(false);
}

// The timer is dropped so that the same failure is not told twice. The plus buttons stay hidden,
// because no list has said which slots are free.
void VHPlayers::listFailed() {
    Vorhast& app = *parentVorhast;
    answerWait_.reset();
    // An answer still on its way belongs to the attempt given up.
    app.markStale("player.getuserplayers", weak_from_this());
    app.markStale("login", weak_from_this());
    for (const Slot& s : slots_) s.loading->setVisible(false);
    retryButton_->setVisible(true);
}

// Works only while the retry button shows. The button is hidden before the requests go out, so a
// second tap during the attempt does nothing.
void VHPlayers::retryClicked() {
    if (!parentVorhast || listArrived_ || !retryButton_->visible()) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnPressed");
    retryButton_->setVisible(false);
    for (const Slot& s : slots_) s.loading->setVisible(true);
    setStatusText(app.getNlsString("SELECT_PLAYER_OR_NEWONE"));
    // The account server knows the account on the connection it logged in
    // on: a new one logs in again before it asks for the list.
    app.connectPrimary();
    // Asked ahead of the list and not waited for: refreshPlayers follows at once, and
    // reloginAnswered calls the attempt off if the login is refused.
    app.ask("login",
            GameConnection::primaryLoginParams(app.globalUser.value_or(""),
                                               app.globalPassword.value_or("")),
            self<VHPlayers>(), &VHPlayers::reloginAnswered);
    refreshPlayers();
}

// An accepted login needs nothing more, as the list request already follows it. A refusal gives
// that request up through listFailed, then puts the server's error in the status line, or clears
// the line if none was given.
void VHPlayers::reloginAnswered(const APIPackage& package) {
    if (package.rc() || listArrived_) return;
    // The list that follows is not this account's.
    listFailed();
    const auto error = package.getParam("error");
    setStatusText(error ? parentVorhast->getNlsString(*error) : "");
}

// May run again for the same slot: the nick label and the profession picture are made only when
// missing, while the two buttons are removed and placed anew, so they do not pile up under the
// same names.
void VHPlayers::fillSlot(int index, std::string nick, std::string profession) {
    Vorhast& app = *parentVorhast;
    Slot& s = slots_[index];
    std::string n = std::to_string(index + 1);
    if (!s.nick) {
        // One width in every slot: a long nick fits the middle one as well.
        s.nick = parts::label(app, *this, app.mediumCenterFormat, "",
                              {.name = "player" + n + "Label",
                               .x = s.x - 5,
                               .y = kSlotY + 56,
                               .width = kSlotW + 10,
                               .color = 0x000000});
    }
    if (!s.profession) {
        s.profession = app.getProfessionBitMap(profession);
        s.profession->setName("player" + n + "Profession");
        s.profession->setWidth(50);
        s.profession->setHeight(50);
        app.scaleObject(*s.profession);
        s.profession->setPosition(app.scaleVNumber(s.x + (kSlotW - 50) / 2),
                                  app.scaleVNumber(kSlotY + 6));
        s.profession->setTouchable(false);
        addChild(s.profession);
    }
    if (s.submit) removeChild(s.submit);
    s.submit = app.placeButton(
        *this, "blank", "pulse",
        {.name = "submitButton" + n, .x = s.x, .y = kSlotY, .width = kSlotW, .height = kSlotH});
    parts::onClick(*s.submit, self<VHPlayers>(), [index](VHPlayers& p) { p.loginClicked(index); });
    s.nick->setText(std::move(nick));
    addChild(s.nick);
    s.addButton->setVisible(false);
    if (s.remove) removeChild(s.remove);
    // Spans 100 to 130 across a slot 120 wide and starts 10 above it, so it shares a 20 x 20
    // corner with the login button, which is placed before it.
    s.remove = app.placeButton(*this, "btnCloseImgNormal", "btnCloseImgMo",
                               {.name = "deleteButton" + n,
                                .x = s.x + kSlotW - 20,
                                .y = kSlotY - 10,
                                .width = 30,
                                .height = 30});
    parts::onClick(*s.remove, self<VHPlayers>(), [index](VHPlayers& p) { p.deleteClicked(index); });
}

// A slot without a nick label holds no character and cannot log in. The nick is stored in
// globalPlayer first, because the world login request is built from it.
void VHPlayers::loginClicked(int slot) {
    if (!parentVorhast || !acceptClicks || slot < 0 || slot >= kSlots || !slots_[slot].nick) return;
    parentVorhast->globalPlayer = slots_[slot].nick->text();
    initSecondaryConnection();
}

// Locks the taps until the answer, the reply timer or a connection failure frees them. An open
// world connection is used again, and worldLoginPending_ tells the failure paths which request was
// under way.
void VHPlayers::initSecondaryConnection() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    app.playSound("btnPressed");
    acceptClicks = false;
    setStatusText(app.getNlsString("CONNECTING_WORLD_SERVER"));
    if (!app.connectedSecondary()) app.connectSecondary();
    worldLoginPending_ = true;
    // The connection builds the parameters from the nick, the account and
    // its password, without the characters that would end or split them.
    app.ask("rlogin", app.getSecondaryLoginRequest(), self<VHPlayers>(),
            [](VHPlayers& s, const APIPackage& p) {
                s.answerWait_.reset();
                s.worldLoginAnswered(p);
            });
    answerWait_ = replyWait(app.timers(), self<VHPlayers>(), &VHPlayers::answerLate);
}

// The missing list is tested first, as a tap can log in or delete only after a list has filled a
// slot. Each branch marks its request stale, so that an answer coming after the wait cannot act on
// a state already undone.
void VHPlayers::answerLate() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    answerWait_.reset();
    showConnectionError();
    if (!listArrived_) {
        listFailed();
    } else if (worldLoginPending_) {
        app.markStale("rlogin", weak_from_this());
        worldLoginPending_ = false;
        acceptClicks = true;
        // As after a refused world login: the list, a creation and a
        // deletion are the account server's.
        app.connectPrimary();
    } else if (deleting_) {
        app.markStale("player.rdeleteplayer", weak_from_this());
        deleting_ = false;
        closeDialogWait();
    }
}

void VHPlayers::worldLoginAnswered(const APIPackage& package) {
    Vorhast& app = *parentVorhast;
    acceptClicks = true;
    worldLoginPending_ = false;
    if (!package.rc()) {
        std::optional<std::string> error = package.getParam("error");
        // An empty optional never equals a text, so an answer without an error reaches the last
        // branch and clears the status line, and the first branch can dereference the error
        // without a check.
        if (error == "ERROR_SERVER_IS_IN_MAINTENANCE") {
            showDialogInfo(app.getNlsString(*error));
            setStatusText(app.getNlsString(*error));
        } else if (error == "BAN_ERROR_BAN_ACTIVE") {
            Vorhast::showBanMessage(package.getParam("msg"),
                                    package.getParam("ban_time").value_or(""), *this);
            setStatusText("");
        } else {
            setStatusText(error ? app.getNlsString(*error) : "");
        }
        // The list, a creation and a deletion are the account server's:
        // a world connection left open would take them for its own.
        app.connectPrimary();
        return;
    }
    app.globalReplies().worldLoginAccepted(package);
    app.sendRequest("player.getplayerliveevents", "hasattacks=1");
    if (!app.isCardLoadCompleted()) {
        acceptClicks = false;
        // Each tick looks at the catalogue again. While this timer exists waiting() is true, which
        // keeps the taps locked even through a connection failure.
        loaderTimer_ = std::make_unique<Timer>(app.timers(), kWaitTickMs);
        loaderTimer_->onTick([this] { loaderTimerActions(); });
        loaderTimer_->start();
        return;
    }
    app.initPinger();
    app.initializeSimpleChat();
    app.transitionTo("VHPlayers", "VHRooms");
}

void VHPlayers::loaderTimerActions() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    if (app.isCardLoadCompleted()) {
        exitLoader();
        return;
    }
    setStatusText(app.getNlsString("CONNECTING_WORLD_SERVER") + " (" +
                  std::to_string(app.lastCardProgess) + "%)");
    // Counts before comparing: from zero, ticks 1 to 50 only update the percentage and the 51st
    // opens the hub, about 51 seconds after the wait began, even if the catalogue is still
    // incomplete.
    if (++iterationsLoader > kMaxWaitTicks) exitLoader();
}

void VHPlayers::exitLoader() {
    if (!parentVorhast) return;
    Vorhast& app = *parentVorhast;
    acceptClicks = true;
    stopWaiting();
    app.initPinger();
    app.initializeSimpleChat();
    app.transitionTo("VHPlayers", "VHRooms");
}

void VHPlayers::stopWaiting() {
    // Dropped after the tick that may be running: the timer is destroyed
    // from inside its own handler, which it allows.
    loaderTimer_.reset();
}

void VHPlayers::addButtonClicked() {
    // One creation at a time: a second tap may come before the dimmer.
    if (!parentVorhast || !acceptClicks || childByName("backDisable")) return;
    Vorhast& app = *parentVorhast;
    app.playSound("popUp");
    parts::dim(app, *this, "backDisable");
    auto dialog = app.transitionTo<VHNewPlayer>(std::nullopt, "VHNewPlayer");
    if (dialog) {
        dialog->parentVHPlayers = self<VHPlayers>();
    } else {
        parts::undim(*this, "backDisable");
    }
}

// Result 1 reopens this screen, which asks for the list again, so a new character is shown as the
// server reports it; other results only lift the dimmer.
void VHPlayers::newPlayerClosed(int result) {
    if (!parentVorhast) return;
    parts::undim(*this, "backDisable");
    if (result == 1) parentVorhast->transitionTo("VHPlayers", "VHPlayers");
}

void VHPlayers::deleteClicked(int slot) {
    if (slot < 0 || slot >= kSlots || !slots_[slot].nick) return;
    deletePlayer(slots_[slot].nick->text());
}

// The first of three steps: this question, then the code typed in VHPlayersDelete, then the
// request in deletePlayerStep2. nickToDelete carries the nick through them, and answering no
// clears it.
void VHPlayers::deletePlayer(const std::string& nick) {
    if (!parentVorhast || !acceptClicks) return;
    parentVorhast->playSound("btnPressed");
    nickToDelete = nick;
    std::string question = parentVorhast->getNlsString("MSG_DELETE_PLAYER_ASK");
    parts::replaceFirst(question, "%1", nick);
    showDialogOption(question);
}

void VHPlayers::dialogOptionClosed(bool confirmed) {
    VHScreen::dialogOptionClosed(confirmed);
    if (!parentVorhast) return;
    if (!confirmed) {
        nickToDelete.reset();
        return;
    }
    Vorhast& app = *parentVorhast;
    if (app.getPreviousVHScreen("VHPlayersDelete")) return;
    if (!childByName("backDisable2")) parts::dim(app, *this, "backDisable2");
    auto dialog = app.transitionTo<VHPlayersDelete>(std::nullopt, "VHPlayersDelete");
    if (!dialog) {
        parts::undim(*this, "backDisable2");
        return;
    }
    // The nick goes in before fillInfo, which writes it into the dialog's text. The dialog reaches
    // this list only through the parent link, both to send the deletion and to have the dimmer
    // lifted.
    VHPlayersDelete::playerToDelete = nickToDelete.value_or("");
    dialog->parentVHPlayers = self<VHPlayers>();
    dialog->fillInfo();
}

// Called by the code dialog once the code matches. The nick sent is nickToDelete, not the
// argument, so nothing happens unless a question came first; deleting_ stops a second request
// while one is out.
void VHPlayers::deletePlayerStep2(const std::string& nick) {
    (void)nick;
    if (!parentVorhast || !acceptClicks || deleting_ || !nickToDelete) return;
    deleting_ = true;
    showDialogWait(parentVorhast->getNlsString("MSG_DELETEING_PLAYER"), true);
    parentVorhast->ask("player.rdeleteplayer", "nick=" + withoutRequestSeparators(*nickToDelete),
                       self<VHPlayers>(), [](VHPlayers& s, const APIPackage&) {
                           // What the answer says is not read: the screen is reopened either way,
                           // and the fresh list shows whether the character is gone.
                           s.answerWait_.reset();
                           s.deleting_ = false;
                           s.closeDialogWait();
                           if (s.parentVorhast)
                               s.parentVorhast->transitionTo("VHPlayers", "VHPlayers");
                       });
    answerWait_ = replyWait(parentVorhast->timers(), self<VHPlayers>(), &VHPlayers::answerLate);
}

void VHPlayers::playerDeleteClosed() {
    parts::undim(*this, "backDisable2");
}

void VHPlayers::showNewUserMessage() {
    if (!parentVorhast) return;
    showDialogInfo(parentVorhast->getNlsString("NEW_USER_MSG_PLAYERS"));
}

void VHPlayers::showConnectionError() {
    showDialogInfo(parentVorhast->getNlsString("MSG_CONNECTION_ERROR_LONG"));
    setStatusText(parentVorhast->getNlsString("MSG_CONNECTION_ERROR_SHORT"));
}

// Undoes what was waiting on the lost connection: a missing list turns into a retry, a deletion
// loses its wait box and a world login is given up. Clearing answerWait_ along with them keeps
// answerLate from telling the same failure again.
void VHPlayers::notifyConnectionError() {
    if (!parentVorhast) return;
    showConnectionError();
    // A catalogue wait under way goes on to the hub; a second world login
    // would start a second one.
    acceptClicks = !waiting();
    if (!listArrived_) listFailed();
    if (deleting_) {
        // Not answered on a connection that is gone: the wait box goes.
        answerWait_.reset();
        deleting_ = false;
        closeDialogWait();
    }
    if (worldLoginPending_ && !waiting()) {
        answerWait_.reset();
        worldLoginPending_ = false;
        // As after a refused login: the list, a creation and a deletion are
        // the account server's, and the login left waiting for the world
        // goes with that connection, so it never goes out beside the next
        // tap's, for a character no longer chosen.
        parentVorhast->connectPrimary();
    }
}

void VHPlayers::exitClicked() {
    if (!parentVorhast) return;
    // Stopped here as well: the switch may find no login screen to open and
    // leave this one standing.
    stopWaiting();
    acceptClicks = true;
    parentVorhast->transitionTo("VHPlayers", "VHLogin");
}

void VHPlayers::setStatusText(const std::string& text) {
    if (!parentVorhast || !statusLabel2_) return;
    statusLabel2_->setText(text);
    statusLabel2_->setBoxSize(Vorhast::originalW, statusLabel2_->textHeight());
}

// Both timers go first, as their handlers write to the labels and slots released next. Once
// statusLabel2_ is gone, setStatusText does nothing.
void VHPlayers::unLoad() {
    stopWaiting();
    answerWait_.reset();
    retryButton_.reset();
    slots_ = {};
    statusLabel2_.reset();
    VHScreen::unLoad();
}

}  // namespace vh

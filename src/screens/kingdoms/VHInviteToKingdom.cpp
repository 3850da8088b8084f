/*
 * Asks for a player's nick, sends him an invitation to the current kingdom and shows the outcome
 * in a dialog. Submitting checks the nick, hides the submit button and starts both the request and
 * a timer; whichever of answered and answerLate runs first ends the wait, and the other then finds
 * waiting_ false. A success is remembered until its dialog closes, and that closes the pop-up too.
 * Every way of closing goes through close, which tells the opening screen before the pop-up
 * unloads.
 */
#include "screens/kingdoms/VHInviteToKingdom.h"

#include "core/ReplyWait.h"
#include "core/Vorhast.h"
#include "downloaders/widgets/VHBitmap.h"
#include "platform/classic/InputField.h"
#include "platform/runtime/Timer.h"
#include "screens/common/ContentPictures.h"
#include "screens/common/FriendPicking.h"
#include "screens/common/KingdomInvitation.h"
#include "screens/common/ScreenParts.h"
#include "screens/kingdoms/KingdomForms.h"
#include "screens/kingdoms/KingdomParts.h"
#include "utils/RequestText.h"

namespace vh {

namespace {

constexpr float kBoxW = 300;
constexpr float kBoxH = 160;
constexpr size_t kMaxNick = 13;

}  // namespace

VHInviteToKingdom::~VHInviteToKingdom() = default;

// The field exists from build until unLoad; outside that span the nick reads empty and typeNick
// does nothing.
std::string VHInviteToKingdom::nickText() const {
    return nick_ ? nick_->inputText() : std::string();
}

void VHInviteToKingdom::typeNick(const std::string& nick) {
    if (nick_) nick_->setInputText(nick);
}

void VHInviteToKingdom::startAnim() {
    if (!parentVorhast) return;
    parentVorhast->playSound("popUp");
    setName("VHInviteToKingdom");
    build();
}

void VHInviteToKingdom::build() {
    Vorhast& app = *parentVorhast;
    auto me = self<VHInviteToKingdom>();
    parts::dialogFrame(app, *this,
                       {.width = kBoxW,
                        .height = kBoxH,
                        .titleKey = "INVITE",
                        .plate = {.name = "dialogHeaderMed"},
                        .closeCross = false});
    parts::label(app, *this, app.normalCenterFormat, app.getNlsString("NICK"),
                 {.name = "txtNick", .x = 0, .y = 26, .width = kBoxW, .color = 0x000000});
    nick_ = parts::inputField(
        app, *this, app.normalFormat,
        {.name = "pjName", .x = 60, .y = 54, .width = 160, .height = 28, .inset = 3});
    auto friends = parts::contentButton(
        app, *this, "ext/btn_friends.png", "ext/btn_friends_mo.png",
        {.name = "btnFriends", .x = 228, .y = 50, .width = 36, .height = 36}, loaders_);
    parts::onClick(*friends, me, [](VHInviteToKingdom& i) { i.btnFriendsClicked(); });
    auto submit = app.placeButton(
        *this, "btnSubmitImgNormal", "btnSubmitImgMo",
        {.name = "btnSubmit", .x = kBoxW / 2 + 8, .y = kBoxH - 54, .width = 45, .height = 45});
    parts::onClick(*submit, me, [](VHInviteToKingdom& i) { i.btnSubmitClicked(); });
    auto cancel = app.placeButton(
        *this, "btnCancelImgNormal", "btnCancelImgMo",
        {.name = "btnCancel", .x = kBoxW / 2 - 51, .y = kBoxH - 53, .width = 43, .height = 43});
    parts::onClick(*cancel, me, [](VHInviteToKingdom& i) { i.btnCancelClicked(); });
}

// Keeps the flag, the submit button and the timer in step: ending the wait also drops the timer,
// so it cannot report a late answer afterwards.
void VHInviteToKingdom::waiting(bool wait) {
    waiting_ = wait;
    if (auto s = childByName("btnSubmit")) s->setVisible(!wait);
    if (!wait) wait_.reset();
}

void VHInviteToKingdom::btnSubmitClicked() {
    if (!parentVorhast || isUnloaded || waiting_) return;
    Vorhast& app = *parentVorhast;
    const std::string typed = nickText();
    // Both length checks run on the nick without separators, so a text made of nothing but
    // separators counts as empty.
    const std::string nick = withoutRequestSeparators(typed);
    if (nick.empty()) return showDialogInfo(app.getNlsString("MSG_NAME_DECK_TOO_SHORT"));
    // Thirteen units still pass, fourteen are refused.
    if (kingdoms::utf16Length(nick) > kMaxNick) {
        return showDialogInfo(app.getNlsString("MSG_NAME_DECK_TOO_LONG"));
    }
    const auto request = parts::typedInvitationRequest(app.globalKingdomId.value_or(""), typed);
    if (!request) return;
    // Set before the request goes out, because answered ignores a reply that finds waiting_ false.
    waiting(true);
    app.ask(request->rule, request->params, self<VHInviteToKingdom>(),
            &VHInviteToKingdom::answered);
    wait_ = replyWait(app.timers(), self<VHInviteToKingdom>(), &VHInviteToKingdom::answerLate);
}

void VHInviteToKingdom::answered(const APIPackage& p) {
    if (!waiting_) return;
    waiting(false);
    // Stored before the dialog opens, since dialogClosed reads it to decide whether the pop-up
    // goes too.
    if (p.rc()) succes = true;
    showDialogInfo(parentVorhast->getNlsString(parts::invitationReplyKey(p)));
}

void VHInviteToKingdom::answerLate() {
    if (!waiting_ || !parentVorhast) return;
    // The player may submit again after this, which sets waiting_ once more; the flag alone could
    // then not tell the old reply from the new one.
    parentVorhast->markStale("clan.rsendinvitation", weak_from_this());
    waiting(false);
    showDialogInfo(parentVorhast->getNlsString("MSG_CONNECTION_ERROR_LONG"));
}

void VHInviteToKingdom::dialogClosed() {
    VHScreen::dialogClosed();
    // After a refusal or a timeout succes is still false, so the pop-up stays open for another
    // try.
    if (succes) close();
}

void VHInviteToKingdom::btnCancelClicked() {
    if (!parentVorhast || isUnloaded) return;
    parentVorhast->playSound("btnLPressed");
    close();
}

void VHInviteToKingdom::btnFriendsClicked() {
    if (!parentVorhast || isUnloaded) return;
    parts::borrowFriendPicker(*parentVorhast, *this, "backDisableDonate",
                              {.selection = true, .unique = true},
                              [this](const std::string& chosen) { friendsClosed(chosen); });
}

void VHInviteToKingdom::friendsClosed(const std::string& chosen) {
    if (isUnloaded) return;
    if (nick_) nick_->setInputText(chosen);
}

void VHInviteToKingdom::close() {
    if (!parentVorhast || isUnloaded) return;
    // Holds the pop-up alive to the end of the method, as telling the opener or unloading may drop
    // the last other reference.
    auto keep = self();
    kingdoms::tellClosed(parentKingdom);
    unLoad();
}

void VHInviteToKingdom::unLoad() {
    // A second call returns here; close relies on the same flag, so the opener is not told twice.
    if (isUnloaded) return;
    auto keep = self();
    wait_.reset();
    nick_.reset();
    loaders_.clear();
    if (parentVorhast) parentVorhast->unloadScreen("VHInviteToKingdom");
    removeChildren();
    VHScreen::unLoad();
}

}  // namespace vh

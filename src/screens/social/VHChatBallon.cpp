/*
 * Shows a chat button whose picture tells what waits behind it: the plain one, one for pending
 * messages or one for pending duels. Each change of mode goes through placeButton, which takes the
 * old button off before it puts the new one in. The methods here keep at most one of the two mode
 * flags set, and duels outrank messages.
 */
#include "screens/social/VHChatBallon.h"

#include "core/Vorhast.h"
#include "screens/common/ScreenParts.h"

namespace vh {

namespace {

constexpr float kW = 35;
constexpr float kH = 30;

}  // namespace

void VHChatBallon::startAnim() {
    if (!parentVorhast) return;
    setName("VHChatBallon");
    placeButton("chatBallon", "chatBallonMO");
}

void VHChatBallon::placeButton(const char* up, const char* down) {
    Vorhast& app = *parentVorhast;
    if (btnChat) removeChild(btnChat);
    btnChat = app.placeButton(*this, up, down, {.name = "btnChat", .width = kW, .height = kH});
    parts::onClick(*btnChat, self<VHChatBallon>(), [](VHChatBallon& b) {
        if (!b.parentVorhast || !b.parentVorhast->allowChatBallonClicks) return;
        b.parentVorhast->playSound("btnLPressed");
        b.parentVorhast->showChat();
    });
}

void VHChatBallon::setModePendingMsgs() {
    if (!parentVorhast || isInPendingMsgsMode || isInPendingDuelsMode) return;
    isInPendingMsgsMode = true;
    placeButton("chatBallonRed", "chatBallonMO");
}

void VHChatBallon::setModePendingDuels() {
    // Only the duel flag blocks this call, so a duel notice replaces a message notice but not the
    // other way round.
    if (!parentVorhast || isInPendingDuelsMode) return;
    isInPendingDuelsMode = true;
    isInPendingMsgsMode = false;
    placeButton("chatBallonDuel", "chatBallonDuelMO");
}

void VHChatBallon::unsetModePendingMsgs() {
    if (!parentVorhast || !(isInPendingMsgsMode || isInPendingDuelsMode)) return;
    isInPendingMsgsMode = isInPendingDuelsMode = false;
    placeButton("chatBallon", "chatBallonMO");
}

void VHChatBallon::unLoad() {
    if (isUnloaded) return;
    auto keep = self();
    if (btnChat) removeChild(btnChat);
    btnChat.reset();
    VHScreen::unLoad();
}

}  // namespace vh

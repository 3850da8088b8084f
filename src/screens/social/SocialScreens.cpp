#include "screens/social/SocialScreens.h"

#include "core/ScreenFactory.h"
#include "core/Vorhast.h"
#include "screens/social/VHChat.h"
#include "screens/social/VHChatBallon.h"
#include "screens/social/VHSimpleChat.h"

namespace vh {

namespace {

// Each opens as the client opens it: the panel shown, the compact chat
// placed and folded, the balloon over what is shown.
void showChatPanel(Vorhast& app, ScreenBase&, const std::string&) {
    app.showChat();
}

void openCompactChat(Vorhast& app, ScreenBase&, const std::string&) {
    app.initializeSimpleChat();
}

void openBalloon(Vorhast& app, ScreenBase&, const std::string&) {
    openChatBalloon(app, false);
}

}  // namespace

void addSocialScreens(ScreenFactory& factory) {
    factory.addClassic<VHChat>("VHChat", showChatPanel);
    factory.addClassic<VHSimpleChat>("VHSimpleChat", openCompactChat);
    factory.addClassic<VHChatBallon>("VHChatBallon", openBalloon);
}

}  // namespace vh

#include "screens/social/SocialScreens.h"

#include "core/NeighbourOpeners.h"
#include "core/OwnerCallback.h"
#include "core/ScreenFactory.h"
#include "core/Vorhast.h"
#include "screens/common/Openers.h"
#include "screens/social/VHChat.h"
#include "screens/social/VHChatBallon.h"
#include "screens/social/VHFriends.h"
#include "screens/social/VHManual.h"
#include "screens/social/VHMessages.h"
#include "screens/social/VHNews.h"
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

// The friends list opens over the current screens as the hub opens it.
void openFriends(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionTo(std::nullopt, "VHFriends");
}

// The mailbox opens over the current screens as the hub opens it.
void openMail(Vorhast& app, ScreenBase&, const std::string&) {
    app.transitionTo(std::nullopt, "VHMessages");
}

}  // namespace

std::shared_ptr<ScreenBase> openNews(Vorhast& app, ScreenBase& opener,
                                     std::function<void()> onClosed) {
    auto news = app.transitionTo(std::nullopt, "VHNews");
    if (auto* popUp = dynamic_cast<NewsPopUp*>(news.get())) {
        popUp->whenClosed(whileOwnerLives(opener, std::move(onClosed)));
    }
    return news;
}

void addSocialScreens(ScreenFactory& factory) {
    factory.addClassic<VHChat>("VHChat", showChatPanel);
    factory.addClassic<VHSimpleChat>("VHSimpleChat", openCompactChat);
    factory.addClassic<VHChatBallon>("VHChatBallon", openBalloon);
    factory.addClassic<VHNews>("VHNews", [](Vorhast& app, ScreenBase& host, const std::string&) {
        openNews(app, host, {});
    });
    factory.addClassic<VHManual>("VHManual", [](Vorhast& app, ScreenBase&, const std::string&) {
        openManual(app, std::nullopt);
    });
    factory.addClassic<VHFriends>("VHFriends", openFriends);
    factory.addClassic<VHMessages>("VHMessages", openMail);
}

}  // namespace vh

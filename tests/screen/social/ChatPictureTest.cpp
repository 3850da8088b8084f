#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

#include "api/APIPackage.h"
#include "client/ClientAssembly.h"
#include "core/Vorhast.h"
#include "locale/VHLocale.h"
#include "platform/classic/BitmapData.h"
#include "platform/classic/InputField.h"
#include "platform/classic/Sprite.h"
#include "screens/ScreenTable.h"
#include "screens/social/VHChat.h"
#include "screens/social/VHChatBallon.h"
#include "screens/social/VHSimpleChat.h"
#include "support/DeviceSizes.h"
#include "support/GlClientRig.h"
#include "unit/platform/render/GlTestContext.h"

namespace vh {
namespace {

constexpr const char* kDuel = "0123456789abcdef0123456789abcdef";

// The whole client with its own screens on the GL device, in the world as
// Ann, in one language.
struct ChatClient : test::GlClientRig {
    ChatClient(int w, int h, const std::string& language) : GlClientRig(w, h) {
        VorhastScreenPlatform p;
        addAllScreens(p.screens);
        p.deviceLanguage = language;
        start(std::move(p));
        app->globalPlayer = "Ann";
        app->globalLastRoom = "CRM-ZVK-VH-MAIN-2";
    }
    void feed(const std::string& text) { app->globalVHChat->dataReceived(APIPackage(text)); }
    void push(const std::string& rule, const std::string& params) {
        feed("exec," + rule + ",0,0,\"" + params + "\"");
    }
};

std::string players(int n) {
    std::string text = "col,cityroom.getcityroomplayers,0,0,0,0," + std::to_string(n) + "@@@";
    for (int i = 0; i < n; ++i) {
        const std::string nick = i == 0 ? "TRAIN7" : "Knight" + std::to_string(i);
        const std::string state = std::to_string(1 + i % 8);
        text += "0,0,0,0,0,0,\"" + nick + "\",\"x\",\"x\",\"" + std::to_string(10 + i) +
                "\",\"x\",\"" + (i % 2 ? "K1" : "") + "\",\"" + state + "\"@@@";
    }
    return text;
}

// No two bubbles overlap, and no row's text is wider than its row.
void expectNothingOverlaps(const VHChat& chat) {
    for (size_t i = 0; i + 1 < chat.msgs.size(); ++i) {
        const auto& a = chat.msgs[i];
        const auto& b = chat.msgs[i + 1];
        if (!a.box->visible() || !b.box->visible()) continue;
        EXPECT_LE(a.box->y() + a.text->height(), b.box->y()) << a.text->text();
    }
    for (const auto& row : chat.playerCodes) {
        EXPECT_LE(row->textWidth(), row->width() + 1) << row->text();
    }
}

// The chat panel with a bubble of every kind and a page of the list with
// its states and emblems, the compact chat unfolded and the balloon in its
// looks, at a phone and a desktop size in both languages.
TEST(ChatPicture, SavesThePanelTheCompactChatAndTheBalloon) {
    test::forEachPicture(
        [](const test::PictureDevice& d, const char* language, const std::string& suffix) {
            ChatClient client(d.w, d.h, language);
            ASSERT_TRUE(client.gl.ok()) << SDL_GetError();
            EXPECT_EQ(VHLocale::currentLanguage, language);
            auto& app = *client.app;
            app.initializeSimpleChat();
            auto balloon = std::dynamic_pointer_cast<VHChatBallon>(openChatBalloon(app, true));
            ASSERT_TRUE(balloon);
            balloon->setPosition(app.stageW - balloon->width() - 4, 4);
            app.showChat();
            auto chat = std::dynamic_pointer_cast<VHChat>(app.globalVHChat);
            ASSERT_TRUE(chat);
            client.feed(players(14));
            chat->renderPlayers();
            // The kingdoms' emblems as the emblem host would give them.
            const uint32_t colours[] = {0xFFB0302A, 0xFF2A6FB0, 0xFF3C9A3C};
            for (int i = 1; i < 14; i += 2) {
                chat->imageLoaded(std::make_shared<BitmapData>(20, 20, colours[i % 3]),
                                  "Knight" + std::to_string(i));
            }
            client.push("cityroom.playersaid", "nick=ADMIN&text=The arena opens at dawn.&");
            client.push("cityroom.playersaid", "nick=Bob&text=<b>Anyone</b> for a duel tonight?&");
            client.push("cityroom.playersaid", "nick=Ann&text=Count me in, after supper.&");
            client.push("cityroom.playerwhispered", "nick=Cy&text=Bring the fire deck.&");
            client.push("cityroom.clanplayersaid", "nick=Dana&text=Kingdom meets at the tower.&");
            client.push("cityroom.challengereceived",
                        std::string("nick=Bob&level=12&duelid=") + kDuel + "&");
            chat->input->setInputText("/Bob see you there");
            client.loop.run(4);
            expectNothingOverlaps(*chat);
            client.draw("chat_room" + suffix);

            client.push("cityroom.playersaid", "nick=Eve&text=hello&");
            chat->switchToChannelsMode();
            client.loop.run(2);
            client.draw("chat_rooms" + suffix);

            app.hiddeChat();
            if (auto compact = app.getSimpleChat()) {
                compact->addText("ADMIN", app.getNlsString("CHAT_WELCOME1"), 0);
                compact->addText("Bob", "Anyone for a duel tonight?", 0xFFFFFF);
                compact->addText(app.getNlsString("WHISPER_TEXT") + "Cy", "Bring the fire deck.",
                                 0xE590E6);
            }
            balloon->setModePendingDuels();
            client.loop.run(4);
            client.draw("chat_compact_balloon" + suffix);
        });
}

}  // namespace
}  // namespace vh

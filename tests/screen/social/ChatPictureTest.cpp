/*
 * Renders the chat screens of a whole client and saves three pictures for each device size and
 * language. Text frames shaped like server messages are fed to the chat panel, and the resulting
 * rows and bubbles are checked for layout before the first picture is drawn. All three pictures
 * come from one client, so the order of steps matters: the second needs the panel switched to
 * channels mode, and the third needs the panel hidden and the compact chat filled.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <iterator>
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
#include "support/MediaClientRig.h"
#include "unit/platform/render/GlTestContext.h"

namespace vh {
namespace {

constexpr const char* kDuel = "0123456789abcdef0123456789abcdef";

// The whole client with its own screens on the GL device, in the world as
// Ann, in one language.
struct ChatClient : test::MediaClientRig {
    // The platform is moved into startMedia, so its screens and language must be filled in before
    // that call. The player's name and last room are set through app afterwards.
    ChatClient(int w, int h, const std::string& language) : MediaClientRig(w, h, "chatpicture") {
        VorhastScreenPlatform p;
        addAllScreens(p.screens);
        p.deviceLanguage = language;
        startMedia(std::move(p));
        app->globalPlayer = "Ann";
        app->player().apply([&](PlayerRecord& r) { r.globalLastRoom = "CRM-ZVK-VH-MAIN-2"; });
    }
    // Needs globalVHChat to be set; the test below confirms it after showChat and before the first
    // feed.
    void feed(const std::string& text) { app->globalVHChat->dataReceived(APIPackage(text)); }
    // The parameters go unescaped between the quotes: rule cityroom.playersaid with
    // nick=Eve&text=hello& becomes exec,cityroom.playersaid,0,0,"nick=Eve&text=hello&".
    void push(const std::string& rule, const std::string& params) {
        feed("exec," + rule + ",0,0,\"" + params + "\"");
    }
};

// The kingdoms whose emblems the stand-in's content host serves.
constexpr const char* kKingdoms[] = {"K1", "K2", "K3", "K4", "K7", "K9"};
// Must end in a slash, because the kingdom code is appended to it directly.
constexpr const char* kEmblems = "http://emblems.test/clanlogos/";

// The emblems as the content host serves them, drawn at build time.
void serveEmblems(HeadlessHttpClient& http) {
    for (const char* kingdom : kKingdoms) {
        http.setFile(std::string(kEmblems) + kingdom,
                     std::string(VH_CONTENT_DIR) + "/clanlogos/" + kingdom);
    }
}

// Builds the room's player list as one reply: a header carrying the count, then n records, each
// closed by @@@. The count in the header and the number of records must agree.
std::string players(int n) {
    std::string text = "col,cityroom.getcityroomplayers,0,0,0,0," + std::to_string(n) + "@@@";
    for (int i = 0; i < n; ++i) {
        const std::string nick = i == 0 ? "TRAIN7" : "Knight" + std::to_string(i);
        // States cycle through 1 to 8, so player 7 has state 8 and player 8 is back at 1.
        const std::string state = std::to_string(1 + i % 8);
        // Even players have no kingdom and odd ones walk the table: player 1 gets K1, player 11
        // gets K9, and player 13 wraps round to K1 (6 % 6 = 0).
        const std::string kingdom = i % 2 ? kKingdoms[(i / 2) % std::size(kKingdoms)] : "";
        text += "0,0,0,0,0,0,\"" + nick + "\",\"x\",\"x\",\"" + std::to_string(10 + i) +
                "\",\"x\",\"" + kingdom + "\",\"" + state + "\"@@@";
    }
    return text;
}

// No two bubbles overlap, and no row's text is wider than its row.
void expectNothingOverlaps(const VHChat& chat) {
    // Written as i + 1 < size so that an empty list does not wrap the unsigned subtraction.
    for (size_t i = 0; i + 1 < chat.msgs.size(); ++i) {
        const auto& a = chat.msgs[i];
        const auto& b = chat.msgs[i + 1];
        // A pair counts only when both bubbles are visible, so one hidden bubble excuses both of
        // its neighbours.
        if (!a.box->visible() || !b.box->visible()) continue;
        EXPECT_LE(a.box->y() + a.text->height(), b.box->y()) << a.text->text();
    }
    // One unit of slack is allowed between the measured text and the row's width.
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
            // A failed ASSERT returns from this lambda only, not from the test body around it.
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
            // The kingdoms' emblems come from the emblem host as the rows ask.
            serveEmblems(*client.http);
            app.baseURLKingdomLogos = kEmblems;
            client.feed(players(14));
            chat->renderPlayers();
            client.settle();
            // Every row must hold a player, so the list above needs at least kRows entries. An
            // emblem is expected exactly where the player has a kingdom, which covers both the
            // rows with and without one.
            for (size_t row = 0; row < VHChat::kRows; ++row) {
                const auto* player = chat->model.list.atRow(row);
                ASSERT_TRUE(player);
                EXPECT_EQ(chat->playerClanLogos[row] != nullptr, !player->clanId.empty())
                    << player->code;
            }
            client.push("cityroom.playersaid", "nick=ADMIN&text=The arena opens at dawn.&");
            client.push("cityroom.playersaid", "nick=Bob&text=<b>Anyone</b> for a duel tonight?&");
            // Ann is the client's own player, so this is the bubble for one's own line.
            client.push("cityroom.playersaid", "nick=Ann&text=Count me in, after supper.&");
            client.push("cityroom.playerwhispered", "nick=Cy&text=Bring the fire deck.&");
            client.push("cityroom.clanplayersaid", "nick=Dana&text=Kingdom meets at the tower.&");
            client.push("cityroom.challengereceived",
                        std::string("nick=Bob&level=12&duelid=") + kDuel + "&");
            chat->input->setInputText("/Bob see you there");
            client.settle();
            expectNothingOverlaps(*chat);
            client.draw("chat_room" + suffix);

            client.push("cityroom.playersaid", "nick=Eve&text=hello&");
            chat->switchToChannelsMode();
            client.settle();
            client.draw("chat_rooms" + suffix);

            app.hiddeChat();
            if (auto compact = app.getSimpleChat()) {
                compact->addText("ADMIN", app.getNlsString("CHAT_WELCOME1"), 0);
                compact->addText("Bob", "Anyone for a duel tonight?", 0xFFFFFF);
                compact->addText(app.getNlsString("WHISPER_TEXT") + "Cy", "Bring the fire deck.",
                                 0xE590E6);
            }
            balloon->setModePendingDuels();
            client.settle();
            client.draw("chat_compact_balloon" + suffix);
        });
}

}  // namespace
}  // namespace vh

/*
 * Draws the player list, the creation dialog, the deletion dialog and the options through the GL
 * device for every pairing of device and language, and checks one pixel of each for parchment
 * colour. Each picture gets a newly built client, so no screen, preference or connection carries
 * over from the picture before. The client's constructor goes as far as the arrival of the session
 * id. The test then opens a screen, draws it, and turns a fraction of a named part's bounds into
 * the stage point to sample.
 */
#include <gtest/gtest.h>

#include "client/ClientAssembly.h"
#include "core/Vorhast.h"
#include "core/kit/ClassicScreenKit.h"
#include "platform/classic/ClassicLayer.h"
#include "platform/classic/InputField.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/HeadlessTcp.h"
#include "platform/render/GlDevice.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Sleeper.h"
#include "screens/ScreenTable.h"
#include "screens/characters/VHPlayers.h"
#include "screens/characters/VHPlayersDelete.h"
#include "screens/hub/VHRooms.h"
#include "support/DeviceSizes.h"
#include "support/GlClientRig.h"
#include "unit/platform/render/GlTestContext.h"

namespace vh {
namespace {

using Device = test::PictureDevice;
// The last value is the phone flag: the constructor turns it into the Android build flag, and its
// absence into isFash.
constexpr Device kDevices[] = {{"phone", 960, 540, true}, {"desktop", 1024, 768, false}};
constexpr const auto& kLanguages = test::kPictureLanguages;

// The whole client with every registered screen on the GL device, in one
// language at one size, with an account connection whose session has come.
struct GlClient : test::GlClientRig {
    // The order matters: the screens are registered before the platform is moved into start, and
    // the server address is set before connecting. The step between connecting and pushing lets
    // the connection come up before data is put on it; the last step lets the client read the
    // session id.
    GlClient(const Device& d, const char* language) : GlClientRig(d.w, d.h) {
        VorhastScreenPlatform p;
        p.flags.isFash = !d.phone;
        p.flags.isAndroid = d.phone;
        p.deviceLanguage = language;
        addAllScreens(p.screens);
        start(std::move(p));
        app->serverIP = "account.test";
        app->serverPort = 7001;
        app->connectPrimary();
        loop.step();
        tcp->last()->pushData("ACC@#@");
        loop.step();
    }
    // Adds the closing "@#@" itself, so callers pass the bare message. The second step gives
    // whatever the message set off in the first a frame to run.
    void serverSends(const std::string& text) {
        tcp->last()->pushData(text + "@#@");
        loop.step();
        loop.step();
    }
    // Steps once so that changes made since the last frame are in the picture. The base's draw is
    // named in full because this one hides it, and a plain call would recurse.
    std::vector<uint8_t> draw(const std::string& file) {
        loop.step();
        return GlClientRig::draw(file);
    }
    // Whether the pixel at that stage point is parchment.
    static ::testing::AssertionResult parchment(const std::vector<uint8_t>& rgba, int w, Point p) {
        // Four bytes a pixel, rows w pixels wide, fractions cut off: in a picture 960 wide the
        // point 96, 270 starts at byte (270 * 960 + 96) * 4 = 1037184. The point must lie inside
        // the picture.
        const uint8_t* px = &rgba[(static_cast<size_t>(p.y) * w + static_cast<size_t>(p.x)) * 4];
        if (px[0] > 200 && px[1] > 180 && px[2] > 130) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "at " << p.x << "," << p.y << ": " << int(px[0])
                                             << " " << int(px[1]) << " " << int(px[2]);
    }
    std::shared_ptr<VHPlayers> openList() {
        auto list = std::dynamic_pointer_cast<VHPlayers>(app->transitionTo("VHLogin", "VHPlayers"));
        // The 2 in the heading is the number of rows, which "@@@" sets apart. In a row the eighth
        // value is the nick and the fourteenth the profession.
        serverSends(
            "col,player.getuserplayers,0,0,0,0,2@@@0,0,0,0,0,0,\"1\",\"Mirabel\",\"a\",\"b\",\"c\","
            "\"d\",\"e\",\"PRF-WIZARD\"@@@0,0,0,0,0,0,\"2\",\"Tordek\",\"a\",\"b\",\"c\",\"d\","
            "\"e\",\"PRF-WARLORD\"@@@");
        return list;
    }
    // A point of a screen's part on the stage, by fractions of its size.
    Point pointOf(std::string_view screen, std::string_view part, float fx, float fy) const {
        // A part at x 100 and 400 wide gives x 140 for fx 0.1. If the screen or the part is absent
        // the answer is the corner 0, 0, and the colour check then looks there.
        auto s = app->getPreviousVHScreen(screen);
        auto o = s ? s->childByName(part) : nullptr;
        if (!o) return {0, 0};
        Rect b = o->bounds();
        return {b.x + b.width * fx, b.y + b.height * fy};
    }
};

// Each screen in both languages at a phone's and a desktop's size, saved to
// be looked at; the dialogs' faces are parchment where they stand.
TEST(CharactersPicture, EachScreenInBothLanguagesAtPhoneAndDesktopSizes) {
    for (const auto& d : kDevices) {
        for (const char* language : kLanguages) {
            const std::string suffix = std::string("_") + d.name + "_" + language + ".png";
            SCOPED_TRACE(suffix);
            {
                // The braces end each client before the next is built, so two of them never hold
                // the GL device at once.
                GlClient c(d, language);
                ASSERT_TRUE(c.gl.ok()) << SDL_GetError();
                c.openList();
                c.app->handleCardProgress(40, 100);
                auto rgba = c.draw("players" + suffix);
                EXPECT_TRUE(
                    GlClient::parchment(rgba, c.w, c.pointOf("VHPlayers", "back3", 0.1f, 0.5f)));
            }
            {
                GlClient c(d, language);
                auto list = c.openList();
                list->addButtonClicked();
                // The name is put straight into the field. If the dialog has no such field, the
                // picture is still drawn, without a name.
                if (auto name = std::dynamic_pointer_cast<InputField>(
                        c.app->getPreviousVHScreen("VHNewPlayer")->childByName("pjName"))) {
                    name->setInputText("Ysolde");
                }
                auto rgba = c.draw("creation" + suffix);
                EXPECT_TRUE(GlClient::parchment(
                    rgba, c.w, c.pointOf("VHNewPlayer", "background", 0.06f, 0.5f)));
            }
            {
                GlClient c(d, language);
                SeededRandom r(3);
                // A fixed seed shows the same code in every run. The source is a static pointer to
                // a local, so it must be set before the dialog opens and draws, and reset before
                // the local goes out of scope.
                VHPlayersDelete::codeRandom = &r;
                auto list = c.openList();
                // Stands in for the tap on the delete button and the yes to its question, so the
                // deletion dialog opens without the question box.
                list->nickToDelete = "Tordek";
                list->dialogOptionClosed(true);
                VHPlayersDelete::codeRandom = nullptr;
                auto rgba = c.draw("deletion" + suffix);
                EXPECT_TRUE(GlClient::parchment(
                    rgba, c.w, c.pointOf("VHPlayersDelete", "background", 0.06f, 0.5f)));
            }
            {
                GlClient c(d, language);
                // The hub is entered straight from the login screen with no world login, so the
                // player's name is filled in by hand.
                c.app->globalPlayer = "Mirabel";
                auto hub =
                    std::dynamic_pointer_cast<VHRooms>(c.app->transitionTo("VHLogin", "VHRooms"));
                ASSERT_TRUE(hub);
                hub->btnPreferencesClicked();
                auto rgba = c.draw("options" + suffix);
                EXPECT_TRUE(GlClient::parchment(rgba, c.w,
                                                c.pointOf("VHConfig", "background", 0.06f, 0.5f)));
            }
        }
    }
}

}  // namespace
}  // namespace vh

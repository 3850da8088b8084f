#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "client/ClientAssembly.h"
#include "core/Vorhast.h"
#include "core/kit/ClassicScreenKit.h"
#include "locale/VHLocale.h"
#include "platform/classic/ClassicLayer.h"
#include "platform/classic/ClassicPresenter.h"
#include "platform/classic/InputField.h"
#include "platform/input/PointerRouter.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/HeadlessTcp.h"
#include "platform/render/GlDevice.h"
#include "platform/render/GlRenderer.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/Sleeper.h"
#include "screens/ScreenTable.h"
#include "screens/account/VHLogin.h"
#include "support/GlClientRig.h"
#include "unit/platform/render/GlTestContext.h"

namespace vh {
namespace {

constexpr const char* kMapURL = "http://web.test/servermap2.txt";
constexpr const char* kMap = "@@content.host,acct.host,7001,843,world.host,7002,844@@\n";

// The whole client with its own screens on the GL device, in a window of
// one size and a device of one language, with the account server on the
// headless socket.
struct AccountClient : test::GlClientRig {
    AccountClient(int w, int h, const std::string& language) : GlClientRig(w, h) {
        VorhastScreenPlatform p;
        addAllScreens(p.screens);
        p.deviceLanguage = language;
        p.serverMapURL = kMapURL;
        http->setBody(kMapURL, kMap);
        start(std::move(p));
        router.setClassicStage(classic.stage());
        login = std::dynamic_pointer_cast<VHLogin>(app->getPreviousVHScreen("VHLogin"));
        // Past the opening pause and the fade.
        loop.run(40);
    }
    // A control of the screen or dialog of that name.
    std::shared_ptr<DisplayObject> find(const char* screen, const char* name) const {
        auto s = app->getPreviousVHScreen(screen);
        return s ? s->childByName(name) : nullptr;
    }
    void tap(const char* screen, const char* name) {
        auto target = find(screen, name);
        ASSERT_TRUE(target) << screen << " " << name;
        Rect r = target->bounds();
        Point at{r.x + r.width / 2, r.y + r.height / 2};
        router.handle({PointerInput::Kind::Down, 0, at});
        router.handle({PointerInput::Kind::Up, 0, at});
        loop.run(3);
    }
    // The account server answers the last request, a new connection first
    // with its session id.
    void answer(const std::string& rule, const std::string& params) {
        loop.run(3);
        auto conn = tcp->last();
        ASSERT_TRUE(conn);
        const std::string session = conn == answered ? "" : "SID@#@";
        answered = conn;
        conn->pushData(session + "rc," + rule + ",x,y,\"" + params + "\"@#@");
        loop.run(3);
    }
    void fillField(const char* screen, const char* name, const std::string& text) {
        auto field = std::dynamic_pointer_cast<InputField>(find(screen, name));
        ASSERT_TRUE(field) << name;
        field->setInputText(text);
    }
    // The frame as drawn now, saved under that file name when the test has
    // an output folder.
    void save(const std::string& file) { draw(file); }

    PointerRouter router;
    std::shared_ptr<VHLogin> login;
    std::shared_ptr<HeadlessTcpConnection> answered;
};

// The login screen, the registration dialog and both recovery dialogs as a
// player reaches them, at a phone and a desktop size in both languages,
// saved to be looked at. Every text the screens show comes from the table.
TEST(AccountPicture, SavesTheLoginAndItsDialogs) {
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{960, 540}, {1920, 1080}};
    for (const auto& size : sizes) {
        for (const char* language : {"en", "es"}) {
            const std::string tag =
                std::to_string(size.w) + "x" + std::to_string(size.h) + "_" + language;
            SCOPED_TRACE(tag);
            AccountClient client(size.w, size.h, language);
            ASSERT_TRUE(client.gl.ok()) << SDL_GetError();
            ASSERT_TRUE(client.login);
            EXPECT_EQ(VHLocale::currentLanguage, language);
            client.login->userName->setInputText("ana.lopez@mail.test");
            client.login->passWord->setInputText("secret");
            client.save("login_" + tag + ".png");

            client.login->loginClicked();
            client.answer("login", "rc=false&error=ERROR_USER_DOESNOT_EXISTS&");
            ASSERT_TRUE(client.app->getPreviousVHScreen("VHNewUser"));
            client.save("newuser_" + tag + ".png");
            client.tap("VHNewUser", "btnCancel");
            ASSERT_FALSE(client.app->getPreviousVHScreen("VHNewUser"));

            client.tap("VHLogin", "forgotButton");
            ASSERT_TRUE(client.app->getPreviousVHScreen("VHLossPasswordAdv"));
            client.save("lostpassword_" + tag + ".png");
            client.tap("VHLossPasswordAdv", "btnSubmit");
            client.answer("user.generateresetcode", "rc=true&");
            client.tap("VHDialogInfo", "box");
            ASSERT_TRUE(client.app->getPreviousVHScreen("VHLossPasswordCodeAdv"));
            client.fillField("VHLossPasswordCodeAdv", "pjPass", "123456");
            client.fillField("VHLossPasswordCodeAdv", "newPass1", "fresh");
            client.save("resetcode_" + tag + ".png");
        }
    }
}

// The version in the corner is read on the bare sky: nothing of the picture
// behind it (a star) passes for a mark of its text, at every size.
TEST(AccountPicture, TheVersionStandsOnBareSky) {
    for (const auto& [w, h] : {std::pair{960, 540}, std::pair{1920, 1080}, std::pair{1024, 768}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        SCOPED_TRACE(size);
        AccountClient client(w, h, "en");
        ASSERT_TRUE(client.gl.ok()) << SDL_GetError();
        auto version = client.find("VHLogin", "versionInfoLabel");
        ASSERT_TRUE(version);
        const Rect r = version->bounds();
        version->setVisible(false);
        const std::vector<uint8_t> rgba = client.draw("login_without_version_" + size + ".png");
        int brightest = 0;
        for (int y = std::max(0, static_cast<int>(r.y));
             y < std::min(h, static_cast<int>(r.y + r.height)); ++y) {
            for (int x = std::max(0, static_cast<int>(r.x));
                 x < std::min(w, static_cast<int>(r.x + r.width)); ++x) {
                const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                brightest = std::max({brightest, int{p[0]}, int{p[1]}, int{p[2]}});
            }
        }
        EXPECT_LT(brightest, 80) << "something light lies behind the version";
    }
}

}  // namespace
}  // namespace vh

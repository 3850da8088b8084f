/*
 * Checks address filtering and language lookup on a headless system, focus, quit and size handling
 * on an SDL window, and the landscape lock through SDL's orientation hint. The fixture gives each
 * of its tests a new hidden window and hands it to the system object. Events are built by hand and
 * passed straight to handleEvent(), so no event loop runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system/HeadlessSystem.h"
#include "platform/system/SdlOrientation.h"
#include "platform/system/SdlSystem.h"

namespace vh {
namespace {

TEST(SystemServices, OnlyWebAddressesGoToTheBrowser) {
    struct Case {
        std::string url;
        bool browsable;
    };
    const std::vector<Case> cases = {
        {"https://www.vorhast.example/forum", true},
        {"HTTP://vorhast.example/manual_es.html?x=1", true},
        {"http://", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@vorhast.example", false},
        {"vorhast.example", false},
        {"https://vorhast.example/a b", false},
        {"https://vorhast.example/\n--help", false},
        {"", false},
    };
    HeadlessSystem system;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.url);
        EXPECT_EQ(SystemServices::isBrowsableAddress(test.url), test.browsable);
        EXPECT_EQ(system.openUrl(test.url), test.browsable);
    }
    // Just the two browsable addresses were recorded; the nine refused ones left no entry.
    EXPECT_EQ(system.openedUrls().size(), 2u);
}

TEST(SystemServices, DeviceLanguageIsTheFirstLocalesLanguageCode) {
    struct Case {
        std::vector<std::string> locales;
        std::string language;
    };
    // The part before the underscore or hyphen counts, in lower case, so "EN_us" gives "en". No
    // locale, or an empty first one, gives an empty language.
    const std::vector<Case> cases = {
        {{"es_ES", "en"}, "es"}, {{"EN_us"}, "en"}, {{"pt-BR"}, "pt"}, {{}, ""}, {{""}, ""},
    };
    HeadlessSystem system;
    for (const auto& test : cases) {
        system.setPreferredLocales(test.locales);
        EXPECT_EQ(system.deviceLanguage(), test.language);
    }
}

// Runs on SDL's offscreen video driver with LANGUAGE set by the test's
// environment.
class SdlSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
        window_ = SDL_CreateWindow("test", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                   SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        system_.setWindow(window_);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even after SetUp skipped or failed, so there may be no window
        // yet.
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    SDL_Event windowEvent(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = id;
        return event;
    }

    SDL_Window* window_ = nullptr;
    SdlSystem system_;
};

TEST_F(SdlSystemTest, FocusChangesActivateAndDeactivateOncePerChange) {
    std::vector<std::string> log;
    system_.setHandlers({[&] { log.push_back("activate"); }, [&] { log.push_back("deactivate"); }});
    SDL_Event background{};
    background.type = SDL_APP_WILLENTERBACKGROUND;
    system_.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // The focus loss has already made the system inactive, so going to the background must not
    // call the handler again; the log holds a single "deactivate".
    system_.handleEvent(background);
    EXPECT_FALSE(system_.active());
    system_.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // A window move is an event the system does not handle, which it reports with false.
    EXPECT_FALSE(system_.handleEvent(windowEvent(SDL_WINDOWEVENT_MOVED)));
    system_.clearHandlers();
    // With the handlers cleared, this second focus loss adds nothing to the log.
    system_.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate"}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(system_.quitRequested());
    system_.handleEvent(quit);
    EXPECT_TRUE(system_.quitRequested());
}

TEST_F(SdlSystemTest, ReadsTheLanguageAndSizesTheWindow) {
    EXPECT_EQ(system_.deviceLanguage(), "es");
    EXPECT_EQ(system_.windowSize(), (SystemServices::Size{640, 480}));
    ASSERT_TRUE(system_.setWindowSize({800, 600}));
    EXPECT_EQ(system_.windowSize(), (SystemServices::Size{800, 600}));
    // A zero width is refused even though the height is valid.
    EXPECT_FALSE(system_.setWindowSize({0, 600}));
    EXPECT_GT(system_.screenSize().width, 0);
}

TEST(SdlOrientation, LandscapeLockAllowsBothLandscapesAndNoPortrait) {
    // SDL hints are shared by the whole process. Resetting before and after keeps an earlier value
    // from passing the checks and this one from reaching other tests.
    SDL_ResetHint(SDL_HINT_ORIENTATIONS);
    SdlOrientation orientation;
    ASSERT_TRUE(orientation.lockLandscape());
    const char* hint = SDL_GetHint(SDL_HINT_ORIENTATIONS);
    ASSERT_NE(hint, nullptr);
    const std::string allowed = hint;
    EXPECT_NE(allowed.find("LandscapeRight"), std::string::npos);
    EXPECT_NE(allowed.find("LandscapeLeft"), std::string::npos);
    EXPECT_EQ(allowed.find("Portrait"), std::string::npos);
    SDL_ResetHint(SDL_HINT_ORIENTATIONS);
}

}  // namespace
}  // namespace vh

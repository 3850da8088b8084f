/*
 * Starts whole clients on the fixture's stage, clock, http and preference store and checks what
 * start-up leaves behind: splash layout, text table, preferences, quality, and what the build
 * flags change. A test sets the inputs first, then calls startClient, then runs frames. Calling
 * startClient again replaces the client, but the stored preferences and the http object carry
 * over, so loops reset them or count from a saved size. The sixth frame makes the GPU layer and
 * the seventh brings its context and the login screen, hence the runs of 5, 6 or 7 frames.
 */
#include "CoreScreenFixture.h"
#include "core/GpuStarter.h"
#include "locale/VHLocale.h"
#include "platform/gpu/GpuLayer.h"
#include "utils/gpufonts/GpuHelper.h"

#include <stdexcept>

namespace vh::test {
namespace {

using ::testing::ElementsAre;

// These flags equal the defaults of BuildSettings, which ThisBuildIsThePhoneBuild checks. Setting
// them here keeps the tests that ask for a phone independent of those defaults.
BuildSettings phoneBuild() {
    BuildSettings f;
    f.isFash = false;
    f.isAndroid = true;
    return f;
}

// Both flags have to be set, because isAndroid is true by default; setting isFash alone would
// describe a build that is both at once.
BuildSettings desktopBuild() {
    BuildSettings f;
    f.isFash = true;
    f.isAndroid = false;
    return f;
}

class Startup : public ScreenFixture {
  protected:
    // The recording login screen has to be registered before a client reaches its first context,
    // since that is when VHLogin is opened.
    void SetUp() override { addRecording("VHLogin"); }
    std::vector<std::string> appChildren() const {
        std::vector<std::string> n;
        for (const auto& c : app->children()) n.push_back(c->name());
        return n;
    }
    // Counts whole entries that equal the given text, from the last time seamLog was cleared; a
    // test that loops clears it before the start it wants to measure.
    size_t seamCount(const std::string& what) const {
        return static_cast<size_t>(std::count(seamLog->begin(), seamLog->end(), what));
    }
};

TEST_F(Startup, SplashIsLaidOutOnTheUsableArea) {
    startClient(1000, 500);
    // On 1000 x 500 the usable area is 800 wide with 100 at either side, so the ratio is 800 / 500
    // = 1.6. The logo then starts at 400 - 252 + 100 = 248, and the clock's centre lies at 250 +
    // 48 = 298.
    double s = app->rescaleRatio;
    EXPECT_THAT(appChildren(),
                ElementsAre("", "backLineIns", "logoIns", "clockImg", "statusLabel"));
    auto back = app->childByName("backLineIns");
    EXPECT_NEAR(back->width(), 800, 1e-3);
    EXPECT_EQ(back->x(), 100) << "on the usable area, between the margins";
    EXPECT_NEAR(back->y(), -(back->height() - 500) / 2, 1e-3);
    auto logo = app->childByName("logoIns");
    EXPECT_NEAR(logo->x(), 400 - 315 * s / 2 + 100, 1e-3);
    EXPECT_EQ(logo->y(), 0);
    auto clockImg = app->childByName("clockImg");
    EXPECT_NEAR(clockImg->x() + clockImg->width() / 2, 500, 1e-3);
    EXPECT_NEAR(clockImg->y() + clockImg->height() / 2, 250 + 30 * s, 1e-3);
    EXPECT_FALSE(app->childByName("statusLabel")->visible());
    EXPECT_EQ(app->classicScreens().x(), 100) << "screens start at the left margin";
}

TEST_F(Startup, AClientWithoutAKitIsRefusedBeforeItShowsAnything) {
    kit = nullptr;
    EXPECT_THROW(startClient(1000, 500), std::invalid_argument);
    // The refusal leaves startClient as an exception before app holds a client and before the
    // stage gets a child, so nothing half-built has to be cleaned up.
    EXPECT_FALSE(app);
    EXPECT_EQ(stage->numChildren(), 0);
}

TEST_F(Startup, TheTextTableStartsFromTheDeviceLanguageAndLoadsTheRestAtTheFirstContext) {
    deviceLanguage = "es";
    startClient(1000, 500);
    EXPECT_EQ(VHLocale::currentLanguage, "es");
    EXPECT_NE(app->getNlsString(VHLocale::startupMessageKey), VHLocale::startupMessageKey);
    // getNlsString gives back the key itself when the table has no entry, so equality with the key
    // means "not loaded yet" and inequality means a text was found.
    EXPECT_EQ(app->getNlsString("UNKNOW_MSG"), "UNKNOW_MSG") << "only the start-up message yet";
    reachFirstContext();
    EXPECT_NE(app->getNlsString("UNKNOW_MSG"), "UNKNOW_MSG");

    // A fresh client starts the table afresh, whatever the last one chose.
    deviceLanguage = "";
    // An empty device language falls back to "en". The lookup after it shows that the entries
    // loaded by the Spanish client are gone again.
    startClient(1000, 500);
    EXPECT_EQ(VHLocale::currentLanguage, "en");
    EXPECT_EQ(app->getNlsString("UNKNOW_MSG"), "UNKNOW_MSG");
}

TEST_F(Startup, GpuLayerOnTheSixthFrameThenLoginWhenTheContextExists) {
    startClient(1000, 500);
    // Five frames and then one more pin the layer to exactly the sixth frame; running six at once
    // would also pass if it came too early.
    runFrames(5);
    EXPECT_EQ(app->gpuLayersMade, 0);
    runFrames(1);
    ASSERT_EQ(app->gpuLayersMade, 1);
    EXPECT_TRUE(app->isGpuContextLoading);
    EXPECT_EQ(app->gpuLayer()->viewport().x, 100);
    EXPECT_EQ(app->gpuLayer()->viewport().width, 800);
    EXPECT_EQ(app->gpuLayer()->viewport().height, 500);
    EXPECT_TRUE(app->childByName("logoIns")) << "the splash stays until the context";
    runFrames(1);
    EXPECT_FALSE(app->isGpuContextLoading);
    EXPECT_THAT(appChildren(), ElementsAre(""));
    EXPECT_THAT(classicNames(), ElementsAre("VHLogin"));
    ASSERT_TRUE(app->gpuRoot());
    EXPECT_EQ(app->gpuRoot()->name(), "GpuStart");
    EXPECT_EQ(app->gpuRoot()->parentVorhast, app.get());
    // The first context of a client does not reset the fonts; the reset belongs to later contexts,
    // as the switcher tests count.
    EXPECT_EQ(seamCount("resetFonts"), 0u);
    EXPECT_EQ(app->littleCenterFormat.size, 12);
    EXPECT_EQ(app->normalFormatCenterUnder.underline, true);
    EXPECT_EQ(app->veryBigCenterFormat.font, "Alger");
    EXPECT_FALSE(app->veryBigCenterFormat.color) << "the field's colour applies";
}

TEST_F(Startup, WithoutAGpuContextTheSplashStays) {
    gpu->broken = true;
    startClient(1024, 768);
    // Thirty frames is far past the seventh, on which a working context would have replaced the
    // splash with the login screen.
    runFrames(30);
    EXPECT_TRUE(app->childByName("logoIns"));
    EXPECT_TRUE(classicNames().empty());
}

TEST_F(Startup, VersionChangeWipesTheDevicePicturesOnlyOnAnUpdateWithFiles) {
    struct Case {
        std::optional<std::string> stored;
        bool filesMissing;
        bool wiped;
    };
    const Case cases[] = {
        {std::nullopt, false, false},
        {"2.1.1", false, false},
        {"2.0.0", false, true},
        {"2.0.0", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("<unset>"));
        // The store outlives the client, and every start writes the version, so the previous
        // case's value must go first. The store knows the property as "lastvhv", while prefs takes
        // it with the "so.data." prefix.
        prefStore->remove("lastvhv");
        if (c.stored) prefs.setPreference("so.data.lastvhv", *c.stored);
        caches->appFolderMissing = c.filesMissing;
        seamLog->clear();
        startClient(1024, 768);
        EXPECT_EQ(seamCount("clearCacheDisk"), c.wiped ? 1u : 0u);
        EXPECT_EQ(prefs.getPreference("so.data.lastvhv"), "2.1.1");
        EXPECT_EQ(app->isFileCompatible, !c.filesMissing);
    }
}

TEST_F(Startup, PreferencesReadAtStartUp) {
    startClient(1024, 768);
    EXPECT_EQ(app->getPreference("so.data.cardsize"), "CS_MEDIUM");
    // The first start stores the card size and the version under the
    // properties the options dialog and the next start read back.
    EXPECT_EQ(prefStore->properties(), (std::vector<std::string>{"cardsize", "lastvhv"}));
    // The options dialog writes through the same operations.
    app->setPreference("so.data.cardsize", "CS_BIG");
    app->setPreference("so.data.mutemusic", "1");
    app->setPreference("so.data.mutesounds", "0");
    // The second start has to keep "CS_BIG" instead of storing the first-start size again. The
    // mute values are inverted on reading: "1" for music gives globalPlayMusic false, "0" for
    // sounds gives globalPlaySounds true.
    startClient(1024, 768);
    runFrames(6);
    EXPECT_EQ(prefs.getPreference("so.data.cardsize"), "CS_BIG");
    EXPECT_FALSE(app->globalPlayMusic);
    EXPECT_TRUE(app->globalPlaySounds);
}

TEST_F(Startup, LowQualityBelow520PixelsOnlyInPhoneBuilds) {
    struct Case {
        float w, h;
        bool phone;
        bool low;
        int cardW, cardH;
    };
    const Case cases[] = {
        {800, 519, true, true, 152, 195},   {800, 520, true, false, 152, 195},
        {800, 519, false, false, 152, 195}, {480, 800, true, true, 145, 187},
        {1024, 768, true, false, 194, 249},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.phone ? " phone" : " desktop"));
        startClient(c.w, c.h, c.phone ? phoneBuild() : desktopBuild());
        runFrames(6);
        // The limit itself is not low: 519 high is, 520 is not. The 480 x 800 case is low although
        // it is 800 high, so height alone does not decide. The desktop row at 519 shows that the
        // card sizes do not depend on the quality.
        EXPECT_EQ(app->useLowQuality, c.low);
        EXPECT_EQ(app->cardsWScaled, c.cardW);
        EXPECT_EQ(app->cardsHScaled, c.cardH);
    }
}

TEST_F(Startup, AFreshClientStartsTheGpuScalingFromItsOwnStage) {
    // The ratio is a static that survives from one client to the next; 7 plays the leftover of an
    // earlier client, and the start must overwrite it with 800 / 500 = 1.6.
    GpuHelper::rescaleRatio = 7;
    startClient(1000, 500);
    EXPECT_FLOAT_EQ(GpuHelper::rescaleRatio, app->rescaleRatio);
    EXPECT_FLOAT_EQ(GpuHelper::rescaleRatio, 1.6f);
}

TEST_F(Startup, ThisBuildIsThePhoneBuild) {
    EXPECT_TRUE(BuildSettings{}.isAndroid);
    EXPECT_FALSE(BuildSettings{}.isFash);
    EXPECT_FALSE(BuildSettings{}.isInstaller);
    // A small window is a small phone screen: the lighter pictures.
    startClient(800, 480);
    runFrames(6);
    EXPECT_TRUE(app->useLowQuality);
}

TEST_F(Startup, PhoneBuildStopsRenderingInTheBackground) {
    startClient(1024, 768, phoneBuild());
    // Seven frames, not six, so that the layer has its context and is really drawing before the
    // client is sent to the background.
    runFrames(7);
    app->onDeactivate();
    EXPECT_FALSE(app->gpuLayer()->isRendering());
    app->onActivate();
    EXPECT_TRUE(app->gpuLayer()->isRendering());

    startClient(1024, 768, desktopBuild());
    runFrames(7);
    app->onDeactivate();
    EXPECT_TRUE(app->gpuLayer()->isRendering()) << "the desktop build keeps drawing";
}

TEST_F(Startup, OnlyTheIOSBuildProbesTheConnectionAfterComingBack) {
    BuildSettings ios;
    ios.isFash = false;
    ios.isIOS = true;
    const std::pair<const char*, BuildSettings> builds[] = {
        {"iOS", ios}, {"Android", phoneBuild()}, {"desktop", desktopBuild()}};
    for (const auto& [name, flags] : builds) {
        SCOPED_TRACE(name);
        startClient(1024, 768, flags);
        runFrames(7);
        app->baseURLCheckInternet = "http://web.test/checkconn.txt";
        const size_t before = http->requests().size();
        app->onDeactivate();
        app->onActivate();
        // The two steps stop 100 ms before the delay and then 100 ms after it, so a probe sent at
        // once and a probe never sent both fail for iOS.
        advance(GameConnection::kInternetCheckDelayMs - 100);
        EXPECT_EQ(http->requests().size(), before);
        advance(200);
        EXPECT_EQ(http->requests().size(), before + (flags.isIOS ? 1 : 0));
    }
}

BuildSettings installerBuild() {
    BuildSettings f;
    f.isInstaller = true;
    return f;
}

TEST_F(Startup, InstallerStageIsTheWindowLessItsFrame) {
    startClient(800, 600, installerBuild());
    // The frame takes 5 pixels of width and 25 of height. 795 / 575 is about 1.38, narrower than
    // the 1.6 of the play area, so there is no side margin and the ratio follows the width: 795 /
    // 500 = 1.59.
    EXPECT_EQ(app->stageW, 795);
    EXPECT_EQ(app->stageH, 575);
    EXPECT_EQ(app->displacementW, 0);
    EXPECT_NEAR(app->rescaleRatio, 795.0 / 500, 1e-4);

    startClient(800, 600);
    EXPECT_EQ(app->stageW, 800) << "the plain desktop build uses the whole window";
}

TEST_F(Startup, InstallerVersionCheckMarksAnObsoleteInstaller) {
    const std::string file = "http://content.test/vh/installer_version.txt";
    struct Case {
        const char* name;
        std::optional<std::string> body;  // none: the download fails
        bool obsolete;
    };
    const Case cases[] = {
        {"same version", "2.1.1", false},
        {"same version and a line feed", "2.1.1\n", false},
        {"newer installer", "2.2.0\n", true},
        {"failed download", std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        http->clearReplies();
        if (c.body) {
            http->setBody(file, *c.body);
        } else {
            http->setFailure(file, HttpFailure::Status, 404);
        }
        // Requests pile up over the cases, so the one sent by this start is counted from here.
        const size_t before = http->requests().size();
        startClient(800, 600, installerBuild());
        ASSERT_EQ(http->requests().size(), before + 1);
        // The address carries the client's own version and the clock's time. The comparison holds
        // because the clock has not been moved since the start; running a frame before this line
        // would break it.
        EXPECT_EQ(http->requests().back(), file + "?2.1.1&" + std::to_string(clock.epochMs()));
        EXPECT_FALSE(app->isAppObsolete) << "known only when the answer comes";
        runFrames(1);
        EXPECT_EQ(app->isAppObsolete, c.obsolete);
    }
}

TEST_F(Startup, OnlyTheInstallerAsksForTheInstallerVersion) {
    http->setBody("http://content.test/vh/installer_version.txt", "9.9.9");
    for (const auto& flags : {desktopBuild(), phoneBuild()}) {
        startClient(800, 600, flags);
        runFrames(7);
        EXPECT_TRUE(http->requests().empty());
        EXPECT_FALSE(app->isAppObsolete);
    }
}

TEST_F(Startup, ClientClosedBeforeTheVersionArrivesHearsNothing) {
    http->setReply("http://content.test/vh/installer_version.txt",
                   {.body = "9.9.9", .delayMs = 500});
    startClient(800, 600, installerBuild());
    // Both the stage and the fixture hold the client, so both have to let go before it is
    // destroyed. Advancing 1000 ms then passes the moment at 500 ms when the reply was due.
    stage->removeChildren();
    app.reset();
    EXPECT_EQ(http->activeCount(), 0u) << "the download goes with the client";
    advance(1000);
}

}  // namespace
}  // namespace vh::test

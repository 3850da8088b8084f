/*
 * Tests the options dialog by opening it over the hub and tapping its buttons. Choices stay in the
 * dialog until OK writes them to the preferences and applies them; closing drops them, and both
 * ways call the hub back, which takes its dimming away. One hub serves a whole test, so a dialog
 * opened again shows what the one before it stored. A second fixture changes the build flags
 * before the client starts, to get the resolution row that the default build lacks.
 */
#include "CharactersFixture.h"
#include "screens/characters/VHConfig.h"
#include "screens/hub/VHRooms.h"

namespace vh::test {
namespace {

// The options opened from the hub as the hub opens them.
class Options : public Characters {
  protected:
    // The first call enters the hub, later ones reuse it. The sounds are cleared after the hub is
    // entered and before its button handler runs, so a test counts just what opening the dialog
    // and its own taps play. The result is null if no dialog opened.
    std::shared_ptr<VHConfig> openOptions() {
        if (!hub) {
            hub = std::dynamic_pointer_cast<VHRooms>(app->transitionTo("VHLogin", "VHRooms"));
        }
        audio->clearEffects();
        hub->btnPreferencesClicked();
        return std::dynamic_pointer_cast<VHConfig>(app->getPreviousVHScreen("VHConfig"));
    }
    // Empty until openOptions first runs; kept so that tests can see whether this same hub was
    // called back.
    std::shared_ptr<VHRooms> hub;
};

// The preferences are set first because the dialog reads them as it opens. No button is tapped
// here, so the one btnLPressed comes from the music box being ticked during opening.
TEST_F(Options, TheStoredChoicesAreShownAndMutedMusicTicksItsBoxWithASound) {
    app->setPreference("so.data.mutemusic", "1");
    app->setPreference("so.data.cardsize", "CS_SMALL");
    auto c = openOptions();
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->isMusicChecked);
    EXPECT_FALSE(c->isSoundChecked);
    EXPECT_EQ(sounds("popUp"), 1u);
    EXPECT_EQ(sounds("btnLPressed"), 1u);
    EXPECT_EQ(labelText("cardSizeValue"), VHLocale::getNlsString("CS_SMALL"));
    EXPECT_EQ(c->currentResolution, "800");
    EXPECT_FALSE(find("resolutionLeft")) << "no resolution row in this build";
    EXPECT_TRUE(hub->childByName("backDisable"));
}

TEST_F(Options, TheArrowsWrapAtBothEndsAndAnUnknownSizeStays) {
    struct Case {
        const char* start;
        const char* arrow;
        int presses;
        const char* end;
    };
    // The sizes run very small, small, medium, big, then round again. Four taps left from medium
    // pass small, very small and big and end on medium. A stored size outside that ring is not
    // moved by an arrow, and OK writes it back unchanged.
    const Case cases[] = {
        {"CS_BIG", "cardSizeRight", 1, "CS_VERY_SMALL"},
        {"CS_VERY_SMALL", "cardSizeLeft", 1, "CS_BIG"},
        {"CS_SMALL", "cardSizeRight", 2, "CS_BIG"},
        {"CS_MEDIUM", "cardSizeLeft", 4, "CS_MEDIUM"},
        {"CS_HUGE", "cardSizeRight", 1, "CS_HUGE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " " + c.arrow);
        app->setPreference("so.data.cardsize", c.start);
        auto d = openOptions();
        ASSERT_TRUE(d);
        for (int i = 0; i < c.presses; ++i) press(c.arrow);
        EXPECT_EQ(d->currentCardSize, c.end);
        EXPECT_EQ(labelText("cardSizeValue"), VHLocale::getNlsString(c.end));
        EXPECT_EQ(sounds("btnLPressed"), 0u);
        // OK also closes the dialog, so the next case opens a new one that reads its own start
        // size.
        press("btnSubmit");
        EXPECT_EQ(app->getPreference("so.data.cardsize"), c.end);
    }
}

TEST_F(Options, OkStoresEveryChoiceAndAppliesTheSwitches) {
    struct Case {
        const char* name;
        bool tickSounds;
        bool tickMusic;
        const char* mutesounds;
        const char* mutemusic;
    };
    // An unticked box is stored as an empty text, not as "0"; a ticked one as "1".
    const Case cases[] = {
        {"nothing changed", false, false, "", ""},
        {"both muted", true, true, "1", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts both the stored and the running switches back, so no case depends on what the one
        // before it left.
        app->setPreference("so.data.mutemusic", "");
        app->setPreference("so.data.mutesounds", "");
        app->globalPlayMusic = app->globalPlaySounds = true;
        auto d = openOptions();
        ASSERT_TRUE(d);
        if (c.tickSounds) press("muteSoundsButton");
        if (c.tickMusic) press("muteMusicButton");
        press("btnSubmit");
        EXPECT_EQ(app->getPreference("so.data.mutesounds"), c.mutesounds);
        EXPECT_EQ(app->getPreference("so.data.mutemusic"), c.mutemusic);
        // OK writes the size and the resolution too, though neither was touched: the values the
        // dialog showed are stored.
        EXPECT_EQ(app->getPreference("so.data.cardsize"), "CS_MEDIUM");
        EXPECT_EQ(app->getPreference("so.data.resol"), "800");
        EXPECT_EQ(app->globalPlaySounds, !c.tickSounds);
        EXPECT_EQ(app->globalPlayMusic, !c.tickMusic);
        EXPECT_FALSE(app->getPreviousVHScreen("VHConfig"));
        EXPECT_FALSE(hub->childByName("backDisable")) << "the hub was called back";
        EXPECT_FALSE(infoText()) << "no restart notice without a resolution change";
    }
}

TEST_F(Options, CloseStoresNothingButCallsTheOpenerBack) {
    auto d = openOptions();
    press("muteSoundsButton");
    press("cardSizeLeft");
    press("btnClose");
    // Nothing in this test has written the key, so it may be absent; absent and empty both count
    // as not muted.
    EXPECT_FALSE(app->getPreference("so.data.mutesounds").value_or("") == "1");
    // One tap left from medium put CS_SMALL in the dialog, and that must not reach the
    // preferences.
    EXPECT_EQ(app->getPreference("so.data.cardsize"), "CS_MEDIUM");
    EXPECT_TRUE(app->globalPlaySounds);
    EXPECT_FALSE(app->getPreviousVHScreen("VHConfig"));
    EXPECT_FALSE(hub->childByName("backDisable"));
    EXPECT_EQ(app->getActualListener(), hub);
}

TEST_F(Options, ExitQuitsAtOnceAndTheWebButtonsOpenTheirAddressWithTheLanguage) {
    openOptions();
    ASSERT_TRUE(find("btnExit")) << "the phone build has Exit";
    press("btnWebsite");
    press("btnForum");
    EXPECT_FALSE(headless->quitRequested());
    press("btnExit");
    EXPECT_TRUE(headless->quitRequested());
    EXPECT_EQ(sounds("btnLPressed"), 0u);
    // The language is joined with "?" when the address has no query and with "&" when it has one.
    // An empty address stays empty and gets no language.
    EXPECT_EQ(VHConfig::withLanguage("https://vorhast.example/forum"),
              "https://vorhast.example/forum?lang=en");
    EXPECT_EQ(VHConfig::withLanguage("https://vorhast.example/?a=1"),
              "https://vorhast.example/?a=1&lang=en");
    EXPECT_EQ(VHConfig::withLanguage(""), "");
}

TEST_F(Options, OkFromTheHubLeavesItsTrackPlayingOrStartsOneWhenTheMusicWasOff) {
    openOptions();
    press("btnSubmit");
    auto track = app->music().sndChannel;
    ASSERT_TRUE(track) << "the hub plays its music";
    openOptions();
    press("btnSubmit");
    // The same channel object, not merely some channel: a restart of the music would have replaced
    // it.
    EXPECT_EQ(app->music().sndChannel, track);

    press("btnPreferences");
    press("muteMusicButton");
    press("btnSubmit");
    EXPECT_FALSE(app->music().sndChannel);
    EXPECT_FALSE(app->globalPlayMusic);
    // The box opens ticked from the stored mute, so this tap clears it, and OK has to start a
    // track because none is left playing.
    openOptions();
    press("muteMusicButton");
    press("btnSubmit");
    EXPECT_TRUE(app->music().sndChannel);
    EXPECT_EQ(app->music().ambient, Vorhast::AMBIENT_GENERIC);
}

class InstallerOptions : public Options {
  protected:
    // The flags have to be set before the base SetUp, which starts the client with them.
    void SetUp() override {
        flags.isAndroid = false;
        flags.isFash = true;
        flags.isInstaller = true;
        Options::SetUp();
    }
};

TEST_F(InstallerOptions, TheResolutionRowWrapsAndAsksForARestart) {
    app->setPreference("so.data.resol", "full");
    auto c = openOptions();
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->childByName("btnExit")) << "Exit is the Android build's";
    EXPECT_EQ(labelText("resolutionValue"), VHLocale::getNlsString("FULLSCREEN"));
    // "full" is the last entry and 640 the first, so right wraps to 640. The two taps left then go
    // back to "full" and on to 1024.
    press("resolutionRight");
    EXPECT_EQ(c->currentResolution, "640");
    EXPECT_EQ(labelText("resolutionValue"), "640x480");
    press("resolutionLeft");
    press("resolutionLeft");
    EXPECT_EQ(c->currentResolution, "1024");
    press("btnSubmit");
    EXPECT_EQ(app->getPreference("so.data.resol"), "1024");
    // The notice comes because 1024 differs from the "full" that was stored when the dialog
    // opened.
    EXPECT_EQ(infoText(), inDialog(VHLocale::getNlsString("RESTART_GAME_TO_APPLY_C")));
}

}  // namespace
}  // namespace vh::test

/*
 * Presses the hub's controls by name and checks what each tap opens, reveals, hides or leaves
 * alone. A test first calls freshHub(), which enters a new hub with a chosen level and tutorial
 * step and empties the shared log. It then presses controls and reads the log, the buttons shown,
 * the dimmers, the open dialog and the client's listener. Pop-ups are followed through their
 * closing too, where the hub takes back its listener and redraws what changed meanwhile. Two
 * derived fixtures change how screens are built: in one some of them cannot be built, in the other
 * the news pop-up is the real one.
 */
#include "HubFixture.h"

namespace vh::test {
namespace {

// state() writes one digit for each of these, in this order. A button missing from the list could
// appear or vanish without a tap counting as a change.
const char* const kSubButtons[] = {"btnMyKingdom",   "btnConquest",    "btnGoDuels",
                                   "btnGoCamapaign", "btnGoPlayerTop", "btnGoKingdomTop",
                                   "btnTrain",       "btnDeck",        "btnAlbum",
                                   "btnBuyPacks",    "btnMarketOffers"};

// The fixture's helpers may run many times within one test. The tables below depend on this: they
// call freshHub() for each row instead of having a test per row.
class Commands : public Hub {
  protected:
    // A kingdom member with the forbidden skills known, on a fresh hub.
    void freshHub(int level, const char* step = nullptr) {
        // Screens left by the previous row go first, or an old dialog would still be found by
        // infoText() and an old pop-up would cover the new hub.
        app->unloadAllScreens();
        // The world connection outlives the unloading above, so a later call finds it in place and
        // does not connect again.
        if (!app->connectedSecondary()) connectWorld("W");
        app->transitionTo(std::nullopt, "VHLogin");
        // The steps shown are class-wide and survive the unloading of the screens. They are
        // forgotten here so that no row depends on the steps of the rows before it.
        VHTutorialMsg::forgetStepsShown();
        // The record has to be complete before enter(), so that the hub is built with this level
        // and kingdom.
        app->player().apply([&](PlayerRecord& r) {
            r.roomsTutorialSkipped = false;
            r.globalKingdomId = "K1";
            // Present but empty counts as known; TrainWaitsForTheForbiddenSkills resets the value
            // to get the unknown case.
            r.globalForbidenSkills.emplace();
            r.globalPlayerLevel = level;
        });
        enter();
        if (step) {
            // WELCOME2 is launched on top of WELCOME, whereas the other steps are launched
            // directly.
            if (std::string_view(step) == "WELCOME2") hub->launchTutorialStep("WELCOME");
            hub->launchTutorialStep(step);
            // The box would lie over some buildings; the gates are what is tried.
            app->unloadScreen("VHTutorialMsg");
        }
        // What the entry itself requested and logged is dropped, so that the test sees the effects
        // of its own taps. The log size in state() therefore starts from 0.
        requests();
        log->clear();
    }
    // Shows a button without pressing its building, so that the button's own gate can be tried
    // even when a tutorial step keeps the building closed. A missing name ends this helper by
    // ASSERT, but the calling test goes on.
    void revealByHand(const char* name) {
        auto o = hub->childByName(name);
        ASSERT_TRUE(o) << name;
        o->setVisible(true);
        // A revealed button starts its fade at alpha 0, so visibility alone would not give the
        // state a finished reveal has.
        o->setAlpha(1);
    }
    // What a tap can change: a screen built, the buttons shown, a dialog,
    // the options, the hub left.
    std::string state() const {
        // With nothing open or revealed the text is "0---" followed by eleven zeros. After
        // btnMarket the tenth digit, that of btnBuyPacks, is 1; a screen that opens raises the
        // leading number instead. Either way the texts differ.
        std::string s = std::to_string(log->size());
        s += hub->isUnloaded ? "U" : "-";
        s += infoText() ? "D" : "-";
        s += app->getPreviousVHScreen("VHConfig") ? "C" : "-";
        for (const char* n : kSubButtons) s += shown(n) ? "1" : "0";
        return s;
    }
    // Compares state() before and after the tap, so it tells that something happened and not what.
    // A button revealed by hand must be revealed before this call, or the revealing itself would
    // count as the change.
    bool tapChangesSomething(const char* control) {
        const std::string before = state();
        press(control);
        return state() != before;
    }
};

// Every control pressed by its display name, with the gates open and under
// each tutorial step's gates; the Back button comes last, since it logs out.
TEST_F(Commands, EachControlRespondsOnlyThroughItsGate) {
    struct Case {
        const char* step;
        // The level and the step are set together, because both decide which gates are open.
        int level;
        const char* control;
        // True for the buttons that stay hidden until their building is pressed; they are shown by
        // hand before the tap.
        bool revealed;
        bool responds;
    };
    // Take WELCOME3 with btnDeck: the button is shown by hand and pressed, state() gives the same
    // text twice, and the row expects false. In the same step btnTrain opens its screen, the text
    // changes, and its row expects true.
    const Case cases[] = {
        {nullptr, 3, "btnMarket", false, true},
        {nullptr, 3, "btnBackMarket", false, true},
        {nullptr, 3, "btnHome", false, true},
        {nullptr, 3, "btnBackHome", false, true},
        {nullptr, 3, "btnDuels1", false, true},
        {nullptr, 3, "btnBackDuels", false, true},
        {nullptr, 3, "btnTournaments", false, true},
        {nullptr, 3, "btnBackTournaments", false, true},
        {nullptr, 3, "btnTop", false, true},
        {nullptr, 3, "btnBackTops", false, true},
        {nullptr, 3, "btnKingdom", false, true},
        {nullptr, 3, "btnBackKingdom", false, true},
        {nullptr, 3, "pjFrameImg", false, true},
        {nullptr, 3, "btnNews", false, true},
        {nullptr, 3, "btnPreferences", false, true},
        {nullptr, 3, "btnManual", false, true},
        {nullptr, 3, "btnFriends", false, true},
        {nullptr, 3, "btnMessages", false, true},
        {nullptr, 3, "btnProduction", false, true},
        {nullptr, 3, "btnEvents", false, true},
        {nullptr, 3, "btnMyKingdom", true, true},
        {nullptr, 3, "btnConquest", true, true},
        {nullptr, 3, "btnGoDuels", true, true},
        {nullptr, 3, "btnGoCamapaign", true, true},
        {nullptr, 3, "btnGoPlayerTop", true, true},
        {nullptr, 3, "btnGoKingdomTop", true, true},
        {nullptr, 3, "btnTrain", true, true},
        {nullptr, 3, "btnDeck", true, true},
        {nullptr, 3, "btnAlbum", true, true},
        {nullptr, 3, "btnBuyPacks", true, true},
        {nullptr, 3, "btnMarketOffers", true, true},
        // The first two steps leave the Duels and Tournaments buildings,
        // the news and the ungated controls.
        {"WELCOME", 1, "btnDuels1", false, true},
        {"WELCOME", 1, "btnTournaments", false, true},
        {"WELCOME", 1, "btnNews", false, true},
        {"WELCOME", 1, "btnPreferences", false, true},
        {"WELCOME", 1, "btnManual", false, true},
        {"WELCOME", 1, "btnGoDuels", true, true},
        {"WELCOME", 1, "btnMarket", false, false},
        {"WELCOME", 1, "btnHome", false, false},
        {"WELCOME", 1, "btnTop", false, false},
        {"WELCOME", 1, "btnKingdom", false, false},
        {"WELCOME", 1, "pjFrameImg", false, false},
        {"WELCOME", 1, "btnFriends", false, false},
        {"WELCOME", 1, "btnMessages", false, false},
        {"WELCOME", 1, "btnProduction", false, false},
        {"WELCOME", 1, "btnEvents", false, false},
        {"WELCOME", 1, "btnGoCamapaign", true, false},
        {"WELCOME2", 1, "btnBackDuels", false, true},
        {"WELCOME2", 1, "btnBackTournaments", false, true},
        {"WELCOME2", 1, "btnHome", false, false},
        {"WELCOME2", 1, "btnDeck", true, false},
        // Then one building and its one button at a time.
        {"WELCOME3", 2, "btnHome", false, true},
        {"WELCOME3", 2, "btnTrain", true, true},
        {"WELCOME3", 2, "btnDeck", true, false},
        {"WELCOME3", 2, "btnAlbum", true, false},
        {"WELCOME3", 2, "btnMarket", false, false},
        {"WELCOME3", 2, "btnDuels1", false, false},
        {"WELCOME3", 2, "btnNews", false, false},
        {"WELCOME3", 2, "btnPreferences", false, true},
        {"WELCOME4", 2, "btnMarket", false, true},
        {"WELCOME4", 2, "btnBuyPacks", true, true},
        {"WELCOME4", 2, "btnMarketOffers", true, false},
        {"WELCOME4", 2, "btnHome", false, false},
        {"WELCOME4", 2, "btnTrain", true, false},
        {"WELCOME5", 2, "btnHome", false, true},
        {"WELCOME5", 2, "btnDeck", true, true},
        {"WELCOME5", 2, "btnTrain", true, false},
        {"WELCOME5", 2, "btnAlbum", true, false},
        {"WELCOME5", 2, "btnMarket", false, false},
        {"WELCOME5", 2, "btnBuyPacks", true, false},
        {"WELCOME5", 2, "btnExit", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.step ? c.step : "open gates") + " " + c.control);
        // Each row needs its own hub: a tap may have left the last one, opened a pop-up over it or
        // revealed buttons that change the next comparison.
        freshHub(c.level, c.step);
        if (c.revealed) revealByHand(c.control);
        EXPECT_EQ(tapChangesSomething(c.control), c.responds);
    }
}

TEST_F(Commands, TheDuelsBuildingOpensTheListBelowLevelFourAndRevealsTheCampaignFromIt) {
    struct Case {
        int level;
        // Stands for the class-wide flag that the campaign notice has already been given.
        bool announcedBefore;
        bool listAtOnce;
        bool announces;
    };
    // Level 3 gets the list on the first tap. From level 4 the first tap reveals two buttons
    // instead, and the notice comes with it at level 4 alone, and there just once.
    const Case cases[] = {
        {3, false, true, false},
        {4, false, false, true},
        {4, true, false, false},
        {5, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The flag is class-wide and the second row's notice sets it, so it is written for every
        // row; otherwise the result would depend on the order of the rows.
        VHRooms::campaignEnabledMessage = c.announcedBefore;
        freshHub(c.level);
        press("btnDuels1");
        EXPECT_EQ(opened("VHDuels"), c.listAtOnce);
        EXPECT_EQ(shown("btnGoCamapaign"), !c.listAtOnce);
        EXPECT_EQ(shown("btnGoDuels"), !c.listAtOnce);
        EXPECT_EQ(infoText().has_value(), c.announces);
        if (c.announces) {
            EXPECT_EQ(infoText(), inDialog(VHLocale::getNlsString("MSG_CAMPAIGN_MODE_ENABLED")));
            EXPECT_TRUE(VHRooms::campaignEnabledMessage);
            // The dialog is removed first and the hub told afterwards, which clears the way for
            // the second tap below.
            app->unloadPreviousVHScreen("VHDialogInfo");
            hub->dialogClosed();
        }
        if (!c.listAtOnce) {
            press("btnDuels1");
            EXPECT_TRUE(opened("VHDuels")) << "the second tap opens the list";
        }
    }
}

TEST_F(Commands, OpeningTheDuelListResetsWhatTheListAndTheDuelRead) {
    freshHub(3);
    press("btnDuels1");
    EXPECT_TRUE(opened("VHDuels"));
    EXPECT_FALSE(DuelScreen::comesFromMatch);
    EXPECT_FALSE(VHDuels::tournamentIdFilter);
    // The opener call in the log shows that the list was opened through its own entry point,
    // beyond just being built.
    EXPECT_THAT(*log, ::testing::Contains("VHDuels.callOpener"));
}

TEST_F(Commands, ARevealFoldsTheOtherOneAndFadesItsButtonsInOnTop) {
    freshHub(3);
    press("btnMarket");
    EXPECT_TRUE(shown("btnBuyPacks"));
    // The banner and text of a building give way to its buttons while these are revealed, and come
    // back when another building folds them.
    EXPECT_FALSE(shown("btnBackMarket"));
    EXPECT_FALSE(shown("txtMarket"));
    press("btnHome");
    EXPECT_FALSE(shown("btnBuyPacks"));
    EXPECT_TRUE(shown("btnBackMarket")) << "the Market label is back";
    EXPECT_TRUE(shown("txtMarket"));
    EXPECT_FALSE(shown("btnBackHome"));
    auto deck = hub->childByName("btnDeck");
    ASSERT_TRUE(deck->visible());
    // Right after the tap the button is already visible but fully transparent. It is partly opaque
    // after 200 ms and complete after 500 ms in all, so the fade must end between those two
    // moments.
    EXPECT_FLOAT_EQ(deck->alpha(), 0);
    // A higher child index is drawn later, so the revealed button lies over the player's frame.
    EXPECT_GT(hub->childIndex(deck.get()), hub->childIndex(hub->childByName("pjFrameImg").get()));
    advance(200);
    EXPECT_GT(deck->alpha(), 0);
    EXPECT_LT(deck->alpha(), 1);
    advance(300);
    EXPECT_FLOAT_EQ(deck->alpha(), 1);
    // The labels of every building but Tournaments come back with a fold.
    hub->hideFloatingButtons();
    EXPECT_TRUE(shown("btnBackHome"));
    EXPECT_FALSE(shown("btnDeck"));
}

TEST_F(Commands, TheKingdomBuildingRevealsForAMemberAndListsKingdomsForOthers) {
    freshHub(3);
    press("btnKingdom");
    EXPECT_TRUE(shown("btnMyKingdom"));
    EXPECT_TRUE(shown("btnConquest"));
    EXPECT_FALSE(shown("btnBackKingdom"));
    // The kingdom left between the reveal and the tap.
    app->player().apply([&](PlayerRecord& r) { r.globalKingdomId.reset(); });
    // Membership is read again at the tap, not remembered from the reveal. With the kingdom gone,
    // the button leads to the list of kingdoms and not to the player's own.
    press("btnMyKingdom");
    EXPECT_TRUE(opened("VHKingdoms"));
    EXPECT_FALSE(opened("VHKingdom"));
    // Closing the pop-up redraws the hub from the current record, and that is when the two
    // controls for members disappear.
    hub->subWindowClosed();
    EXPECT_FALSE(shown("btnProduction"));
    EXPECT_FALSE(shown("btnEvents"));
    // VHKingdoms is already in the log from the tap above, so without clearing it the next check
    // would pass by itself.
    log->clear();
    press("btnKingdom");
    EXPECT_TRUE(opened("VHKingdoms"));
    EXPECT_FALSE(shown("btnMyKingdom"));
}

TEST_F(Commands, TrainWaitsForTheForbiddenSkills) {
    freshHub(3);
    // No value at all means that the skills have not arrived yet, which differs from an empty set
    // of them.
    app->player().apply([&](PlayerRecord& r) { r.globalForbidenSkills.reset(); });
    revealByHand("btnTrain");
    press("btnTrain");
    EXPECT_EQ(infoText(), inDialog(VHLocale::getNlsString("MSG_SKILLS_BEING_UPDATED")));
    EXPECT_FALSE(hub->isUnloaded);
    // The skills are now known, though none is forbidden, and that is enough for the same button
    // to open its screen and leave the hub.
    app->player().apply([&](PlayerRecord& r) { r.globalForbidenSkills.emplace(); });
    app->unloadPreviousVHScreen("VHDialogInfo");
    hub->dialogClosed();
    press("btnTrain");
    EXPECT_TRUE(opened("VHSkills"));
    EXPECT_TRUE(hub->isUnloaded);
}

TEST_F(Commands, ThePlayerFrameOpensTheOwnSheetAndProductionHasNoFilter) {
    freshHub(3);
    press("pjFrameImg");
    const std::vector<std::string> sheet = {"VHPJView.startLoad", "VHPJView.linkHub",
                                            "VHPJView.fetchInfo(Ann)"};
    // Looks for these three calls in any order and allows others between them.
    EXPECT_THAT(*log, ::testing::IsSupersetOf(sheet));
    hub->subWindowClosed();
    press("btnProduction");
    EXPECT_TRUE(opened("VHProduction"));
    EXPECT_FALSE(ProductionSeam::showNoClan);
    EXPECT_FALSE(ProductionSeam::consFilter);
}

TEST_F(Commands, TheGuideOpensTheManualOnTopWithoutThePopUpState) {
    freshHub(3);
    press("btnManual");
    EXPECT_TRUE(opened("VHManual"));
    EXPECT_FALSE(ManualSeam::startSlide);
    // Unlike a pop-up, the manual sets no flag and lays no dimmer, so the hub has nothing to undo
    // when it goes.
    EXPECT_FALSE(hub->subWindowOpnenedFlag);
    EXPECT_EQ(dimmers(), 0);
}

TEST_F(Commands, APopUpDimsTheHubHidesTheBottomBarAndHandsBackOnClosing) {
    freshHub(3);
    // Reveals the Market buttons first, so that the pop-up has an open reveal to fold: btnBuyPacks
    // must be hidden below and the Market banner back.
    press("btnMarket");
    press("btnFriends");
    EXPECT_TRUE(opened("VHFriends"));
    EXPECT_TRUE(hub->subWindowOpnenedFlag);
    EXPECT_EQ(dimmers(), 1);
    for (const char* n :
         {"btnExit", "txtExit", "btnNews", "btnPreferences", "btnManual", "btnDuels1", "btnHome",
          "btnTournaments", "txtTournaments", "btnBuyPacks"}) {
        EXPECT_FALSE(shown(n)) << n;
    }
    EXPECT_TRUE(shown("btnBackTournaments")) << "its banner stays, without its text";
    EXPECT_TRUE(shown("btnBackMarket"));
    // The pop-up is made the listener by hand, so that the later check proves that
    // subWindowClosed() gives the role back to the hub.
    app->setActualListener(app->getPreviousVHScreen("VHFriends"));
    app->unloadPreviousVHScreen("VHFriends");
    hub->subWindowClosed();
    EXPECT_EQ(app->getActualListener(), hub);
    EXPECT_FALSE(hub->subWindowOpnenedFlag);
    EXPECT_EQ(dimmers(), 0);
    for (const char* n : {"btnExit", "txtExit", "btnDuels1", "btnHome", "txtTournaments"}) {
        EXPECT_TRUE(shown(n)) << n;
    }
}

// While a pop-up holds the listener the hub hears none of the replies
// that change its bar and frame: after its close all of them show (the
// record's bars already did when the record changed).
TEST_F(Commands, EachPopUpsCloseShowsWhatChangedWhileItWasOpen) {
    struct Case {
        const char* what;
        // Alters the player's record while the pop-up is open; expect then runs after the close.
        // Both are called once per pop-up, and expect reads the hub at that moment, so it sees the
        // new hub of each round.
        std::function<void(Vorhast&)> change;
        std::function<void()> expect;
    };
    const Case cases[] = {
        {"level and gold",
         [](Vorhast& a) {
             a.player().apply([&](PlayerRecord& r) {
                 r.globalPlayerLevel = 7;
                 r.globalPlayerGold = 950;
             });
         },
         [this] {
             EXPECT_EQ(labelText("txtLevel"), VHLocale::getNlsString("LEVEL") + " 7");
             EXPECT_EQ(labelText("txtGold"), "950");
         }},
        {"a siege on the own kingdom",
         [](Vorhast& a) { a.player().apply([&](PlayerRecord& r) { r.hasActiveAttacks = true; }); },
         [this] {
             // The alert blinks, so the flag is checked at once but the picture only after 700 ms.
             EXPECT_TRUE(hub->isFlickActive);
             advance(700);
             EXPECT_TRUE(shown("btnEvents2"));
         }},
        {"the ranking positions",
         [](Vorhast& a) {
             a.player().apply([&](PlayerRecord& r) {
                 r.globalSeasonTop = "12";
                 r.globalSeasonTopPoints = 40;
                 r.globalTotalTop = "345";
                 r.globalTotalTopPoints = 9;
             });
         },
         [this] {
             // The record holds "12" and the label adds the full stop.
             EXPECT_EQ(labelText("topPosSeaTxt"), "12.");
             EXPECT_EQ(labelText("topPosGblTxt"), "345.");
         }},
        {"the character reset",
         [](Vorhast& a) {
             a.player().apply([&](PlayerRecord& r) { r.globalHasBeenReseted = true; });
         },
         [this] {
             EXPECT_EQ(infoText(), inDialog(VHLocale::getNlsString("NOTIFY_P_RESET")));
             // Showing the notice also takes the flag back, so the next close has no reset left to
             // announce.
             EXPECT_FALSE(app->globalHasBeenReseted);
         }},
    };
    // Each pop-up closes as it does: the hub's own lists and the options by
    // the call their opener gave them, the others through their link.
    struct PopUp {
        const char* button;
        const char* name;
    };
    const PopUp popUps[] = {{"btnFriends", "VHFriends"},
                            {"btnMessages", "VHMessages"},
                            {"btnTournaments", "VHMatches"},
                            {"btnDuels1", "VHDuels"},
                            {"btnPreferences", "VHConfig"}};
    // Four changes under five pop-ups make twenty rounds, since each way of closing has to show
    // each change.
    for (const Case& c : cases) {
        for (const PopUp& p : popUps) {
            SCOPED_TRACE(std::string(c.what) + " under " + p.name);
            // The client and its record live on through the rounds. A siege or reset left by the
            // last one would already show on the new hub, so they are taken back before freshHub()
            // builds it.
            app->player().apply([&](PlayerRecord& r) {
                r.hasActiveAttacks = false;
                r.globalHasBeenReseted = false;
                r.globalSeasonTopPoints = r.globalTotalTopPoints = 0;
            });
            freshHub(3);
            press(p.button);
            // The change must arrive while the pop-up is open; without one, the round would not
            // test the close.
            ASSERT_TRUE(hub->subWindowOpnenedFlag);
            c.change(*app);
            // Four of the pop-ups are recording ones that can be closed directly. The cast gives
            // null for VHConfig, which is the real screen and closes by its own button.
            if (auto recorded = classic<RecordingPopUp>(p.name)) {
                recorded->close();
            } else {
                press("btnSubmit");
            }
            EXPECT_FALSE(hub->subWindowOpnenedFlag);
            c.expect();
            // Removes the notice of the reset, so it cannot be taken for one of the next round.
            app->unloadPreviousVHScreen("VHDialogInfo");
        }
    }
}

TEST_F(Commands, TwoPopUpsLayTwoDimmersAndEachCloseLiftsOne) {
    // Set before the entry, since it is the news waiting that later opens the second pop-up
    // without a tap.
    app->newsPending = true;
    freshHub(3);
    sent();
    press("btnPreferences");
    ASSERT_TRUE(app->getPreviousVHScreen("VHConfig"));
    // The options take no listener: the news open over them by themselves.
    hub->fetchPlayerInfo();
    playerInfo();
    EXPECT_TRUE(opened("VHNews"));
    EXPECT_EQ(dimmers(), 2);
    hub->subWindowClosed();
    // The first close lifts one dimmer of two, yet the flag already falls. It is a plain flag and
    // not a count, so the dimmers are what tells that the options are still open.
    EXPECT_EQ(dimmers(), 1);
    EXPECT_FALSE(hub->subWindowOpnenedFlag);
    press("btnSubmit");
    EXPECT_FALSE(app->getPreviousVHScreen("VHConfig"));
    EXPECT_EQ(dimmers(), 0);
}

TEST_F(Commands, APopUpClosingAfterTheHubWasLeftChangesNothing) {
    freshHub(3);
    press("btnFriends");
    // Keeps hold of the hub that is being left, so that late calls can still be made on it.
    auto old = hub;
    app->transitionTo("VHRooms", "VHLogin");
    // Read after the transition: the late close must not put the old hub in place of this
    // listener.
    auto listener = app->getActualListener();
    old->subWindowClosed();
    old->fetchPlayerInfo();
    old->fetchHasNewMessages();
    EXPECT_EQ(app->getActualListener(), listener);
    EXPECT_EQ(old->numChildren(), 0);
    // freshHub() took the requests of the entry, so an empty result means that the two late
    // fetches wrote nothing.
    EXPECT_TRUE(sent().empty());
}

class UnbuiltCommands : public Commands {
  protected:
    // Names the screens whose building fails in these tests; any other is built as usual.
    bool unbuilt(std::string_view name) const override {
        return name == "VHMessages" || name == "VHShopEx" || name == "VHDuels" || name == "VHNews";
    }
};

TEST_F(UnbuiltCommands, AScreenThatCannotBeBuiltLeavesTheHubAsItWas) {
    freshHub(3);
    // All three are tried on one hub without a fresh start, so a trace left by one failure would
    // also show in the next round.
    for (const char* control : {"btnMessages", "btnDuels1", "btnNews"}) {
        SCOPED_TRACE(control);
        press(control);
        EXPECT_EQ(dimmers(), 0);
        EXPECT_FALSE(hub->subWindowOpnenedFlag);
        EXPECT_TRUE(shown("btnExit"));
        EXPECT_EQ(app->getActualListener(), hub);
    }
    revealByHand("btnBuyPacks");
    press("btnBuyPacks");
    // The shop replaces the hub instead of lying over it, so the hub must not be unloaded before
    // the shop is known to exist.
    EXPECT_FALSE(hub->isUnloaded);
    // The hub stays usable.
    press("btnFriends");
    EXPECT_TRUE(opened("VHFriends"));
    // Exactly one dimmer, that of the friends list, shows that the failed taps left none behind.
    EXPECT_EQ(dimmers(), 1);
}

TEST_F(UnbuiltCommands, AListThatCannotReopenCountsAsNotReopened) {
    app->player().apply([&](PlayerRecord& r) {
        r.globalPlayerLevel = 3;
        r.globalHasQuestDone = true;
    });
    // Asks the next hub entry to reopen the duel list. The request is used up even when the list
    // cannot be built, so it does not come back at a later entry.
    VHRooms::PARAM_showDuels = true;
    enter();
    EXPECT_FALSE(hub->reopenedDuels);
    EXPECT_FALSE(VHRooms::PARAM_showDuels);
    EXPECT_EQ(dimmers(), 0);
    EXPECT_EQ(infoText(), inDialog(VHLocale::getNlsString("MSG_NEW_MISSION_COMPLETED")))
        << "nothing reopened, so the mission shows at once";
}

TEST_F(UnbuiltCommands, TheTutorialWaitsForADuelListThatCanOpen) {
    freshHub(1);
    hub->launchTutorialStep("WELCOME");
    hub->tutorialStepDone("WELCOME");
    ASSERT_TRUE(hub->childByName("mark1"));
    // The mark on the building should go once the list opens. As VHDuels cannot be built here, the
    // mark and the overlay stay and the player can try again.
    hub->duelsClickedForLowLevel();
    EXPECT_TRUE(hub->childByName("mark1"));
    EXPECT_TRUE(overlay());
}

// The hub with the real news pop-up.
class HubNews : public Commands {
  protected:
    // Has the news built as the actual screen, so that its own close button and its saving of the
    // version are tested.
    bool real(std::string_view name) const override { return name == "VHNews"; }
};

TEST_F(HubNews, NewsOpenOverTheDimmedHubTakeItsBadgeForGoodAndCloseRestoresIt) {
    app->newsPending = true;
    // Opening the news stores this version in the preferences, which the check after the tap reads
    // back.
    app->newsVersion = std::string("9");
    freshHub(2);
    EXPECT_TRUE(hub->childByName("newsBackground"));
    press("btnNews");
    ASSERT_TRUE(app->getPreviousVHScreen("VHNews"));
    EXPECT_EQ(dimmers(), 1);
    // The badge goes when the news open and not when they close, so it is already gone under the
    // dimmer.
    EXPECT_FALSE(hub->childByName("newsBackground"));
    EXPECT_EQ(app->getPreference("so.data.nversion"), "9");
    EXPECT_EQ(app->getActualListener(), hub) << "replies keep going to the hub";
    press("btnClose");
    EXPECT_FALSE(app->getPreviousVHScreen("VHNews"));
    EXPECT_EQ(dimmers(), 0);
    EXPECT_FALSE(hub->subWindowOpnenedFlag);
    // Enters again with the same client and its stored preference, to show that the badge is gone
    // for later hubs as well.
    freshHub(2);
    EXPECT_FALSE(hub->childByName("newsBackground")) << "no badge at the next entry";
}

}  // namespace
}  // namespace vh::test

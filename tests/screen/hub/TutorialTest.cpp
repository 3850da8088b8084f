/*
 * Checks the tutorial steps laid over the hub: which step an entry launches, where its box and the
 * frame around a building stand, which commands stay open, and what Skip leaves behind. A step is
 * launched by the player information reply, by entering the hub at level 2, or directly by a test.
 * The steps already shown are kept in a static table that outlives a hub, so cases that need a
 * fresh start must clear it. Skip replaces the hub, after which a test has to point hub at the new
 * one.
 */
#include "HubFixture.h"

namespace vh::test {
namespace {

class Tutorial : public Hub {
  protected:
    // The base set-up must come first, since it provides the client; clearing the flag then lets
    // the steps appear.
    void SetUp() override {
        Hub::SetUp();
        app->player().apply([&](PlayerRecord& r) { r.roomsTutorialSkipped = false; });
    }
    // Gives an empty string when no box is open, so "no step" can be compared like any step code.
    std::string stepShown() const {
        auto o = overlay();
        return o ? o->stepCode : "";
    }
    // The frame laid over a building covers it exactly, raised by `raise`
    // design units.
    void expectMarkOver(const char* building, float raise = 0) {
        auto mark = hub->childByName("mark1");
        auto b = hub->childByName(building);
        ASSERT_TRUE(mark);
        ASSERT_TRUE(b);
        EXPECT_FLOAT_EQ(mark->x(), b->x());
        EXPECT_NEAR(mark->y(), b->y() - app->scaleVNumber(raise), 0.01f);
        EXPECT_FLOAT_EQ(mark->width(), b->width());
        EXPECT_FLOAT_EQ(mark->height(), b->height());
        // The frame lies over the building, so it must let taps through to it.
        EXPECT_FALSE(mark->touchable());
    }
};

// At level 1 the information reply, not the entry itself, brings the first step. Continue leads to
// the second, whose box has no Continue: the player gets on only by tapping the framed duel
// building.
TEST_F(Tutorial, ANewPlayerIsLedFromTheWelcomeToTheDuelList) {
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 1; });
    enter();
    playerInfo();
    EXPECT_EQ(stepShown(), "WELCOME");
    EXPECT_EQ(overlay()->msgText, VHLocale::getNlsString("TUT_WELCOME"));
    EXPECT_TRUE(overlay()->showOk);
    EXPECT_TRUE(overlay()->showSkip);
    // General taps are held while the duel gate is open, so the one way on still works.
    EXPECT_FALSE(hub->allowClicks);
    EXPECT_TRUE(hub->allowDuelClicks);
    EXPECT_FALSE(hub->childByName("mark1"));
    // Centred, 15 units above the middle.
    EXPECT_NEAR(overlay()->x(), (app->stageW - overlay()->getMsgW()) / 2, 0.01f);
    EXPECT_NEAR(overlay()->y(), (app->stageH - overlay()->getMsgH()) / 2 - app->scaleVNumber(15),
                0.01f);
    EXPECT_FALSE(SimpleChat::isExpanded) << "the compact chat folds";
    press("btnAddNew");
    EXPECT_EQ(stepShown(), "WELCOME2");
    EXPECT_FALSE(overlay()->showOk);
    EXPECT_FLOAT_EQ(overlay()->x(), app->scaleVNumber(10));
    expectMarkOver("btnDuels1");
    // A second information reply in the same visit shows nothing new.
    hub->fetchPlayerInfo();
    playerInfo();
    EXPECT_EQ(stepShown(), "WELCOME2");
    EXPECT_EQ(VHTutorialMsg::isStepDone("WELCOME"), 1);
    press("btnDuels1");
    EXPECT_TRUE(opened("VHDuels"));
    EXPECT_FALSE(overlay());
    EXPECT_FALSE(hub->childByName("mark1"));
    EXPECT_FALSE(hub->allowClicks) << "the visit stays restricted";
    // The same login enters the hub again: no step, every command allowed.
    enter();
    playerInfo();
    EXPECT_EQ(stepShown(), "");
    EXPECT_TRUE(hub->allowClicks);
    // The step stays recorded after the second entry although no box shows it and commands are
    // free.
    EXPECT_EQ(hub->activeTutorialStep, "WELCOME");
}

// The last step shown decides, not a full history: WELCOME4 alone resumes with WELCOME5. With
// nothing shown, after WELCOME6, or at level 3, nothing is launched.
TEST_F(Tutorial, AtLevelTwoEachEntryResumesTheNextStep) {
    struct Case {
        // An empty launches means no step, and a null mark means no frame. raise lifts the frame
        // above the building's top, 8 design units for the market.
        std::vector<const char*> shownBefore;
        int level;
        const char* launches;
        const char* mark;
        float raise;
    };
    const Case cases[] = {
        {{"WELCOME3"}, 2, "WELCOME4", "btnMarket", 8},
        {{"WELCOME3", "WELCOME4"}, 2, "WELCOME5", "btnHome", 0},
        {{"WELCOME3", "WELCOME4", "WELCOME5"}, 2, "WELCOME6", nullptr, 0},
        {{"WELCOME3", "WELCOME4", "WELCOME5", "WELCOME6"}, 2, "", nullptr, 0},
        {{"WELCOME4"}, 2, "WELCOME5", "btnHome", 0},
        {{}, 2, "", nullptr, 0},
        {{"WELCOME3"}, 3, "", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("launches ") + c.launches + " at level " +
                     std::to_string(c.level));
        // Clears what earlier cases and their own launches recorded, before this case's steps are
        // entered as shown.
        VHTutorialMsg::forgetStepsShown();
        for (const char* s : c.shownBefore) VHTutorialMsg::stepsDone[s] = "1";
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = c.level; });
        enter();
        EXPECT_EQ(stepShown(), c.launches);
        if (c.mark) {
            expectMarkOver(c.mark, c.raise);
        } else {
            EXPECT_FALSE(hub->childByName("mark1"));
        }
        // Closes the box, so the next case cannot mistake it for one of its own.
        app->unloadScreen("VHTutorialMsg");
    }
}

// openGates lists the commands a step leaves usable; the other gates must be closed. WELCOME6, the
// farewell, names none because it allows taps in general.
TEST_F(Tutorial, EachStepHasItsBoxPlaceAndGates) {
    struct Case {
        const char* code;
        const char* key;
        int w, h;
        bool ok, skip;
        bool allowClicks;
        std::vector<const char*> openGates;
    };
    const Case cases[] = {
        {"WELCOME3", "WELCOME3", 220, 265, false, true, false, {"home", "train"}},
        {"WELCOME4", "WELCOME4", 220, 220, false, true, false, {"shop", "market"}},
        {"WELCOME5", "WELCOME5", 220, 180, false, true, false, {"home", "deck"}},
        {"WELCOME6", "WELCOME6", 250, 200, true, false, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 2; });
        enter();
        // Launched directly, so that the box is checked apart from the rules for resuming.
        hub->launchTutorialStep(c.code);
        auto box = overlay();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->stepCode, c.code);
        EXPECT_EQ(box->msgText, VHLocale::getNlsString(c.key));
        EXPECT_EQ(box->msgW, c.w);
        EXPECT_EQ(box->msgH, c.h);
        EXPECT_EQ(box->showOk, c.ok);
        EXPECT_EQ(box->showSkip, c.skip);
        EXPECT_EQ(hub->allowClicks, c.allowClicks);
        // Compares the texts, since equal literals need not share one address.
        auto open = [&](const char* g) {
            return std::find_if(c.openGates.begin(), c.openGates.end(), [g](const char* o) {
                       return std::string_view(o) == g;
                   }) != c.openGates.end();
        };
        EXPECT_EQ(hub->allowHomeClicks, open("home"));
        EXPECT_EQ(hub->allowTrainClicks, open("train"));
        EXPECT_EQ(hub->allowShopClicks, open("shop"));
        EXPECT_EQ(hub->allowMarketClicks, open("market"));
        EXPECT_EQ(hub->allowDeckClicks, open("deck"));
        EXPECT_FALSE(hub->allowDuelClicks);
        // msgW and msgH hold the design size checked above; places on the stage are worked out
        // from getMsgW() and getMsgH(). WELCOME3 stands at the top right, WELCOME4 at the top
        // left, WELCOME5 at the right in mid-height, and WELCOME6 in the centre.
        const float w = box->getMsgW();
        const float h = box->getMsgH();
        const std::string code = c.code;
        if (code == "WELCOME3") {
            EXPECT_NEAR(box->x(), app->stageW - w - app->scaleVNumber(10), 0.01f);
            EXPECT_NEAR(box->y(), app->scaleVNumber(5), 0.01f);
        } else if (code == "WELCOME4") {
            EXPECT_NEAR(box->x(), app->scaleVNumber(20), 0.01f);
            EXPECT_NEAR(box->y(), app->scaleVNumber(10), 0.01f);
        } else if (code == "WELCOME5") {
            EXPECT_NEAR(box->x(), app->stageW - w - app->scaleVNumber(10), 0.01f);
            EXPECT_NEAR(box->y(), (app->stageH - h) / 2, 0.01f);
        } else {
            EXPECT_NEAR(box->x(), (app->stageW - w) / 2, 0.01f);
            EXPECT_NEAR(box->y(), (app->stageH - h) / 2, 0.01f);
        }
    }
}

// Tapping the framed building removes the frame but not the box. The farewell has no building to
// follow, so Continue must close it.
TEST_F(Tutorial, HomeTakesTheFrameAwayAndTheFarewellEndsWithContinue) {
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 2; });
    enter();
    hub->launchTutorialStep("WELCOME3");
    expectMarkOver("btnHome");
    press("btnHome");
    EXPECT_FALSE(hub->childByName("mark1"));
    EXPECT_TRUE(overlay()) << "the step ends when the player follows it out";
    hub->launchTutorialStep("WELCOME6");
    press("btnAddNew");
    EXPECT_FALSE(app->getPreviousVHScreen("VHTutorialMsg"));
}

TEST_F(Tutorial, SkipReopensTheHubUnrestrictedAndSilencesLaterSteps) {
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 2; });
    enter();
    hub->launchTutorialStep("WELCOME3");
    // Holds on to the old hub, so it can be told from its successor and seen to be unloaded.
    auto old = hub;
    auto box = overlay();
    ASSERT_TRUE(box);
    // On the tutorial box this button asks for confirmation; the call with true then stands for
    // the player's yes.
    press("muteMusicButton");
    ASSERT_TRUE(app->getPreviousVHScreen("VHDialogOption"));
    box->dialogOptionClosed(true);
    EXPECT_TRUE(app->roomsTutorialSkipped);
    auto fresh = std::dynamic_pointer_cast<VHRooms>(app->getPreviousVHScreen("VHRooms"));
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(old->isUnloaded);
    hub = fresh;
    EXPECT_TRUE(hub->allowClicks);
    EXPECT_FALSE(hub->childByName("mark1"));
    EXPECT_FALSE(overlay());
    // Nothing opens, nothing is even recorded, until the character list.
    for (const char* code : {"WELCOME", "WELCOME4", "WELCOME6"}) {
        hub->launchTutorialStep(code);
        EXPECT_FALSE(overlay()) << code;
    }
    EXPECT_FALSE(hub->activeTutorialStep);
    // Having seen WELCOME3 at level 2 would normally resume with WELCOME4, so the silence here is
    // due to the Skip alone.
    VHTutorialMsg::stepsDone["WELCOME3"] = "1";
    enter();
    EXPECT_FALSE(overlay()) << "no resumption either";
}

// What the player opened while the step showed goes with the hub the Skip
// leaves: nothing is left under the new hub, holding replies or a dimmer.
TEST_F(Tutorial, SkipTakesThePopUpsOpenedDuringTheStepAlong) {
    for (const char* opener : {"btnTournaments", "btnNews", "btnPreferences", "btnManual"}) {
        SCOPED_TRACE(opener);
        // A new connection each time: no answer still owed to an earlier hub.
        app->unloadAllScreens();
        connectWorld("W");
        app->transitionTo(std::nullopt, "VHLogin");
        VHTutorialMsg::forgetStepsShown();
        // The round before ended in a Skip, so the flag is cleared and the level set back to 1,
        // where the welcome step opens.
        app->player().apply([&](PlayerRecord& r) {
            r.roomsTutorialSkipped = false;
            r.globalPlayerLevel = 1;
        });
        enter();
        playerInfo();
        auto box = overlay();
        ASSERT_TRUE(box);
        press(opener);
        auto old = hub;
        // Calls the box's handlers directly, because the pop-up just opened may lie over its
        // button.
        box->skipClicked();
        box->dialogOptionClosed(true);
        ASSERT_TRUE(old->isUnloaded);
        hub = std::dynamic_pointer_cast<VHRooms>(app->getPreviousVHScreen("VHRooms"));
        ASSERT_TRUE(hub);
        // Looks for all four in each round, whichever was opened. The new hub must also be the one
        // listening, with no pop-up flagged and no dimmer left, or it would not react to taps.
        for (const char* popUp : {"VHMatches", "VHNews", "VHConfig", "VHManual"}) {
            EXPECT_FALSE(app->getPreviousVHScreen(popUp)) << popUp;
        }
        EXPECT_EQ(app->getActualListener(), hub);
        EXPECT_FALSE(hub->subWindowOpnenedFlag);
        EXPECT_EQ(dimmers(), 0);
    }
}

}  // namespace
}  // namespace vh::test

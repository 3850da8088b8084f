/*
 * Checks the duel's tutorial: who gets guided steps, what a box lets the player touch, what it
 * marks, and how Continue, Skip or another launch ends it. The tests launch a step by its code or
 * call the hook that a game event would, then read the open boxes, the marks, the input gate and
 * the pump. The steps shown are counted in VHTutorialMsg and not in the duel, so a test that wants
 * a once-only step again must call forgetStepsShown. In the combat tests the recorded call
 * "completeDefenseMove2 again" is the sign that a paused combat went on.
 */
#include "screen/duel/TutorFixture.h"

namespace vh::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using TutorGate = TutorScreens;

// ----- the launch gate -----

TEST_F(TutorGate, OnlyALevel1OwnerWhoHasNotSkippedGetsGuidedStepsAndItsGates) {
    // The guided column needs level 1, ownership, no observer and no Skip together. The gates ask
    // for less, so the two are checked apart.
    struct Case {
        const char* name;
        int level;
        bool owner, observer, skipped;
        bool guided;
    };
    // The level-2 owner tells the two rules apart: no box opens and acceptClicks2 stays true, yet
    // the step becomes FIRSTATTACKDONE, the card list is emptied and End Turn is blocked.
    const Case cases[] = {
        {"level-1 owner", 1, true, false, false, true},
        {"level-1 joiner", 1, false, false, false, false},
        {"level-2 owner", 2, true, false, false, false},
        {"observer", 1, false, true, false, false},
        {"level-1 owner after Skip", 1, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = c.level; });
        duel->isDuelOwner = c.owner;
        duel->isObserver = c.observer;
        app->player().apply([&](PlayerRecord& r) { r.duelTutorialSkipped = c.skipped; });
        // Values that a launch would overwrite: finding BEFORE and ;X afterwards proves that the
        // launch left the duel alone.
        duel->activeTutorialStep = "BEFORE";
        duel->allowClickOnCards = ";X";
        duel->allowClickOnEndTurn = true;
        duel->acceptClicks2 = true;
        duel->launchTutorialStep("FIRSTATTACKDONE");
        EXPECT_EQ(boxes().size(), c.guided ? 1u : 0u);
        EXPECT_EQ(duel->acceptClicks2, !c.guided);
        // A gated launch narrows the input even when its step cannot open.
        const bool gated = c.owner && !c.skipped;
        EXPECT_EQ(duel->activeTutorialStep, gated ? "FIRSTATTACKDONE" : "BEFORE");
        EXPECT_EQ(duel->allowClickOnCards, gated ? "" : ";X");
        EXPECT_EQ(duel->allowClickOnEndTurn, !gated);
        // Information opens for everybody, over what is shown.
        duel->launchTutorialStep("INFO_MAXIMUS");
        ASSERT_FALSE(boxes().empty());
        EXPECT_EQ(boxes().back(), "INFO_MAXIMUS");
        EXPECT_EQ(duel->activeTutorialStep, gated ? "INFO_MAXIMUS" : "BEFORE");
        // The mark is a child of the duel and not of the box, so it has to be removed separately
        // or the next case would begin with it.
        app->unloadScreen("VHTutorialMsg");
        duel->removeTutorialMark("mark1");
    }
}

TEST_F(TutorGate, TournamentAndSiegeDuelsMakeTheOwnerWithoutTheWelcome) {
    struct Case {
        const char* name;
        const char* info;
        bool welcome;
    };
    // A match id or the siege flag makes the player an owner although Rival created the duel; the
    // welcome still depends on being the creator.
    const Case cases[] = {
        {"own duel", "player_creator=Hero&", true},
        {"tournament", "player_creator=Rival&matchid=MATCH-0001&", false},
        {"siege", "player_creator=Rival&is_siege=1&", false},
        {"another's duel", "player_creator=Rival&", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VHTutorialMsg::forgetStepsShown();
        duel->isDuelOwner = false;
        // Ownership and the match id are cleared so that the tournament case cannot make the later
        // ones owners.
        duel->matchId.reset();
        duel->processRule(APIPackage(answer("duel.getduelinfo", std::string("id=D1&") + c.info)));
        EXPECT_EQ(boxes(), c.welcome ? std::vector<std::string>{"DUELWELCOME1"}
                                     : std::vector<std::string>{});
        // The expectation hangs on the case's name, so renaming that row changes what is tested.
        EXPECT_EQ(duel->isDuelOwner, std::string(c.name) != "another's duel");
        duel->launchTutorialStep("FIRSTATTACKDONE");
        // For the own duel this also shows that a guided launch replaces the open welcome: the
        // list holds the new step alone.
        EXPECT_EQ(boxes() == std::vector<std::string>{"FIRSTATTACKDONE"}, duel->isDuelOwner);
        app->unloadScreen("VHTutorialMsg");
    }
}

// ----- information steps -----

using TutorInformation = TutorScreens;

TEST_F(TutorInformation, OnlyContinueWritesTheOneTimePreferences) {
    // Each code goes through three launches: taken away unread, read with Continue, then refused
    // because the preference is set.
    for (const char* code : {"HAND_FULL", "YELLOW_CARD"}) {
        SCOPED_TRACE(code);
        const std::string key =
            std::string(code) == "HAND_FULL" ? "so.data.tutoshandfull" : "so.data.tutosyellowc";
        duel->launchTutorialStep(code);
        ASSERT_THAT(boxes(), ElementsAre(code));
        // A guided launch takes it away: not read, so it comes back.
        duel->launchTutorialStep("FIRSTATTACKDONE");
        EXPECT_THAT(boxes(), ElementsAre("FIRSTATTACKDONE"));
        EXPECT_FALSE(app->getPreference(key));
        app->unloadScreen("VHTutorialMsg");
        duel->launchTutorialStep(code);
        ASSERT_THAT(boxes(), ElementsAre(code));
        press("btnAddNew");
        EXPECT_EQ(app->getPreference(key), "1");
        // The steps were not forgotten in between, but the earlier reopening shows that a mere
        // showing does not count; the stored "1" is what stops this launch.
        duel->launchTutorialStep(code);
        EXPECT_THAT(boxes(), IsEmpty()) << "never again on this device";
    }
}

TEST_F(TutorInformation, TheObserverHelpOpensOnceForLevels1To3AndMarksTheMenu) {
    duel->isDuelOwner = false;
    for (int level : {1, 2, 3, 4}) {
        SCOPED_TRACE(level);
        // The help counts as shown for the character, so without this a help opened at level 1
        // would keep level 2 from getting its own.
        VHTutorialMsg::forgetStepsShown();
        app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = level; });
        // The same player list is handled twice. At level 3 the first opens the help and the
        // second does not; at level 4 neither does.
        for (int watched = 0; watched < 2; ++watched) {
            duel->isObserver = true;
            duel->processRule(APIPackage(collection(
                "duel.getduelplayers",
                {{"0", "Ann", "1", "T1", "", "", "", "3", "PRF-WIZARD", "DEFAULT", "DEFAULT"},
                 {"0", "Bob", "1", "T2", "", "", "", "3", "PRF-WIZARD", "DEFAULT", "DEFAULT"}})));
            const bool opens = level <= 3 && watched == 0;
            EXPECT_EQ(boxes().size(), opens ? 1u : 0u) << watched;
            EXPECT_EQ(marked("mark1"), opens);
            if (opens) {
                press("btnAddNew");
                EXPECT_FALSE(duel->childByName("mark1")) << "Continue takes the mark";
            }
        }
    }
}

TEST_F(TutorInformation, OnlyAFirstYellowCardAndNoOpenBoxOpenTheirHelp) {
    // These counts come first, while no box is open, so the empty list is due to the count and not
    // to a box in the way.
    for (const char* count : {"2", "3"}) {
        duel->processRule(APIPackage(
            event("duel.evt.setyellowcards", std::string("nick=Hero&count=") + count + "&")));
        EXPECT_THAT(boxes(), IsEmpty()) << count;
    }
    duel->processRule(APIPackage(event("duel.evt.setyellowcards", "nick=Hero&count=1&")));
    EXPECT_THAT(boxes(), ElementsAre("YELLOW_CARD"));
    // Unlike a direct launch, which opens information over what is shown, the two buttons do
    // nothing while a box is open.
    duel->btnRankedClicked();
    duel->btnMaximusClicked();
    EXPECT_THAT(boxes(), ElementsAre("YELLOW_CARD")) << "nothing while a box shows";
    press("btnAddNew");
    // This help has no once-only limit: after Continue the button opens it again.
    for (int again = 0; again < 2; ++again) {
        duel->btnRankedClicked();
        EXPECT_THAT(boxes(), ElementsAre("INFO_RANKED"));
        press("btnAddNew");
    }
}

// ----- Skip -----

using TutorSkip = TutorScreens;

TEST_F(TutorSkip, ConfirmedOnTheDeathModeBoxItResumesThePumpAtOnce) {
    duel->launchTutorialStep("DEATHMODE");
    ASSERT_THAT(boxes(), ElementsAre("DEATHMODE"));
    EXPECT_TRUE(marked("mark1"));
    // Six seconds change nothing: the pump does not start again by itself, so the resume checked
    // below comes from Skip.
    advance(6000);
    EXPECT_TRUE(duel->isPumpPaused()) << "the box holds the pump";
    skip();
    EXPECT_FALSE(duel->isPumpPaused());
    EXPECT_THAT(boxes(), IsEmpty());
    EXPECT_FALSE(duel->childByName("mark1"));
    EXPECT_TRUE(app->duelTutorialSkipped);
    // Skip also has to undo the limits the step set, or the player would be left with a duel that
    // takes no input.
    EXPECT_TRUE(duel->acceptClicks2);
    EXPECT_TRUE(duel->allowClickOnDismiss);
}

TEST_F(TutorSkip, CancelledItLeavesTheBoxAndThePermissions) {
    // The card must be in the hand before the launch, as the step looks there for the one it
    // allows. The list puts a semicolon before the id, here ;H1.
    auto hand = card("H1", "POW-FIRE", true);
    duel->launchTutorialStep("DUELSTARTED4");
    EXPECT_EQ(duel->allowClickOnCards, ";H1");
    // The argument false answers the confirmation with no, and from here on everything has to be
    // as the launch left it.
    skip(false);
    EXPECT_THAT(boxes(), ElementsAre("DUELSTARTED4"));
    EXPECT_FALSE(box()->isMusicChecked);
    EXPECT_EQ(duel->allowClickOnCards, ";H1");
    EXPECT_FALSE(duel->acceptClicks2);
    EXPECT_FALSE(app->duelTutorialSkipped);
    EXPECT_TRUE(marked("mark1"));
}

TEST_F(TutorSkip, ItHoldsForTheNextDuelUntilTheCharacterListResetsIt) {
    duel->launchTutorialStep("DUELWELCOME2");
    EXPECT_FALSE(duel->allowClickOnDismiss);
    skip();
    EXPECT_TRUE(duel->allowClickOnDismiss);
    EXPECT_FALSE(duel->childByName("mark1"));
    // The new duel has limits of its own, but the skip is kept in the player's record, so it
    // applies here too.
    auto next = openTutor("D2");
    ASSERT_TRUE(next);
    next->isDuelOwner = true;
    next->launchTutorialStep("DUELSTARTED1");
    EXPECT_THAT(boxes(), IsEmpty());
    // Not even the active step is set: after Skip a launch returns before it touches the gates,
    // even for an owner.
    EXPECT_FALSE(next->activeTutorialStep);
    app->transitionTo(std::nullopt, "VHPlayers");
    EXPECT_FALSE(app->duelTutorialSkipped);
}

// ----- the guided steps -----

using TutorSteps = TutorScreens;

TEST_F(TutorSteps, TheOpeningChainMovesOnlyThroughContinue) {
    duel->processInitPlayerPv("Hero", "20");
    duel->processInitPlayerPv("Rival", "20");
    card("H1", "POW-FIRE", true);
    // A second hand card, so that the whitelist has something to refuse.
    card("H2", "CRE-WOLF", true, 0, 200);
    duel->launchTutorialStep("DUELSTARTED1");
    EXPECT_FALSE(duel->acceptClicks2);
    // Each Continue has to open the following step and leave a single box. The loop ends on
    // DUELSTARTED4, the step checked below.
    for (const char* next : {"DUELSTARTED2", "DUELSTARTED3", "DUELSTARTED4"}) {
        EXPECT_TRUE(marked("mark1"));
        press("btnAddNew");
        EXPECT_THAT(boxes(), ElementsAre(next));
        EXPECT_EQ(duel->activeTutorialStep, next);
    }
    // The first hand card, a power, is the one card that may be tapped.
    EXPECT_EQ(duel->allowClickOnCards, ";H1");
    EXPECT_TRUE(duel->isAllowedClickOnCard("H1"));
    EXPECT_FALSE(duel->isAllowedClickOnCard("H2"));
    // A prefix of an allowed id must not pass: the whole id is compared, so H is refused although
    // ;H1 contains it.
    EXPECT_FALSE(duel->isAllowedClickOnCard("H"));
    // The step also selects the power by itself, and does so once.
    EXPECT_EQ(duel->count("setSelectedHandUnit H1"), 1u);
    // This step has no Continue, since the way on is to tap the card.
    EXPECT_FALSE(box()->childByName("btnAddNew")->visible());
    // The mark starts five units left of the card, with the screen's scale applied to the offset.
    EXPECT_EQ(duel->childByName("mark1")->x(),
              duel->playerHandCards[0][0]->x() - 5 * app->scaleVNumber(1));
}

TEST_F(TutorSteps, TheOpeningLessonBeginsOnceADuelWhateverTheDrawsAskLater) {
    card("H1", "POW-FIRE", true);
    duel->activePlayer = "Hero";
    duel->launchTutorialStep("DUELSTARTED1");
    duel->launchTutorialStep("DUELSTARTED1");
    // isStepDone gives a count, so 1 proves that the second launch was refused and not merely
    // shown in place of the first.
    EXPECT_EQ(VHTutorialMsg::isStepDone("DUELSTARTED1"), 1);
    // The second turn's lesson is not undone by the card drawn after it.
    duel->launchTutorialStep("INVOKEPOWER2");
    ASSERT_THAT(boxes(), ElementsAre("INVOKEPOWER2"));
    duel->launchTutorialStep("DUELSTARTED1");
    EXPECT_THAT(boxes(), ElementsAre("INVOKEPOWER2"));
    EXPECT_EQ(duel->allowClickOnCards, ";H1");
    EXPECT_EQ(duel->activeTutorialStep, "INVOKEPOWER2");
}

TEST_F(TutorSteps, WithoutTheCardItPointsAtAStepStillShowsAndSkipIsTheWayOn) {
    // No card is dealt, so each step finds nothing to point at. It then allows no card and sets no
    // mark, which leaves the Skip control as the exit and is why that must be visible.
    for (const char* code : {"DUELSTARTED4", "INVOKEPOWER2", "INVOKECRIATURE", "ATTACK1"}) {
        SCOPED_TRACE(code);
        duel->launchTutorialStep(code);
        EXPECT_THAT(boxes(), ElementsAre(code));
        EXPECT_EQ(duel->allowClickOnCards, "");
        EXPECT_FALSE(duel->childByName("mark1"));
        EXPECT_TRUE(box()->childByName("muteMusicButton")->visible());
    }
}

TEST_F(TutorSteps, TheSecondTurnsWolvesFallBackToTheAttack) {
    // Both cards lie on the board. The wolf is what ATTACK1 can point at, and the unused power is
    // what INVOKECREATURE3 needs.
    auto boardWolf = card("B1", "CRE-WOLF", false);
    auto power = card("P1", "POW-FIRE", false);
    duel->launchTutorialStep("INVOKECREATURE2");
    EXPECT_THAT(boxes(), ElementsAre("ATTACK1")) << "no wolf in hand";
    EXPECT_EQ(duel->activeTutorialStep, "ATTACK1");
    EXPECT_EQ(duel->allowClickOnCards, ";B1");
    // With a wolf in the hand and P1 still unused, INVOKECREATURE3 has both of its conditions and
    // opens as itself.
    auto handWolf = card("H1", "CRE-WOLF2", true);
    duel->launchTutorialStep("INVOKECREATURE3");
    EXPECT_THAT(boxes(), ElementsAre("INVOKECREATURE3"));
    EXPECT_EQ(duel->allowClickOnCards, ";H1");
    // The wolf is still in the hand, so the used power alone turns the same launch into ATTACK1.
    power->isUsed = true;
    duel->launchTutorialStep("INVOKECREATURE3");
    EXPECT_THAT(boxes(), ElementsAre("ATTACK1")) << "every power used";
    boardWolf->isUsed = true;
    duel->launchTutorialStep("ATTACK1");
    EXPECT_EQ(duel->allowClickOnCards, "") << "a used wolf is not pointed at";
}

TEST_F(TutorSteps, TheZoomLessonBlocksEndTurnUntilItsLastStep) {
    auto wolf = card("B1", "CRE-WOLF", false);
    // With the pane up the step has to bring it down itself, which shows as one recorded
    // btnPaneMoveClicked.
    duel->isPaneDown = false;
    duel->launchTutorialStep("INVOKECRIATUREZOOM");
    EXPECT_EQ(duel->count("btnPaneMoveClicked"), 1u);
    EXPECT_TRUE(marked("mark2"));
    // mark1 exists from the start but is hidden. Framing the card swaps the two marks: mark1
    // appears and mark2 goes.
    ASSERT_TRUE(duel->childByName("mark1"));
    EXPECT_FALSE(marked("mark1")) << "the magnifier's mark waits for the frame";
    EXPECT_TRUE(duel->isAllowedClickOnCard("B1"));
    duel->tutorialOnFramingBoardCard();
    EXPECT_TRUE(marked("mark1"));
    EXPECT_FALSE(marked("mark2"));
    // The magnifier closes the box while the zoom is open; the lesson goes on only when the zoom
    // closes.
    duel->tutorialOnMagnifier();
    EXPECT_THAT(boxes(), IsEmpty());
    EXPECT_FALSE(marked("mark1"));
    duel->tutorialOnZoomClosed();
    EXPECT_THAT(boxes(), ElementsAre("TUT_ZOOM_INFO"));
    EXPECT_EQ(duel->activeTutorialStep, "TUT_ZOOM_INFO") << "End Turn is blocked meanwhile";
    press("btnAddNew");
    EXPECT_THAT(boxes(), ElementsAre("ENDTURN1"));
    EXPECT_EQ(duel->activeTutorialStep, "ENDTURN1");
    // End Turn has a permission of its own, so it works here while the general gate is still
    // closed.
    EXPECT_TRUE(duel->allowClickOnEndTurn);
    EXPECT_FALSE(duel->acceptClicks2);
    EXPECT_TRUE(marked("mark1"));
    // End Turn ends the step.
    duel->tutorialStepDone("ENDTURN1");
    EXPECT_THAT(boxes(), IsEmpty());
    EXPECT_FALSE(duel->childByName("mark1"));
}

TEST_F(TutorSteps, InvocationsArmTheStepOfTheirKindAndTurnTwoSecondsLater) {
    // The armed column is the step's name stored at the invocation, and the launched one is the
    // step active after the wait. They differ where a step falls back on launch.
    struct Case {
        const char* name;
        const char* code;
        int turn;
        int creaturesBefore;
        const char* armed;
        // With no wolf in hand the wolves' steps give way to the attack.
        const char* launched;
    };
    // A power on turn 2 arms INVOKECREATURE2; two seconds later no wolf is in hand, so ATTACK1
    // opens. For a creature on that turn the number invoked before decides: with 1 it is the
    // second and arms INVOKECREATURE3, with 2 it arms ATTACK1.
    const Case cases[] = {
        {"power, turn 1", "POW-FIRE", 1, 0, "INVOKECRIATURE", "INVOKECRIATURE"},
        {"power, turn 2", "POW-FIRE", 2, 1, "INVOKECREATURE2", "ATTACK1"},
        {"creature, turn 1", "CRE-WOLF", 1, 0, "INVOKECRIATUREZOOM", "INVOKECRIATUREZOOM"},
        {"second creature, turn 2", "CRE-WOLF2", 2, 1, "INVOKECREATURE3", "ATTACK1"},
        {"third creature, turn 2", "CRE-WOLF2", 2, 2, "ATTACK1", "ATTACK1"},
        {"ranged, turn 3", "CRE-ARCHER", 3, 2, "INVOKEDRANGECREATURE", "INVOKEDRANGECREATURE"},
        {"ranged shepherd, turn 3", "CRE-WOLFSHEPHERD", 3, 2, "INVOKEDEFFECTSCREATURE",
         "INVOKEDEFFECTSCREATURE"},
        {"wolf, turn 3", "CRE-WOLF", 3, 2, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last row expects an empty name, which a leftover from the row before would spoil.
        duel->launchTutorialStepDelayedExec.clear();
        duel->myCurrentTurn = c.turn;
        duel->incokedCreatures = c.creaturesBefore;
        auto invoked = card(std::string("I") + c.name, c.code, false);
        duel->tutorialOnOwnInvocation(invoked);
        EXPECT_EQ(duel->launchTutorialStepDelayedExec, c.armed);
        // Just past the delay of two seconds.
        advance(2100);
        // Tests for an empty name. Where nothing is armed the active step is still the one of the
        // case before, so there is nothing to compare.
        if (*c.armed) {
            EXPECT_EQ(duel->activeTutorialStep, c.launched);
        }
        app->unloadScreen("VHTutorialMsg");
    }
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 2; });
    duel->launchTutorialStepDelayedExec.clear();
    duel->tutorialOnOwnInvocation(card("L2", "POW-FIRE", false));
    EXPECT_EQ(duel->launchTutorialStepDelayedExec, "") << "only at level 1";
}

TEST_F(TutorSteps, TwoArmingsWithinTheWaitBothLaunchTheLaterStep) {
    // On the first turn a power arms INVOKECRIATURE and a creature INVOKECRIATUREZOOM, so the two
    // invocations below ask for different steps.
    duel->myCurrentTurn = 1;
    card("H1", "CRE-WOLF", true);
    duel->tutorialOnOwnInvocation(card("P1", "POW-FIRE", false));
    advance(1000);
    // There is one stored name but a timer for each arming: this call replaces the name at 1000 ms
    // and leaves the first timer running.
    duel->tutorialOnOwnInvocation(card("B1", "CRE-WOLF", false));
    // At 2100 ms the first timer has fired and launched the name now stored, the later one.
    advance(1100);
    EXPECT_THAT(boxes(), ElementsAre("INVOKECRIATUREZOOM"));
    // At 3100 ms the second timer has fired as well and launched the same step again, hence the
    // count of 2. The replaced step was never shown.
    advance(1000);
    EXPECT_THAT(boxes(), ElementsAre("INVOKECRIATUREZOOM"));
    EXPECT_EQ(VHTutorialMsg::isStepDone("INVOKECRIATUREZOOM"), 2);
    EXPECT_EQ(VHTutorialMsg::isStepDone("INVOKECRIATURE"), 0);
}

TEST_F(TutorSteps, TheAttackAndTheDefenceEndTheirSteps) {
    card("B1", "CRE-WOLF", false);
    duel->launchTutorialStep("ATTACK1");
    // The player's own attack is what the step waited for, so the hook closes the box and takes
    // its mark with it.
    duel->tutorialOnOwnAttack();
    EXPECT_THAT(boxes(), IsEmpty());
    EXPECT_FALSE(duel->childByName("mark1"));
    // The result tells whether the hook opened a box: true for the first attack, false once the
    // step has been shown.
    EXPECT_TRUE(duel->tutorialOnOpponentAttackArrived());
    EXPECT_THAT(boxes(), ElementsAre("ATTACKINGTOYOU"));
    duel->tutorialOnDefenceAnswered();
    EXPECT_THAT(boxes(), IsEmpty());
    EXPECT_FALSE(duel->tutorialOnOpponentAttackArrived()) << "once per character";
}

TEST_F(TutorSteps, ACombatEndInTheOwnTurnRemindsOfEndTurnOnceEveryCardIsUsed) {
    duel->activePlayer = "Hero";
    duel->myCurrentTurn = 2;
    auto wolf = card("B1", "CRE-WOLF", false);
    // With 2 the first combat's lesson, which opens at 1, stays out of this test.
    duel->atttacksDone = 2;
    duel->tutorialOnCombatEnd();
    EXPECT_THAT(boxes(), IsEmpty()) << "a card is still fresh";
    wolf->isUsed = true;
    duel->tutorialOnCombatEnd();
    EXPECT_THAT(boxes(), ElementsAre("REMEMBERENDTURN"));
    EXPECT_TRUE(marked("mark1"));
    EXPECT_TRUE(marked("mark2"));
    duel->tutorialStepDone("REMEMBERENDTURN");
    EXPECT_THAT(boxes(), IsEmpty());
    EXPECT_FALSE(duel->childByName("mark2"));
    // An empty board would count as used up, so the reminder's own count is the one thing that
    // keeps it away here.
    duel->playerCards[0].clear();
    duel->tutorialOnCombatEnd();
    EXPECT_THAT(boxes(), IsEmpty()) << "once per character";
}

TEST_F(TutorSteps, AnEmptyBoardCountsAsEveryCardUsed) {
    duel->activePlayer = "Hero";
    duel->myCurrentTurn = 2;
    duel->atttacksDone = 2;
    ASSERT_TRUE(duel->playerCards[0].empty());
    duel->tutorialOnCombatEnd();
    EXPECT_THAT(boxes(), ElementsAre("REMEMBERENDTURN"));
    // Not before the second own turn.
    VHTutorialMsg::forgetStepsShown();
    // With the steps forgotten and the box closed, the turn number is the only thing left that can
    // refuse the reminder.
    duel->closeTutorialBoxes();
    duel->myCurrentTurn = 1;
    duel->tutorialOnCombatEnd();
    EXPECT_THAT(boxes(), IsEmpty());
}

TEST_F(TutorSteps, AFirstCombatThatIsAlsoTheLastLeavesTheGateOpen) {
    duel->activePlayer = "Hero";
    duel->myCurrentTurn = 2;
    // One attack done and no card on the board: the same call opens the first combat's lesson and
    // then the reminder over it.
    duel->atttacksDone = 1;
    duel->acceptClicks2 = true;
    duel->tutorialOnCombatEnd();
    // The first combat's lesson closed the gate; the reminder replaced it
    // before its Continue, and End Turn must still work.
    EXPECT_THAT(boxes(), ElementsAre("REMEMBERENDTURN"));
    EXPECT_EQ(VHTutorialMsg::isStepDone("FIRSTATTACKDONE"), 1);
    EXPECT_TRUE(duel->acceptClicks2);
}

TEST_F(TutorSteps, DeathModeHoldsThePumpUntilContinue) {
    duel->launchTutorialStep("DEATHMODE");
    ASSERT_THAT(boxes(), ElementsAre("DEATHMODE"));
    // Both rectangles are taken in the duel's coordinates, so they can be compared whatever the
    // parents of the deck and the mark are.
    const Rect deck = duel->realDeck[1]->bounds(duel.get());
    const Rect mark = duel->childByName("mark1")->bounds(duel.get());
    EXPECT_FLOAT_EQ(mark.x, deck.x);
    EXPECT_FLOAT_EQ(mark.width, deck.width);
    // Waiting does not free the pump; Continue has to, and it must open the gate in the same
    // press.
    advance(6000);
    EXPECT_TRUE(duel->isPumpPaused());
    press("btnAddNew");
    EXPECT_FALSE(duel->isPumpPaused());
    EXPECT_TRUE(duel->acceptClicks2);
}

TEST_F(TutorSteps, ALayoutEndingUnderABoxKeepsWhatTheBoxClosed) {
    card("H1", "POW-FIRE", true);
    // The gate a whitelisting box closed, and the pump the death mode holds,
    // stay as the box left them until it goes; the opening box lets a drawn
    // card's layout open the gate.
    struct Case {
        // The gate is acceptClicks2 and the pump is the rules timer; each row says which of them
        // the open box keeps closed.
        const char* step;
        bool gateHeld, pumpHeld;
    };
    // H1 is the only card, so ATTACK1 has no wolf to allow, yet it holds the gate all the same.
    for (const Case& c : {Case{"DUELSTARTED1", false, false}, Case{"INVOKEPOWER2", true, false},
                          Case{"ATTACK1", true, false}, Case{"DEATHMODE", true, true}}) {
        SCOPED_TRACE(c.step);
        duel->launchTutorialStep(c.step);
        ASSERT_THAT(boxes(), ElementsAre(c.step));
        // These three calls imitate a layout: stop the pump, ask for the gate to open, start the
        // pump. Under DEATHMODE neither request may take effect.
        duel->setTimerRulesState(false);
        duel->setAcceptClicks(true);
        duel->setTimerRulesState(true);
        EXPECT_EQ(duel->acceptClicks2, !c.gateHeld);
        EXPECT_EQ(duel->isPumpPaused(), c.pumpHeld);
        duel->closeTutorialBoxes();
        // The same requests again, now without a box. They must work, so what was refused above
        // was held by the box and not lost for good.
        duel->setAcceptClicks(true);
        duel->setTimerRulesState(true);
        EXPECT_TRUE(duel->acceptClicks2) << "the box gone, the gate opens";
        EXPECT_FALSE(duel->isPumpPaused());
    }
}

// ----- the combat pause -----

class TutorCombat : public TutorScreens {
  protected:
    // An own wolf attacks, the opponent's wolf defends (or nobody does).
    void fight(bool defended, const std::string& attackerCode = "CRE-WOLF") {
        // The counter gives each combat fresh ids, such as A1 and D1, so cards of earlier fights
        // are not mixed up with these.
        duel->lastCardAttaking = card("A" + std::to_string(++n_), attackerCode, false, 0, 300, 300);
        duel->lastCardDefending =
            defended ? card("D" + std::to_string(n_), "CRE-WOLF2", false, 1, 300, 100) : nullptr;
        // A combat runs with the pump stopped, so a pause that nobody ends would leave the duel
        // standing still.
        duel->setTimerRulesState(false);
    }
    int n_ = 0;
};

TEST_F(TutorCombat, TheFirstThreeDefendedCombatsPauseAndTheFourthRunsThrough) {
    // One row for each combat, with the boxes in the order they open. The explanation comes once
    // and the result three times, so the fourth combat has nothing left to show.
    const std::vector<std::vector<std::string>> shown = {
        {"EXPLAIN_ATTACK_MECH", "ATTACKING_DEFENDER"},
        {"ATTACKING_DEFENDER"},
        {"ATTACKING_DEFENDER"},
        {}};
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(i);
        fight(true);
        duel->calls.clear();
        std::vector<std::string> seen;
        const bool paused = duel->tutorialPausesCombat();
        EXPECT_EQ(paused, !shown[i].empty());
        // Continue on the explanation opens the result, so the first combat goes round twice. The
        // combat must not go on before the last box is closed.
        while (!boxes().empty()) {
            seen.push_back(boxes().back());
            advance(6000);
            EXPECT_TRUE(duel->isPumpPaused()) << "the box holds the paused combat";
            EXPECT_TRUE(duel->calls.empty());
            press("btnAddNew");
        }
        EXPECT_EQ(seen, shown[i]);
        // One resume for the whole pause, however many boxes it had; two would carry out the same
        // combat twice.
        EXPECT_EQ(duel->calls, paused ? std::vector<std::string>{"completeDefenseMove2 again"}
                                      : std::vector<std::string>{});
        // The flag that lets the resumed combat through must be down again, or the next one would
        // not pause.
        EXPECT_FALSE(duel->avoidTutoPartDefenseMove);
        for (const char* mark : {"mark1", "mark2", "mark11", "mark22"})
            EXPECT_FALSE(duel->childByName(mark)) << mark;
    }
}

TEST_F(TutorCombat, TheHeroTakingARangedAndAPlainAttackPausesOnceEach) {
    for (const char* attacker : {"CRE-ARCHER", "CRE-WOLF", "CRE-ARCHER", "CRE-WOLF"}) {
        fight(false, attacker);
        // The counter grows by one with each fight, so the first archer and the first wolf pause
        // and their repeats do not. The two kinds are counted apart.
        const bool first = n_ <= 2;
        EXPECT_EQ(duel->tutorialPausesCombat(), first) << attacker;
        if (first) {
            EXPECT_THAT(boxes(), ElementsAre(std::string(attacker) == "CRE-ARCHER"
                                                 ? "ATTACKRANGECREATURE"
                                                 : "ATTACKING_NODEFENDER"));
            EXPECT_TRUE(marked("mark1"));
            press("btnAddNew");
        }
    }
}

TEST_F(TutorCombat, NoPauseForTheReEntryAnotherLevelAnObserverOrAfterSkip) {
    struct Case {
        const char* name;
        bool again, observer, skipped;
        int level;
    };
    // Each row changes one condition. The steps have not been shown in this test, so without that
    // condition the combat would pause.
    const Case cases[] = {{"re-entry", true, false, false, 1},
                          {"level 2", false, false, false, 2},
                          {"observer", false, true, false, 1},
                          {"skipped", false, false, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fight(true);
        // This flag marks the combat coming back after its box; pausing it again would show the
        // next box instead of finishing the move.
        duel->avoidTutoPartDefenseMove = c.again;
        duel->isObserver = c.observer;
        app->player().apply([&](PlayerRecord& r) {
            r.duelTutorialSkipped = c.skipped;
            r.globalPlayerLevel = c.level;
        });
        EXPECT_FALSE(duel->tutorialPausesCombat());
        EXPECT_THAT(boxes(), IsEmpty());
    }
}

TEST_F(TutorCombat, APauseWhoseBoxGoesOtherwiseStillResumesTheCombat) {
    enum Closer { DelayedLaunch, ContinueOver, SkipOver };
    // Three ways for the combat's box to go without its own Continue. In each of them the stopped
    // combat must still go on, and just once.
    const std::pair<const char*, Closer> cases[] = {
        {"a delayed launch", DelayedLaunch},
        {"Continue on an information box over it", ContinueOver},
        {"Skip on a box over it", SkipOver},
    };
    for (const auto& [name, closer] : cases) {
        SCOPED_TRACE(name);
        VHTutorialMsg::forgetStepsShown();
        // Counts the result as shown once, so the combat opens it directly without the explanation
        // and a single close must be enough to resume.
        VHTutorialMsg::stepsDone["ATTACKING_DEFENDER"] = "1";
        app->player().apply([&](PlayerRecord& r) { r.duelTutorialSkipped = false; });
        fight(true);
        duel->calls.clear();
        ASSERT_TRUE(duel->tutorialPausesCombat());
        if (closer == DelayedLaunch) {
            duel->myCurrentTurn = 1;
            // A power on turn 1 arms INVOKECRIATURE. When the wait ends, that guided launch takes
            // the combat's box away.
            duel->tutorialOnOwnInvocation(card("P9", "POW-FIRE", false));
            advance(2100);
        } else if (closer == ContinueOver) {
            // Information opens over the combat's box instead of replacing it, so two boxes are
            // open when Continue is pressed.
            duel->launchTutorialStep("HAND_FULL");
            press("btnAddNew");
        } else {
            duel->launchTutorialStep("INFO_RANKED");
            duel->tutorialSkipped();
        }
        EXPECT_EQ(duel->count("completeDefenseMove2 again"), 1u);
        for (const char* mark : {"mark11", "mark22"}) EXPECT_FALSE(duel->childByName(mark));
        app->unloadScreen("VHTutorialMsg");
    }
}

TEST_F(TutorCombat, TheExplanationClosedOtherwiseGoesOnToTheResult) {
    fight(true);
    ASSERT_TRUE(duel->tutorialPausesCombat());
    // The explanation is the first of two boxes. Closing it through the box above must lead to the
    // result, and the combat may resume only after that one.
    duel->launchTutorialStep("YELLOW_CARD");
    press("btnAddNew");
    EXPECT_THAT(boxes(), ElementsAre("ATTACKING_DEFENDER"));
    EXPECT_EQ(duel->count("completeDefenseMove2 again"), 0u);
    press("btnAddNew");
    EXPECT_EQ(duel->count("completeDefenseMove2 again"), 1u);
}

// ----- the combat's explanation text -----

class TutorCombatText : public TutorScreens {
  protected:
    // The texts are cut down so that each value shows at a known place. The first bracket is the
    // fate of the opponent's card and the second that of the own card, whoever attacks.
    void SetUp() override {
        TutorScreens::SetUp();
        text("TUT_DUEL_RESULT",
             "Y%YOUR_ATTACK/%YOUR_DEFENSE O%OPP_ATTACK/%OPP_DEFENSE [%1 %2] [%3 %4]%ARMOUR");
        text("TUT_ARMOUR_INFO", " A%1-%2");
        text("IS_DESTROYED", "dead");
        text("IS_NOT_DESTROYED", "alive");
        text("EQ_H", "ge");
        text("LOWER", "lt");
        text("TUT_DUEL_RESULT_DECUTED_YOU", "you %1-%2=%3");
        text("TUT_DUEL_RESULT_DECUTED_OPP", "opp %1-%2=%3");
    }
    // A creature with those values and the life it shows now.
    VHDuelEx::CardView creature(const std::string& id, int seatIndex, int attack, int life,
                                int armour) {
        // The values belong to the code and not to the card, so each id needs a code of its own.
        const std::string code = "T-" + id;
        cardServices->add(code, {{"TYPE", "3"},
                                 {"SKILLCODE[0]", "SKILL-C-ATTACK"},
                                 {"SKILLVALUE[0]", std::to_string(attack)},
                                 {"SKILLCODE[1]", "SKILL-C-PV"},
                                 {"SKILLVALUE[1]", "9"},
                                 {"SKILLCODE[2]", "SKILL-C-DEFENSE"},
                                 {"SKILLVALUE[2]", std::to_string(armour)}});
        auto view = card(id, code, false, seatIndex);
        auto c = std::dynamic_pointer_cast<VHCardCriatureEx>(view);
        // The shown life differs from the 9 in the card's data, so a text that took the printed
        // value would fail.
        c->life->setText(std::to_string(life));
        return view;
    }
};

TEST_F(TutorCombatText, TheResultNamesWhatIsDestroyedAndWhatTheHeroLoses) {
    struct Case {
        const char* name;
        bool ownAttacks;
        int ownAttack, ownLife, ownArmour, oppAttack, oppLife, oppArmour;
        const char* text;
    };
    // In the first row 5 beats a life of 2, so the card is dead and the rest, 5-2=3, is lost. With
    // own armour 1 an attack of 3 counts as 2, which still destroys a life of 2; with armour 2 it
    // counts as 1 and the card lives. The line about the loss subtracts the life alone. Without a
    // loss the blank line stands before the text, not after it.
    const Case cases[] = {
        {"own attack breaks through", true, 5, 3, 0, 1, 2, 0,
         "Y5/3 O1/2 [dead ge] [alive lt]\n\nyou 5-2=3"},
        {"own attack just destroys", true, 2, 3, 0, 3, 2, 0, "\n\nY2/3 O3/2 [dead ge] [dead ge]"},
        {"own attack too weak", true, 1, 3, 0, 1, 4, 0, "\n\nY1/3 O1/4 [alive lt] [alive lt]"},
        {"own armour saves the defender's card", false, 1, 2, 1, 3, 5, 0,
         "Y1/2 O3/5 [alive lt] [dead ge] A1-1\n\nopp 3-2=1"},
        {"own armour holds", false, 1, 2, 2, 3, 5, 0,
         "Y1/2 O3/5 [alive lt] [alive lt] A2-2\n\nopp 3-2=1"},
        {"the opponent's armour is shown, not counted", true, 3, 4, 0, 2, 3, 4,
         "\n\nY3/4 O2/3 [dead ge] [alive lt] A4-4"},
        {"the attacker's armour comes first", false, 0, 5, 1, 1, 6, 2,
         "\n\nY0/5 O1/6 [alive lt] [alive lt] A2-2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto own = creature(std::string("O") + c.name, 0, c.ownAttack, c.ownLife, c.ownArmour);
        auto opp = creature(std::string("P") + c.name, 1, c.oppAttack, c.oppLife, c.oppArmour);
        // The same two cards swap roles here, while Y stays the hero's card and O the opponent's.
        duel->lastCardAttaking = c.ownAttacks ? own : opp;
        duel->lastCardDefending = c.ownAttacks ? opp : own;
        EXPECT_EQ(duel->attackingDefenderText(), c.text);
    }
}

TEST_F(TutorCombatText, TheBoxMarksBothCardsValues) {
    auto own = creature("A", 0, 2, 3, 0);
    auto opp = creature("B", 1, 1, 1, 0);
    duel->lastCardAttaking = own;
    duel->lastCardDefending = opp;
    // Skips the explanation, so the first box to open is the result, the one with the marks on the
    // values.
    VHTutorialMsg::stepsDone["ATTACKING_DEFENDER"] = "1";
    ASSERT_TRUE(duel->tutorialPausesCombat());
    EXPECT_EQ(box()->msgText, duel->attackingDefenderText());
    const float s = app->scaleVNumber(1);
    const Rect a = own->bounds(duel.get());
    EXPECT_FLOAT_EQ(duel->childByName("mark1")->x(), a.x);
    // Placed from the card's right edge, whereas mark1 starts at its left; the offset and the
    // width of 27 both follow the screen's scale.
    EXPECT_FLOAT_EQ(duel->childByName("mark11")->x(), a.right() - 58.5f * s);
    EXPECT_FLOAT_EQ(duel->childByName("mark2")->y(), opp->bounds(duel.get()).y);
    EXPECT_TRUE(marked("mark22"));
    EXPECT_FLOAT_EQ(duel->childByName("mark1")->width(), 27 * s);
}

}  // namespace
}  // namespace vh::test

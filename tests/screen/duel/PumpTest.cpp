/*
 * Follows packages from their delivery to the step they cause: they wait in pendingRules, the pump
 * takes them one per tick, and setTimerRulesState pauses or resumes it. The later tests open duels
 * through the client and follow them from the first request to the unload, also when another duel
 * takes over and answers to the old one are still due. Reading the requests empties them, so a
 * bare requests() drops the earlier lines before the part a test checks.
 */
#include "screen/duel/DuelFixture.h"

namespace vh::test {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

using Pump = OneDuel;

TEST_F(Pump, TakesOnePackagePerTick) {
    duel->initializedBaseData = true;
    std::string burst;
    for (int i = 0; i < 20; ++i) {
        // The packages are joined by the separator and sent as one text, so all twenty are there
        // before the first tick. A pump that emptied its queue at once would show 20 in the first
        // count.
        burst += event("duel.evt.totalrunes", "n=" + std::to_string(i)) + "@#@";
    }
    serverSends(burst);
    // One frame of 33 ms holds three or four ticks of 10 ms.
    const auto first = duel->count("processTotalCards");
    EXPECT_GE(first, 1u);
    EXPECT_LE(first, 4u);
    // Twenty ticks of 10 ms need about 200 ms, so 300 are enough for the rest.
    pump(300);
    EXPECT_EQ(duel->count("processTotalCards"), 20u);
}

TEST_F(Pump, DuringSetupOnlySetupRepliesRunAndTheRestKeepTheirOrder) {
    // The request has to go out first, because an answer that was not asked for is not applied.
    duel->fetchDuelPlayers();
    deliver(event("duel.evt.playerjoined", ""));
    deliver(event("duel.evt.totalrunes", ""));
    deliver(answer("duel.getduelplayers", "rc=true&"));
    pump();
    // The answer arrived last and still overtakes the two events, which stay queued until the
    // setup is over.
    EXPECT_THAT(duel->calls, ElementsAre("hideSendingCommand", "processDuelPlayers"));
    EXPECT_EQ(duel->pendingRules.size(), 2u);
    requests();
    // The players list names the own nick: the setup is over.
    duel->initializedBaseData = true;
    pump();
    // The joined player runs first and asks for the list again; the total of cards comes after it.
    // The request of the first fetch was dropped above, so this one can only come from the event.
    EXPECT_THAT(requestRules(), ElementsAre("duel.getduelplayers"));
    EXPECT_EQ(duel->calls.back(), "processTotalCards");
    EXPECT_TRUE(duel->pendingRules.empty());
}

TEST_F(Pump, PausedPumpQueuesAndAResumeWhileRunningChangesNothing) {
    duel->initializedBaseData = true;
    // Resuming twice must leave one running pump, as a pump that is already running takes no
    // notice of it.
    duel->setTimerRulesState(true);
    duel->setTimerRulesState(true);
    EXPECT_FALSE(duel->isPumpPaused());
    duel->loadedResults = true;  // the guard leaves an ended duel alone
    duel->setTimerRulesState(false);
    deliver(event("duel.evt.totalrunes", ""));
    // Many ticks' worth of time, so a pump that was not really paused would have taken the
    // package.
    pump(200);
    EXPECT_EQ(duel->count("processTotalCards"), 0u);
    EXPECT_EQ(duel->pendingRules.size(), 1u);
    duel->setTimerRulesState(true);
    pump();
    EXPECT_EQ(duel->count("processTotalCards"), 1u);
}

TEST_F(Pump, AZoomThatWaitedForTheResumeOpensOnlyForACardStillToBeZoomed) {
    struct Case {
        const char* name;
        bool onTable;
        bool destroyed;
        bool hiddenOwner;  // a face-down card of the opponent
        bool combat;
        bool zooms;
    };
    // A resume has three outcomes: the zoom opens and the pump stays paused, the zoom is dropped
    // and the pump runs, or, during a combat, the zoom is kept and the pump runs. Only the first
    // row opens it.
    const Case cases[] = {
        {"on the table", true, false, false, false, true},
        {"gone", false, false, false, false, false},
        {"destroyed", true, true, false, false, false},
        {"foreign face down", true, false, true, false, false},
        {"during a combat", true, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        duel->calls.clear();
        // The cases share one duel, so cards and an attacker left from the case before would
        // change the outcome of the next.
        duel->playerCards.assign(2, {});
        duel->lastCardAttaking = nullptr;
        auto card = boardCard(*duel, "Z1", c.hiddenOwner ? 1 : 0);
        card->isDestroyed = c.destroyed;
        card->isHidden = c.hiddenOwner;
        // The card is made on the board and the boards are then emptied, so it still exists but
        // lies nowhere. The attacker is added afterwards, or it would be swept away too.
        if (!c.onTable) duel->playerCards.assign(2, {});
        if (c.combat) duel->lastCardAttaking = boardCard(*duel, "A1", 1);
        duel->setTimerRulesState(false);
        // Set while the pump is paused, because the resume on the next line is what looks at it.
        duel->lastCardToZoomOnBackground = card;
        duel->setTimerRulesState(true);
        EXPECT_EQ(duel->count("btnZoomClicked"), c.zooms ? 1u : 0u);
        if (c.zooms) {
            EXPECT_EQ(duel->lastSelectedUnit, card);
        }
        // The zoom keeps the pump paused; any other resume starts it.
        EXPECT_EQ(duel->isPumpPaused(), c.zooms);
        // A combat keeps the waiting zoom for a later resume.
        EXPECT_EQ(duel->lastCardToZoomOnBackground != nullptr, c.combat);
    }
}

TEST_F(Pump, AnAbandonedDuelDropsWhatItIsGiven) {
    duel->doProcessRules = false;
    // The queue is looked at right after the delivery, with no pump() between, so the package was
    // never left waiting.
    deliver(event("duel.evt.totalrunes", ""));
    EXPECT_TRUE(duel->pendingRules.empty());
}

// ----- life cycle -----

class LifeCycle : public DuelScreens {};

TEST_F(LifeCycle, TheFirstRequestCarriesTheIdGivenBeforeTheStart) {
    auto duel = openDuel("D7");
    pump();
    auto lines = requests();
    ASSERT_FALSE(lines.empty());
    // The id must be set before the start, since this first request already carries it. Both seats
    // have their board and hand lists by then, so later packages can index them.
    EXPECT_EQ(lines.front(), "exec,duel.getduelinfo,SID,NONE,\"id=D7&\"");
    EXPECT_EQ(app->getActualListenerEx(), duel);
    EXPECT_EQ(duel->playerCards.size(), 2u);
    EXPECT_EQ(duel->playerHandCards.size(), 2u);
}

TEST_F(LifeCycle, ATournamentMoveAbandonsTheOldDuelSilentlyAndDropsItsReplies) {
    auto old = openDuel("D1");
    pump();
    requests();
    old->initializedBaseData = true;
    old->fetchDuelPlayers();
    deliver(event("duel.evt.end.dead", "duelid=D1&"));  // a delayed step is on its way
    deliver(event("match.evt.gotoduel", "duelid=D2&room=R9&"));
    auto lines = requestRules();
    // The old duel's own fetch comes first, then its four ways of leaving, and only then the new
    // duel's request. There is no room switch among them, because the player goes straight on to
    // the next duel.
    EXPECT_THAT(lines, ElementsAre("duel.getduelplayers", "duel.surrender", "duel.cancelduel",
                                   "duel.unjoin", "duel.unjoinasobserver", "duel.getduelinfo"));
    EXPECT_THAT(lines, Not(Contains("cityroom.switchprincipalroom")));
    EXPECT_FALSE(old->doProcessRules);
    EXPECT_TRUE(old->isUnloaded);
    auto fresh = std::dynamic_pointer_cast<ProbeDuel>(app->getActualListenerEx());
    ASSERT_TRUE(fresh);
    ASSERT_NE(fresh, old);
    EXPECT_EQ(fresh->duelId, "D2");
    // The old duel's answers come first (a players list names no duel);
    // only the new one's are applied.
    fresh->fetchDuelPlayers();
    // Answers are matched to requests by rule and order. The old duel left one open request of
    // each kind, so the first answer of each pair belongs to it and the second to the new duel.
    deliver(answer("duel.getduelinfo", "rc=true&"));
    deliver(answer("duel.getduelinfo", "rc=true&"));
    deliver(collection("duel.getduelplayers", {{"OldFoe"}}));
    deliver(collection("duel.getduelplayers", {{"NewFoe"}}));
    // Longer than the 3500 ms that an ended duel waits for its results, so the old duel's delayed
    // step would have shown up by now.
    pump(5000);
    EXPECT_EQ(fresh->count("processDuelInfo"), 1u);
    EXPECT_EQ(fresh->count("processDuelPlayers"), 1u);
    // Nothing of the old screen acts once it is gone.
    EXPECT_EQ(old->count("loadDuelResults"), 0u);
    EXPECT_EQ(old->count("processDuelInfo"), 0u);
}

// A second duel sent while the first still loads: the server may never
// answer the first duel's information, or answer it late. Either way the
// new duel gets its own once, and asks no more after it.
TEST_F(LifeCycle, ADuelLeftWhileLoadingNeverHoldsBackTheNextDuelsInformation) {
    struct Case {
        const char* name;
        int answersBeforeTheNewRequest;
    };
    // With the loop further down, each case delivers three answers, 1 + 2 or 2 + 1, as many as
    // there are requests: the left duel's, the new duel's and its repeat.
    const Case cases[] = {{"the left duel's request never answered", 1},
                          {"the left duel's request answered late", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework runs these once per test, not per case. Without them, answers still
        // due from the first case would be counted in the second.
        TearDown();
        SetUp();
        auto old = openDuel("D1");
        pump();
        requests();
        deliver(event("match.evt.gotoduel", "duelid=D2&room=R9&"));
        auto fresh = std::dynamic_pointer_cast<ProbeDuel>(app->getActualListenerEx());
        ASSERT_TRUE(fresh && fresh != old);
        EXPECT_THAT(requestRules(), Contains("duel.getduelinfo"));
        for (int i = 0; i < c.answersBeforeTheNewRequest; ++i) {
            deliver(answer("duel.getduelinfo", "rc=true&player_creator=Rival&"));
        }
        pump(500);
        // The new duel's first request was already read above, so this line is its repeat, and
        // there must be exactly one.
        EXPECT_THAT(requests(), ElementsAre("exec,duel.getduelinfo,SID,NONE,\"id=D2&\""));
        // The server answers what it was asked, the repeat included.
        for (int i = 0; i < 3 - c.answersBeforeTheNewRequest; ++i) {
            deliver(answer("duel.getduelinfo", "rc=true&player_creator=Rival&"));
        }
        pump(500);
        // However the answers fall, one is applied and the surplus ones cause neither a second
        // step nor another request.
        EXPECT_EQ(fresh->count("processDuelInfo"), 1u);
        EXPECT_TRUE(requests().empty());
    }
}

TEST_F(LifeCycle, AnAnswerNobodyAskedForIsNotApplied) {
    auto duel = openDuel();
    pump();
    // Opening the duel has sent one request for its information and none for the players, so one
    // answer is due for the first rule and none for the second.
    duel->calls.clear();
    deliver(answer("duel.getduelinfo", "rc=true&"));  // the answer to its own request
    deliver(answer("duel.getduelinfo", "rc=true&"));  // one more than it asked
    deliver(answer("duel.getduelplayers", "rc=true&"));
    pump();
    EXPECT_EQ(duel->count("processDuelInfo"), 1u);
    EXPECT_EQ(duel->count("processDuelPlayers"), 0u);
}

TEST_F(LifeCycle, AFreshClientStartsTheHandOverFieldsAnew) {
    auto duel = openDuel();
    // These fields are static and outlive the duel object, so without a reset the values of one
    // session would reach the next.
    VHDuelEx::comesFromMatch = true;
    VHDuelEx::myMaxLife = 30;
    VHDuelEx::finalLife = 12;
    VHDuelEx::campaignHero = "TRAINER_OWL";
    VHDuelEx::campaignHeroQuest = "Q1";
    app->player().apply([&](PlayerRecord& r) { r.duelTutorialSkipped = true; });
    // The result screen reads them after the duel's unload: it keeps them.
    duel->unLoad();
    EXPECT_EQ(VHDuelEx::finalLife, 12);
    EXPECT_EQ(VHDuelEx::myMaxLife, 30);
    // The new client does the reset, not the unload before it.
    startClient(1024, 768);
    EXPECT_FALSE(VHDuelEx::comesFromMatch);
    EXPECT_EQ(VHDuelEx::myMaxLife, 0);
    EXPECT_EQ(VHDuelEx::finalLife, 0);
    EXPECT_FALSE(VHDuelEx::campaignHero);
    EXPECT_FALSE(VHDuelEx::campaignHeroQuest);
    EXPECT_FALSE(app->duelTutorialSkipped);
}

TEST_F(LifeCycle, UnloadStopsTheTimersAndLeavesTheRoomUnlessAbandoned) {
    for (bool abandoned : {false, true}) {
        SCOPED_TRACE(abandoned ? "abandoned" : "left");
        app->player().apply([&](PlayerRecord& r) {
            r.globalPlayerLevel = 30;
            r.globalLastRoom = "SOMEWHERE";
        });
        auto duel = openDuel();
        pump();
        requests();
        // Also a static field, but one that the unload itself clears, unlike the life values that
        // the result screen still reads.
        duel->campaignHero = "TRAINER";
        duel->doProcessRules = !abandoned;
        duel->unLoad();
        // Holds for a pump that was never started as well as for a paused one; only a running pump
        // fails.
        EXPECT_FALSE(duel->isPumpStarted() && !duel->isPumpPaused());
        EXPECT_FALSE(duel->campaignHero);
        EXPECT_EQ(duel->parentVorhast, nullptr);
        const auto rules = requestRules();
        // A duel that is left asks once for the room switch. An abandoned one asks for none, as
        // with the move to another duel above.
        EXPECT_EQ(std::count(rules.begin(), rules.end(), "cityroom.switchprincipalroom"),
                  abandoned ? 0 : 1);
    }
}

}  // namespace vh::test

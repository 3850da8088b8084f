/*
 * Plays server turn events into a duel table and checks how the turn clock, the own-turn controls,
 * the End turn and concede requests and the deck counters react. The running fixture opens, seats
 * and starts a table, then empties the logs, so a test sees what it caused itself. From there
 * turnOf() feeds in a turn change, tick() passes one clock second and advance() lets animations
 * play. Results are read from the duel's fields, from sent(), from the sounds and from
 * turns->calls; turns and duel point to the same object.
 */
#include "core/tutorial/VHTutorialMsg.h"
#include "screen/duel/TurnsFixture.h"

namespace vh::test {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// A running table of "Hero" against "Rival" at the default size.
class TurnsRunning : public TurnsTable {
  protected:
    // Order matters: the duel must be seated before it runs, and the logs are emptied last because
    // opening and starting fill them too.
    void SetUp() override {
        open(1024, 640);
        seatBoth();
        run();
        requests();
        audio->clearEffects();
        turns->calls.clear();
    }
    void turnOf(const std::string& who, int seconds = 45) {
        apply(event(
            "duel.evt.beginplayerturn",
            "nick=" + who + "&turn_max_time=" + std::to_string(seconds) + "&total_duel_time=80&"));
    }
    // One second of the turn clock.
    void tick() { duel->timeTurnTimeActions(); }
    size_t banners() const { return named("banner"); }
};

TEST_F(TurnsRunning, TheStartAsksTheLimitsOnceAndTheRunningDuelShowsThePane) {
    EXPECT_TRUE(duel->isRunning);
    EXPECT_TRUE(shown(duel->backCardsIns));
    EXPECT_EQ(duel->btnStart->parent(), nullptr);
    EXPECT_TRUE(duel->timerTurnTime->running());
    // The duel already started in SetUp, so this is a second start. The exact list shows that the
    // request for the skill limits isn't repeated, while these two are.
    run();
    EXPECT_THAT(sent(), ElementsAre("duel.advduel.getplayingrunes id=D1",
                                    "player.getplayerinfo nick=Rival"));
}

TEST_F(TurnsTable, AnObserverAsksNoLimitsAndGetsNoEndTurn) {
    // Built on TurnsTable because the running fixture would seat Hero as a player. The button
    // handler is called directly below, so a hidden button isn't the sole thing that stops an
    // observer's request.
    open(1024, 640);
    seatBoth(true);
    EXPECT_THAT(sent(), Not(Contains(testing::StartsWith("duel.advduel.getplayerskillsvalues"))));
    apply(event("duel.evt.beginplayerturn", "nick=Watched&turn_max_time=30&"));
    EXPECT_FALSE(shown(duel->btnEndTurn));
    EXPECT_FALSE(shown(duel->btnExpandUp));
    duel->btnEndTurnClicked();
    EXPECT_THAT(sent(), Not(Contains(testing::StartsWith("duel.advduel.endturn"))));
}

TEST_F(TurnsRunning, AFortyFiveSecondTurnWarnsAtHalfTimeThenFiveTimesInRed) {
    turnOf("Hero");
    std::vector<int> warnedAt;
    for (int t = 44; t >= 0; --t) {
        // Emptied before the tick, so a sound counted below belongs to this second alone.
        audio->clearEffects();
        tick();
        ASSERT_EQ(duel->currentTurnTime, t);
        if (soundCount("clock1") > 0) warnedAt.push_back(t);
    }
    // 45 / 2 = 22 in whole seconds gives the half-time warning; 15 down to 11 give the other five,
    // and from 10 to 0 the clock is silent.
    EXPECT_THAT(warnedAt, ElementsAre(22, 15, 14, 13, 12, 11));
    EXPECT_EQ(textOf(duel->turnTimeIconLabel), "0");
    auto clockText = std::dynamic_pointer_cast<BitmapTextField>(duel->turnTimeIconLabel);
    EXPECT_EQ(clockText->color(), 0xFF1B1Bu);
    EXPECT_EQ(named("clockParticle"), 1u);
    // A tick at zero must leave zero, not count into negative time.
    tick();
    EXPECT_EQ(duel->currentTurnTime, 0);

    // More time in the red phase: white again, the particle let go.
    apply(event("duel.evt.vorhast.updateturntime", "time=20&"));
    // The clock stood at 0, so a grant of 20 and one tick leave 19, the number expected in the
    // child's name below.
    tick();
    EXPECT_EQ(clockText->color(), 0xFFFFFFu);
    EXPECT_EQ(named("clockParticle"), 0u);
    EXPECT_EQ(named("kkk.19"), 1u);
}

TEST_F(TurnsRunning, TheTurnChangeShowsItsBannerAndButtonsForTheOwnTurnOnly) {
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 4; });
    turnOf("Hero");
    EXPECT_EQ(duel->activePlayer, "Hero");
    EXPECT_EQ(banners(), 1u);
    EXPECT_TRUE(played("endTurn"));
    EXPECT_THAT(turns->calls, Contains("zoomOut"));
    for (const auto& c : {duel->btnEndTurn, duel->btnExpandUp, duel->btnAttackWithAll}) {
        EXPECT_TRUE(shown(c));
    }
    EXPECT_EQ(duel->myCurrentTurn, 1);
    EXPECT_EQ(textOf(duel->timeIconLabel), "80m");
    advance(4000);
    EXPECT_EQ(banners(), 0u) << "the banner crosses and goes";

    turnOf("Rival");
    for (const auto& c : {duel->btnEndTurn, duel->btnExpandUp, duel->btnAttackWithAll}) {
        EXPECT_FALSE(shown(c));
    }
    EXPECT_THAT(turns->calls, Contains("btnCloseSelectorsClicked"));
    // Own turns alone are counted: the rival's turn leaves the 1 as it was.
    EXPECT_EQ(duel->myCurrentTurn, 1);
    EXPECT_EQ(duel->currentTurnTimeHalf, 22);
}

TEST_F(TurnsRunning, TheMulliganIsOfferedOnTheFirstOwnTurnsWhileSomeRemain) {
    apply(collection("duel.advduel.getplayerskillsvalues",
                     {{"0", "SKILL-A-MULLIGAN", "1"}, {"0", "SKILL-A-MAXCRIATURESPAWN", "5"}}));
    EXPECT_EQ(duel->molliganValue, 1);
    EXPECT_EQ(duel->maxCriatures, 5);
    EXPECT_EQ(turns->count("showMulliganControls"), 0u) << "not before the own turn";
    turnOf("Hero");
    EXPECT_EQ(turns->count("showMulliganControls"), 1u);
    // Counted before the turn is: the second own turn offers it again,
    // the third no more.
    turnOf("Rival");
    turnOf("Hero");
    // With a limit of 1, the own turns already counted are 0, 1 and 2 at the three checks, so the
    // first two offer and the third doesn't. The log isn't cleared in between, so the count is a
    // running total.
    EXPECT_EQ(turns->count("showMulliganControls"), 2u);
    turnOf("Rival");
    turnOf("Hero");
    EXPECT_EQ(turns->count("showMulliganControls"), 2u);
}

TEST_F(TurnsRunning, ALevelOnePlayersSecondTurnLaunchesTheStepOfWhatTheHandHolds) {
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 1; });
    turnOf("Hero");
    turnOf("Rival");
    turnOf("Hero");
    EXPECT_THAT(turns->calls, Contains("launchTutorialStep INVOKECREATURE2"));

    // A power in the hand asks for the power first.
    open(1024, 640);
    // open() replaced both duel and turns, so the new table has to be seated and started again,
    // and its log holds nothing from the first half.
    seatBoth();
    run();
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 1; });
    inHand(0, "CRE-A", "c0");
    inHand(0, "POW-A", "p0");
    turnOf("Hero");
    turnOf("Rival");
    // Cleared here so that both expectations below judge the second own turn alone.
    turns->calls.clear();
    turnOf("Hero");
    EXPECT_THAT(turns->calls, Contains("launchTutorialStep INVOKEPOWER2"));
    EXPECT_THAT(turns->calls, Not(Contains("launchTutorialStep INVOKECREATURE2")));
}

TEST_F(TurnsRunning, EndTurnSendsOnTheOwnTurnOnlyAndAlwaysLeavesPowerSelection) {
    turnOf("Rival");
    turns->calls.clear();
    // Off turn, the press still sounds and still ends power selection; just the request is held
    // back.
    duel->btnEndTurnClicked();
    EXPECT_TRUE(played("btnPressed"));
    EXPECT_THAT(sent(), Not(Contains("duel.advduel.endturn id=D1&")));
    EXPECT_THAT(turns->calls, Contains("setPowerSelectionMode off"));

    turnOf("Hero");
    // The tutorial step can withhold the request even on the own turn: this one blocks it, while
    // DUELSTARTED1 below lets it through.
    duel->activeTutorialStep = "TUT_ZOOM_INFO";
    duel->btnEndTurnClicked();
    EXPECT_THAT(sent(), Not(Contains("duel.advduel.endturn id=D1&")));

    duel->activeTutorialStep = "DUELSTARTED1";
    duel->btnEndTurnClicked();
    EXPECT_THAT(sent(), Contains("duel.advduel.endturn id=D1&"));
    // Input closes and the button hides as soon as the request leaves, so a second press can't
    // follow before the answer.
    EXPECT_FALSE(duel->acceptClicks2);
    EXPECT_FALSE(shown(duel->btnEndTurn));
    EXPECT_TRUE(shown(duel->imgSendCommandIns));

    // A refusal gives the button and the input back; any answer ends the
    // mulligan offers.
    apply(answer("duel.advduel.endturn", "rc=false&"));
    EXPECT_TRUE(duel->acceptClicks2);
    EXPECT_TRUE(shown(duel->btnEndTurn));
    EXPECT_TRUE(duel->stopShowingMulligan);
}

// Whatever closed the table last (the player's own End turn, a card still
// coming in), the change of turn opens it again by itself: on the own turn
// the next End turn is sent, and on the opponent's the player's taps count.
TEST_F(TurnsRunning, EveryTurnChangeOpensTheTableItFoundClosed) {
    const struct {
        const char* closedBy;
        const char* next;
    } cases[] = {
        {"endturn", "Rival"},
        {"endturn", "Hero"},
        {"card", "Rival"},
        {"card", "Hero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.closedBy) + " then " + c.next);
        // Starts from the other player's turn, so that c.next is a real change of turn.
        turnOf(std::string(c.next) == "Hero" ? "Rival" : "Hero");
        // The button closes the table on the own turn only. The case of "endturn" then "Hero"
        // starts on the rival's turn, so it takes the other branch and closes the table directly.
        if (std::string(c.closedBy) == "endturn" && duel->isMyTurn()) {
            duel->btnEndTurnClicked();
        } else {
            duel->setAcceptClicks(false);
        }
        ASSERT_FALSE(duel->acceptClicks2);
        turnOf(c.next);
        EXPECT_TRUE(duel->acceptClicks2);
        if (duel->isMyTurn()) {
            // Drops the End turn that may have closed the table, so the one found below comes from
            // this new press.
            requests();
            duel->btnEndTurnClicked();
            EXPECT_THAT(sent(), Contains("duel.advduel.endturn id=D1&"));
        }
    }
}

TEST_F(TurnsRunning, TheConcedeButtonSendsItsRequestAndChangesNothing) {
    duel->btnConcedeTurnClicked();
    EXPECT_THAT(sent(), ElementsAre("duel.concedeturn id=D1&"));
    // The running duel took the first-turn marker away for good.
    apply(event("duel.evt.concededturn", "nick=Hero&"));
    EXPECT_EQ(named("concededTurnBack"), 0u);
}

// ----- deck counters and death mode -----

TEST_F(TurnsRunning, ALastCardDrawnStartsDeathModeAndTheNextTurnHasNoBanner) {
    app->player().apply([&](PlayerRecord& r) { r.globalPlayerLevel = 1; });
    // This static call isn't tied to the duel just opened; making it first keeps the DEATHMODE
    // step from depending on what earlier tests showed.
    VHTutorialMsg::forgetStepsShown();
    apply(event("duel.evt.totalrunes", "nick=Hero&count=1&"));
    EXPECT_EQ(textOf(duel->playerCardsLeftCnt[0]), "(1)");
    EXPECT_TRUE(shown(duel->playerCardsLeftCnt[0]));
    duel->discountCard(0, "Hero", false);
    EXPECT_EQ(duel->playerCardsLeftCntNumber[0], 0);
    EXPECT_TRUE(duel->requestedDeathMode);
    EXPECT_TRUE(played("critical"));
    EXPECT_FALSE(shown(duel->playerCardsLeftCnt[0]));
    EXPECT_EQ(banners(), 1u);
    EXPECT_THAT(turns->calls, Contains("launchTutorialStep DEATHMODE"));
    auto death = duel->childByName("deathIns.0");
    ASSERT_TRUE(death);
    // The death picture sits directly beneath the deck in drawing order, so it comes into view as
    // the deck fades from 1 to 0.
    EXPECT_EQ(duel->childIndex(death.get()) + 1, duel->childIndex(duel->deck[0].get()));
    advance(3100);
    EXPECT_FLOAT_EQ(death->alpha(), 1);
    EXPECT_FLOAT_EQ(duel->deck[0]->alpha(), 0);

    // The pending death mode costs exactly one turn banner: this change clears the flag and shows
    // none, and the next one shows its banner again.
    turnOf("Rival");
    EXPECT_EQ(banners(), 0u);
    EXPECT_FALSE(duel->requestedDeathMode);
    turnOf("Hero");
    EXPECT_EQ(banners(), 1u);
}

TEST_F(TurnsRunning, ServerCountsAndDrawsBeforeAnyCount) {
    duel->discountCard(1, "Rival", false);
    // -1 means no count has arrived yet, and a draw must not take it to -2.
    EXPECT_EQ(duel->playerCardsLeftCntNumber[1], -1) << "a draw before any count";
    apply(event("duel.evt.totalrunes", "nick=Rival&count=0&"));
    EXPECT_EQ(textOf(duel->playerCardsLeftCnt[1]), "(0)");
    // A count of 0 from the server doesn't start death mode; in the test above it was the draw
    // from 1 to 0 that did.
    EXPECT_FALSE(duel->requestedDeathMode);
    duel->discountCard(1, "Rival", false);
    duel->discountCard(1, "Rival", true);
    EXPECT_EQ(duel->playerCardsLeftCntNumber[1], 0);
    apply(event("duel.evt.totalrunes", "nick=Rival&count=junk&"));
    // Pins no exact value for an unreadable count, just that it isn't taken for cards left: 0 and
    // -1 would both pass.
    EXPECT_FALSE(duel->playerCardsLeftCntNumber[1] > 0);
    apply(event("duel.evt.totalrunes", "nick=Rival&count=7&"));
    // With true as the last argument the card goes back to the count, so 7 becomes 8 instead of 6.
    duel->discountCard(1, "Rival", true);
    EXPECT_EQ(textOf(duel->playerCardsLeftCnt[1]), "(8)");
    EXPECT_EQ(named("deathIns.1"), 0u);
}

}  // namespace vh::test

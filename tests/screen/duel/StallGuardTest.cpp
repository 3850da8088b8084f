#include <cstdlib>
#include <functional>
#include <iterator>

#include "platform/anim/AnimClock.h"
#include "screen/duel/DuelFixture.h"
#include "support/DuelReplay.h"
#include "support/DuelStream.h"

namespace vh::test {

using StallGuard = OneDuel;

TEST_F(StallGuard, APausedPumpResumesOnceNothingHoldsItUnlessTheDuelIsOver) {
    struct Case {
        const char* name;
        enum Hold { None, Tween, Control } hold;
        bool cancelled;
        bool ended;
        bool resumesWhileHeld;
        bool resumesAfter;
    };
    const Case cases[] = {
        {"no hold at all", Case::None, false, false, true, true},
        {"a tween that ends without resuming", Case::Tween, false, false, false, true},
        {"a control the player closes", Case::Control, false, false, false, true},
        {"a cancelled duel", Case::None, true, false, false, false},
        {"an ended duel", Case::None, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        duel->isCancelled = c.cancelled;
        duel->loadedResults = c.ended;
        duel->setTimerRulesState(true);
        auto control = std::make_shared<Container>();
        std::shared_ptr<Tween> tween;
        if (c.hold == Case::Tween) {
            tween = anim->wait(0.5, [] {});
            duel->pausePumpFor(tween);
            tween.reset();
        } else if (c.hold == Case::Control) {
            duel->addChild(control);
            duel->pausePumpWhileShown(control);
        } else {
            duel->setTimerRulesState(false);
        }
        advance(100);
        EXPECT_EQ(!duel->isPumpPaused(), c.resumesWhileHeld);
        control->removeFromParent();
        advance(500);
        EXPECT_EQ(!duel->isPumpPaused(), c.resumesAfter);
    }
}

// Closing the options, answering No to the surrender question or skipping
// a tutorial box resumes the pump only once nothing else holds it: a fight
// held mid-way would otherwise let the next attack or turn in.
TEST_F(StallGuard, AClosedControlLeavesAPumpHeldByAFightPaused) {
    const std::function<void()> closes[] = {
        [&] { duel->subWindowClosed(); },
        [&] { duel->dialogOptionClosed(false); },
        [&] { duel->tutorialSkipped(); },
    };
    for (size_t i = 0; i < std::size(closes); ++i) {
        SCOPED_TRACE(i);
        duel->setTimerRulesState(true);
        auto fight = anim->wait(1.0, [] {});
        duel->pausePumpFor(fight);
        closes[i]();
        advance(100);
        EXPECT_TRUE(duel->isPumpPaused()) << "held by the fight";
        fight.reset();
        advance(1000);
        EXPECT_FALSE(duel->isPumpPaused()) << "resumed once the fight is over";
    }
}

TEST_F(StallGuard, ADrawDuringACombatThatWaitsForItsAnswerDoesNotStopTheDuel) {
    seat(*duel);
    duel->initializedBaseData = true;
    duel->lastCardAttaking = boardCard(*duel, "A1", 1);
    // The hand's layout ends, but an attacker is set, so it resumes nothing.
    auto layout = anim->wait(0.3, [] {});
    duel->pausePumpFor(layout);
    layout.reset();
    deliver(event("duel.evt.vorhast.combatresult", ""));
    advance(500);
    EXPECT_EQ(duel->count("processCombatResult"), 1u);
}

// 10,000 packages of the rule table, the recorded duel and the controls'
// answers, bent, through the
// real screen: its pump must never wait with nothing to wait for.
class StallStream : public DuelScreens {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        addAllScreens(factory);
        // Cards are built, so the flow's handlers run in full.
        cardViews = cardServices;
        startClient(1024, 768);
        reachFirstContext();
        connectWorld();
        app->globalPlayer = "Hero";
        cardServices->player = "Hero";
    }
    std::shared_ptr<VHDuelEx> freshDuel() {
        auto s = std::dynamic_pointer_cast<VHDuelEx>(
            app->transitionToEx(std::nullopt, "VHDuelEx", true, [](ScreenBase& screen) {
                if (auto d = dynamic_cast<VHDuelEx*>(&screen)) d->duelId = "D1";
            }));
        seat(*s);
        for (const char* id : {"R1", "R2", "R3"}) boardCard(*s, id, id[1] == '2' ? 1 : 0);
        // Cards the full duel of fights and magic names.
        for (const char* id : {"H1", "H2"}) boardCard(*s, id, 0);
        boardCard(*s, "R4", 1);
        return s;
    }
};

TEST_F(StallStream, TenThousandBentPackagesNeverLeaveThePumpWaitingForNothing) {
    // The recorded duel with its turns, the card flow, the full duel of
    // fights and magic and the answers to the player's own controls, all bent.
    auto recorded = recordedDuel();
    ASSERT_TRUE(recorded);
    auto messages = scenarioMessages(*recorded);
    for (const char* file : {"/duel-flow.txt", "/duel-combat.txt", "/duel-controls.txt"}) {
        auto more = standin::Scenario::load(std::string(VH_SCENARIO_DIR) + file);
        ASSERT_TRUE(more) << file;
        const auto extra = scenarioMessages(*more);
        messages.insert(messages.end(), extra.begin(), extra.end());
    }
    DuelStream stream(messages);
    const char* seedText = std::getenv("VH_STALL_SEED");
    SeededRandom draws(seedText ? std::strtoull(seedText, nullptr, 10) : 20261227);
    auto duel = freshDuel();
    StallWatch watch;
    int fed = 0;
    int duels = 1;
    for (int frame = 0; frame < 30 * 600 && (fed < 10000 || !duel->pendingRules.empty()); ++frame) {
        for (int i = 0; i < 4 && fed < 10000; ++i, ++fed) {
            duel->pendingRules.emplace_back(stream.next(draws));
        }
        runFrames(1);
        watch.look(*duel, clock.nowMs());
        ASSERT_LT(watch.longestMs, 5000) << "after " << fed << " packages";
        if (duel->isCancelled || duel->loadedResults || duel->isUnloaded) {
            // That duel is over as it should be; the stream goes on in a new one.
            duel->unLoad();
            duel = freshDuel();
            watch = {};
            ++duels;
        }
    }
    EXPECT_EQ(fed, 10000);
    RecordProperty("duels", duels);
}

}  // namespace vh::test

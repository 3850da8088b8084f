/*
 * Checks when timers tick while virtual time moves in frames of about 33 ms. Timers belong to a
 * TimerService and tick only when a frame updates it, so a handler sees the frame's time, not the
 * time its tick was due. A timer due several times within one frame ticks several times in it. The
 * later tests have handlers stop, restart or destroy timers, or throw, in the middle of such a
 * catch-up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Timer.h"
#include "support/HeadlessFixture.h"

namespace vh {
namespace {

class TimerTest : public test::HeadlessFixture {
  protected:
    // Records "name@time" for every tick.
    std::function<void()> record(const std::string& name) {
        // The name is captured by copy, since the argument may be gone when the tick comes. The
        // time is read at the tick.
        return [this, name] { ticks.push_back(name + "@" + std::to_string(clock.nowMs())); };
    }
    std::vector<std::string> ticks;
};

TEST_F(TimerTest, SeveralPeriodsInOneFrameFireInDueOrderThenCreationOrder) {
    Timer fast(loop.timers(), 10);
    Timer slow(loop.timers(), 15);
    std::vector<std::string> order;
    fast.onTick([&] { order.push_back("fast" + std::to_string(fast.currentCount())); });
    slow.onTick([&] { order.push_back("slow" + std::to_string(slow.currentCount())); });
    // Started before fast on purpose: at 30 ms both are due and fast3 still comes before slow2, so
    // ties follow creation, not start.
    slow.start();
    fast.start();
    runFrames(2);  // frames at 0 and 33 ms: ticks due at 10, 15, 20, 30 (both)
    EXPECT_EQ(order, (std::vector<std::string>{"fast1", "slow1", "fast2", "fast3", "slow2"}));
    // The next frame (66 ms) keeps the phase: 40, 45, 50, 60 (both).
    order.clear();
    runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"fast4", "slow3", "fast5", "fast6", "slow4"}));
}

TEST_F(TimerTest, StallFiresAtMostTheCapThenResumesOneDelayAfterTheFrame) {
    Timer pump(loop.timers(), 10);
    pump.onTick(record("pump"));
    pump.start();
    // Leaves 500 ticks overdue (5000 / 10). Those beyond the cap are dropped, not saved up: the
    // count later grows by just 3.
    clock.advance(5000);
    runFrames(1);
    EXPECT_EQ(pump.currentCount(), TimerService::kMaxTicksPerUpdate);
    advance(40);  // the next frame at 5033 ms: one tick due at 5010, then 5020, 5030
    EXPECT_EQ(pump.currentCount(), TimerService::kMaxTicksPerUpdate + 3);
}

TEST_F(TimerTest, CountedTimerStopsAfterItsTicksAndCompletesOnce) {
    Timer hero(loop.timers(), 100, 3);
    int completions = 0;
    bool runningInLastTick = false;
    // Overwritten on each tick, so it ends with the state seen in the third: the timer still
    // counts as running until its last handler is done.
    hero.onTick([&] { runningInLastTick = hero.running(); });
    hero.onComplete([&] { ++completions; });
    hero.start();
    advance(1000);
    EXPECT_EQ(hero.currentCount(), 3);
    EXPECT_TRUE(runningInLastTick);
    EXPECT_FALSE(hero.running());
    EXPECT_EQ(completions, 1);
    // Starting a finished counted timer runs its ticks again.
    hero.start();
    advance(1000);
    // 3 and not 6, as the new start counts from zero.
    EXPECT_EQ(hero.currentCount(), 3);
    EXPECT_EQ(completions, 2);
}

TEST_F(TimerTest, StopKeepsCountResetClearsItAndStartWaitsAFullDelay) {
    Timer t(loop.timers(), 1000);
    t.onTick(record("t"));
    t.start();
    advance(1500);
    // The 500 ms already waited towards the second tick are lost here. After the start at 6500
    // that tick is due at 7500: not yet at 7400, done by 7600.
    t.stop();
    advance(5000);
    EXPECT_EQ(t.currentCount(), 1);
    t.start();  // at 6500 ms: next tick a full second later
    advance(900);
    EXPECT_EQ(t.currentCount(), 1);
    advance(200);
    EXPECT_EQ(t.currentCount(), 2);
    t.reset();
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.currentCount(), 0);
}

TEST_F(TimerTest, HandlerMayDestroyItsOwnTimerMidCatchUp) {
    auto t = std::make_unique<Timer>(loop.timers(), 10, 5);
    int tickCount = 0;
    bool completed = false;
    t->onTick([&] {
        ++tickCount;
        // The frame at 33 ms owes ticks for 10, 20 and 30. Destroying the timer in the first
        // cancels the other two and the completion.
        t.reset();  // destroys the Timer (and this handler's owner) mid-frame
    });
    t->onComplete([&] { completed = true; });
    t->start();
    runFrames(3);
    EXPECT_EQ(tickCount, 1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(loop.timers().runningCount(), 0);
}

TEST_F(TimerTest, HandlerThatStopsAnotherTimerDueInTheSameFrameKeepsItFromFiring) {
    Timer first(loop.timers(), 10);
    Timer second(loop.timers(), 20);
    // Both timers are due in the frame at 33 ms, first for 10 and second for 20, so the stop must
    // reach a tick that is already overdue.
    first.onTick([&] { second.stop(); });
    second.onTick(record("second"));
    first.start();
    second.start();
    runFrames(2);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(TimerTest, HandlerThatRestartsItselfTicksOneDelayLater) {
    Timer t(loop.timers(), 10);
    t.onTick([&] {
        ticks.push_back(std::to_string(clock.nowMs()));
        // Also drops the ticks still owed for 20 and 30. The new delay counts from the frame at
        // 33, which gives 133.
        t.reset();
        t.setDelay(100);
        t.start();
    });
    t.start();
    advance(250);  // frames at 0, 33 (tick), then 133 ms: tick at 133, then 233
    EXPECT_EQ(ticks, (std::vector<std::string>{"33", "133", "233"}));
}

TEST_F(TimerTest, ThrowingHandlerDoesNotStopTheOtherTimers) {
    Timer bad(loop.timers(), 10);
    Timer good(loop.timers(), 10);
    bad.onTick([] { throw std::runtime_error("handler failed"); });
    good.onTick(record("good"));
    bad.start();
    good.start();
    runFrames(2);
    EXPECT_EQ(ticks.size(), 3u);
    // A tick whose handler throws still counts, and the timer keeps running: 10, 20 and 30.
    EXPECT_EQ(bad.currentCount(), 3);
}

TEST_F(TimerTest, TimerOutlivingItsServiceIsInert) {
    auto service = std::make_unique<TimerService>(clock);
    Timer t(*service, 10);
    // From here on the timer must not reach for its service, neither in the calls below nor when
    // it is destroyed at the end of the test.
    service.reset();
    t.start();
    t.setDelay(20);
    EXPECT_FALSE(t.running());
}

}  // namespace
}  // namespace vh

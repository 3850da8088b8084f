/*
 * Drives the frame loop on a virtual clock and checks the order of its phases, the time it hands
 * to clocks, its pacing and how it stops. Helper services append to one shared log, so the order
 * of calls is compared as a single list. The tests hold the services through shared pointers,
 * because registering one with the loop does not keep it alive. The last two tests exercise the
 * deferred queue without a loop.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animatable.h"
#include "platform/runtime/Timer.h"
#include "support/HeadlessFixture.h"

namespace vh {
namespace {

using Log = std::vector<std::string>;

struct LoggingEvents : EventSource {
    explicit LoggingEvents(Log& l) : log(l) {}
    void pumpEvents() override { log.push_back("events"); }
    Log& log;
};

struct LoggingPollable : Pollable {
    LoggingPollable(Log& l, std::string n) : log(l), name(std::move(n)) {}
    void poll() override {
        log.push_back(name);
        // An empty std::function throws when called, so the hook is tested first. The name is
        // logged before it, and so appears even if the hook throws.
        if (onPoll) {
            onPoll();
        }
    }
    Log& log;
    std::string name;
    std::function<void()> onPoll;
};

struct LoggingClock : Animatable {
    explicit LoggingClock(Log& l) : log(l) {}
    void advanceTime(double seconds) override {
        log.push_back("clock");
        elapsed.push_back(seconds);
    }
    Log& log;
    std::vector<double> elapsed;
};

class FrameLoopTest : public test::HeadlessFixture {
  protected:
    Log log;
};

TEST_F(FrameLoopTest, PhasesRunInOrderAndDeferredWorkRunsAtTheEndOfItsPhase) {
    auto events = std::make_shared<LoggingEvents>(log);
    auto poll = std::make_shared<LoggingPollable>(log, "poll");
    auto anim2 = std::make_shared<LoggingClock>(log);
    loop.setEventSource(events);
    loop.addPollable(poll);
    loop.addClock(anim2);
    loop.setDraw([&] { log.push_back("draw"); });
    Timer t(loop.timers(), 1);
    t.onTick([&] {
        log.push_back("timer");
        // Queued inside the timer phase, so it is expected before "clock", not at the end of the
        // frame.
        loop.deferred().defer([&] { log.push_back("deferred"); });
    });
    t.start();
    // The timer has a delay of 1 ms, so it is not yet due when started; this makes it due for the
    // single frame.
    clock.advance(1);
    runFrames(1);
    EXPECT_EQ(log, (Log{"events", "poll", "timer", "deferred", "clock", "draw"}));
}

TEST_F(FrameLoopTest, ClocksGetTheTimeSinceThePreviousFrame) {
    auto c = std::make_shared<LoggingClock>(log);
    loop.addClock(c);
    runFrames(3);
    advance(500);
    // An assertion, as the lines below index into the vector.
    ASSERT_GE(c->elapsed.size(), 4u);
    EXPECT_DOUBLE_EQ(c->elapsed[0], 0.0);
    EXPECT_DOUBLE_EQ(c->elapsed[1], 0.033);
    EXPECT_DOUBLE_EQ(c->elapsed[2], 0.033);
    double total = 0;
    for (double s : c->elapsed) {
        total += s;
    }
    // The last frame due within the 566 ms ran exactly at 566 ms.
    EXPECT_NEAR(total, 0.566, 1e-9);
}

TEST_F(FrameLoopTest, DestroyedServicesDropOutAndNewOnesStartNextFrame) {
    auto a = std::make_shared<LoggingPollable>(log, "a");
    auto late = std::make_shared<LoggingPollable>(log, "late");
    a->onPoll = [&] {
        // Added during the poll phase, late is first polled one frame later: "a", then "a" and
        // "late". The hook clears itself so that this happens once.
        loop.addPollable(late);
        a->onPoll = nullptr;
    };
    auto gone = std::make_shared<LoggingPollable>(log, "gone");
    loop.addPollable(a);
    loop.addPollable(gone);
    // Dropping the last shared pointer is enough to end the polling; removePollable is for a
    // service that lives on.
    gone.reset();
    runFrames(2);
    EXPECT_EQ(log, (Log{"a", "a", "late"}));
    log.clear();
    loop.removePollable(a.get());
    runFrames(1);
    EXPECT_EQ(log, (Log{"late"}));
}

TEST_F(FrameLoopTest, FailingPhaseDoesNotStopTheFrame) {
    auto bad = std::make_shared<LoggingPollable>(log, "bad");
    bad->onPoll = [] { throw std::runtime_error("poll failed"); };
    loop.addPollable(bad);
    loop.setDraw([&] { log.push_back("draw"); });
    runFrames(1);
    EXPECT_EQ(log, (Log{"bad", "draw"}));
}

TEST_F(FrameLoopTest, FrameOrTimerUpdateAskedFromInsideAFrameDoesNothing) {
    Timer t(loop.timers(), 10);
    t.onTick([&] {
        // In the frame at 33 ms the handler runs three times. If a nested step ran, the draw and
        // frame counts would pass 2.
        loop.step();
        loop.timers().update();
    });
    t.start();
    int draws = 0;
    loop.setDraw([&] { ++draws; });
    runFrames(2);  // ticks due at 10, 20, 30 run once each
    EXPECT_EQ(t.currentCount(), 3);
    EXPECT_EQ(draws, 2);
    EXPECT_EQ(loop.frameCount(), 2);
}

TEST_F(FrameLoopTest, RunKeepsThirtyFramesASecondAndStopsOnQuit) {
    loop.run(30);
    EXPECT_EQ(loop.frameCount(), 30);
    // Frame times are not a fixed 33 ms apart, since 30 x 33 would end at 990.
    EXPECT_EQ(clock.nowMs(), 1000);

    int frames = 0;
    loop.setDraw([&] {
        // Quit is asked for during the third draw, and no fourth frame starts.
        if (++frames == 3) {
            loop.requestQuit();
        }
    });
    loop.run();
    EXPECT_EQ(frames, 3);
}

TEST_F(FrameLoopTest, RunAfterALongFrameStartsANewScheduleInsteadOfABurst) {
    std::vector<int64_t> times;
    loop.setDraw([&] {
        times.push_back(clock.nowMs());
        if (times.size() == 2) {
            // The second frame starts at 33 and ends at 533. The next runs at once, and the one
            // after at 566: the frames missed in between are not made up.
            clock.advance(500);  // this frame took half a second
        }
    });
    loop.run(4);
    EXPECT_EQ(times, (std::vector<int64_t>{0, 33, 533, 566}));
}

}  // namespace
}  // namespace vh

namespace vh {
namespace {

TEST(DeferredQueue, WorkQueuedByDeferredWorkRunsInTheSameDrainInOrder) {
    DeferredQueue q;
    std::vector<int> order;
    q.defer([&] {
        order.push_back(1);
        // Goes behind the second item, which is already queued when the drain starts.
        q.defer([&] { order.push_back(3); });
    });
    q.defer([&] { order.push_back(2); });
    q.drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(q.empty());
}

TEST(DeferredQueue, WorkThatKeepsRequeueingItselfCannotHangTheFrame) {
    DeferredQueue q;
    int runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        q.defer(again);
    };
    q.defer(again);
    q.drain();
    // Each round runs one item, which queues one more, so runs equal rounds.
    EXPECT_EQ(runs, DeferredQueue::kMaxRounds);
    EXPECT_FALSE(q.empty());  // the rest waits for the next drain
}

}  // namespace
}  // namespace vh

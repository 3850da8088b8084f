/*
 * Runs the phases of a frame and paces the frames. step() takes the time once, then calls each
 * phase through runGuarded, so a throwing handler costs only its own call. Services are locked
 * just before their turn, which keeps them alive while they run and skips those destroyed earlier
 * in the frame. run() repeats step() against a schedule counted from an anchor time.
 */
#include "platform/runtime/FrameLoop.h"

#include <algorithm>

#include "platform/runtime/Guarded.h"

namespace vh {

FrameLoop::FrameLoop(const Clock& clock, Sleeper& sleeper)
    : clock_(clock), sleeper_(sleeper), timers_(clock) {}

void FrameLoop::setEventSource(std::weak_ptr<EventSource> source) {
    events_ = std::move(source);
}

void FrameLoop::addPollable(std::weak_ptr<Pollable> pollable) {
    if (!pollable.expired()) {
        pollables_.push_back(std::move(pollable));
    }
}

void FrameLoop::removePollable(const Pollable* pollable) {
    std::erase_if(pollables_, [&](const std::weak_ptr<Pollable>& w) {
        auto p = w.lock();
        return !p || p.get() == pollable;
    });
}

void FrameLoop::addClock(std::weak_ptr<Animatable> clock) {
    if (!clock.expired()) {
        clocks_.push_back(std::move(clock));
    }
}

void FrameLoop::setDraw(std::function<void()> draw) {
    draw_ = std::move(draw);
}

void FrameLoop::step() {
    if (inStep_) {
        return;
    }
    inStep_ = true;
    const int64_t now = clock_.nowMs();
    // The first frame has no predecessor, so the animations start with a step of zero.
    const double elapsedSeconds =
        frames_ == 0 ? 0.0 : static_cast<double>(now - lastFrameMs_) / 1000.0;
    lastFrameMs_ = now;
    ++frames_;

    if (auto events = events_.lock()) {
        runGuarded([&] { events->pumpEvents(); });
    }
    deferred_.drain();

    // Copies: a poll may register or remove pollables; new ones start next
    // frame.
    const auto pollables = pollables_;
    for (const auto& weak : pollables) {
        if (auto p = weak.lock()) {
            runGuarded([&] { p->poll(); });
        }
    }
    std::erase_if(pollables_, [](const std::weak_ptr<Pollable>& w) { return w.expired(); });
    deferred_.drain();

    timers_.update();
    deferred_.drain();

    const auto clocks = clocks_;
    for (const auto& weak : clocks) {
        if (auto c = weak.lock()) {
            runGuarded([&] { c->advanceTime(elapsedSeconds); });
        }
    }
    std::erase_if(clocks_, [](const std::weak_ptr<Animatable>& w) { return w.expired(); });
    deferred_.drain();

    if (draw_) {
        // Runs a copy, because the callback may call setDraw and would otherwise destroy the
        // function it is running in.
        auto draw = draw_;
        runGuarded(draw);
    }
    deferred_.drain();
    inStep_ = false;
}

void FrameLoop::run(int64_t frameLimit) {
    const int64_t frameMs = frameOffsetMs(1);
    int64_t anchor = clock_.nowMs();
    int64_t k = 0;
    for (int64_t done = 0; !quit_ && (frameLimit < 0 || done < frameLimit); ++done) {
        step();
        // Offsets count from the anchor (33, 66, 100 ms), so the rounding of a single frame never
        // adds up.
        const int64_t next = anchor + frameOffsetMs(++k);
        const int64_t now = clock_.nowMs();
        // With the first frame due at 33 ms, finishing at 66 ms is 33 late and the next frame
        // follows without sleep; at 67 ms the schedule restarts.
        if (now - next > frameMs) {
            // More than a frame behind (a long frame, a suspended process):
            // start a new schedule instead of running late frames back to back.
            anchor = now;
            k = 0;
        } else if (next > now) {
            sleeper_.sleepMs(next - now);
        }
    }
}

}  // namespace vh

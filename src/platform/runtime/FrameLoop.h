#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/Animatable.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/DeferredQueue.h"
#include "platform/runtime/EventSource.h"
#include "platform/runtime/Pollable.h"
#include "platform/runtime/Sleeper.h"
#include "platform/runtime/TimerService.h"

namespace vh {

// The client's one loop. Every frame runs, in order: window events, the
// pollables (sockets, HTTP, file reads, per-frame handlers), the timers, the
// animation clocks (by the time since the previous frame), then drawing. The
// deferred queue is drained after each phase, so work deferred by a callback
// runs before the next phase. Registered services are held weakly; a service
// that is destroyed simply drops out.
//
// run() keeps 30 frames a second and sleeps until the next frame is due; a
// headless test calls step() itself after moving a virtual clock.
class FrameLoop {
  public:
    static constexpr int kFramesPerSecond = 30;

    FrameLoop(const Clock& clock, Sleeper& sleeper);
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    void setEventSource(std::weak_ptr<EventSource> source);
    void addPollable(std::weak_ptr<Pollable> pollable);
    void removePollable(const Pollable* pollable);
    // Animation clocks, advanced in the order they were added.
    void addClock(std::weak_ptr<Animatable> clock);
    void setDraw(std::function<void()> draw);

    TimerService& timers() { return timers_; }
    DeferredQueue& deferred() { return deferred_; }
    const Clock& clock() const { return clock_; }

    // Runs one frame at the clock's current time; a call from inside a frame
    // does nothing.
    void step();
    // Runs frames until quit is requested or, with a limit of 0 or more,
    // until that many frames have run in this call.
    void run(int64_t frameLimit = -1);
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    int64_t frameCount() const { return frames_; }

    // Milliseconds from the first frame to frame n at 30 frames a second.
    static int64_t frameOffsetMs(int64_t n) { return n * 1000 / kFramesPerSecond; }

  private:
    const Clock& clock_;
    Sleeper& sleeper_;
    TimerService timers_;
    DeferredQueue deferred_;
    std::weak_ptr<EventSource> events_;
    std::vector<std::weak_ptr<Pollable>> pollables_;
    std::vector<std::weak_ptr<Animatable>> clocks_;
    std::function<void()> draw_;
    int64_t frames_ = 0;
    int64_t lastFrameMs_ = 0;
    bool quit_ = false;
    bool inStep_ = false;
};

}  // namespace vh

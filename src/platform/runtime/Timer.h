#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/runtime/TimerService.h"

namespace vh {

// A repeating or counted timer on a TimerService. It ticks every delay
// milliseconds after start(); with a repeat count above 0 it stops by itself
// after that many ticks and then reports completion. Destroying the Timer
// cancels it: no handler of a destroyed timer ever runs. Handlers may start,
// stop, reset or destroy this timer or any other.
class Timer {
  public:
    // A delay below 1 ms is taken as 1 ms; a repeat count of 0 repeats for
    // ever.
    Timer(TimerService& service, int64_t delayMs, int repeatCount = 0);
    ~Timer();
    Timer(Timer&&) noexcept = default;
    Timer& operator=(Timer&& other) noexcept;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Called at every tick, after currentCount() has counted it.
    void onTick(std::function<void()> handler);
    // Called once after the last tick of a counted timer.
    void onComplete(std::function<void()> handler);

    // Starts ticking one delay from now; does nothing when already running.
    void start();
    // Stops ticking; currentCount() is kept, and start() begins a full delay.
    void stop();
    // Stops and sets the tick count back to 0.
    void reset();

    bool running() const;
    int currentCount() const;
    int64_t delay() const;
    // A running timer restarts its period from now.
    void setDelay(int64_t delayMs);
    int repeatCount() const;
    // A running timer that has already reached the new count stops.
    void setRepeatCount(int count);

  private:
    void cancel();

    std::weak_ptr<TimerService::Core> core_;
    std::shared_ptr<TimerService::Slot> slot_;
};

}  // namespace vh

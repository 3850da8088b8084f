#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/runtime/Clock.h"

namespace vh {

class Timer;

// Drives every Timer made on it from one clock; the frame loop calls update()
// once per frame.
//
// Several periods within one frame: each due tick fires, one at a time, in
// the order of its due time across all timers (ties in the order the timers
// were made), so a 10 ms timer ticks three or four times in a 33 ms frame and
// stays in phase. After a stall (a long frame, a suspended app) one timer
// fires at most kMaxTicksPerUpdate ticks in one update; the periods beyond
// that are dropped and the timer's next tick comes one delay after the frame,
// so a stall never turns into a burst of hundreds of ticks.
class TimerService {
  public:
    explicit TimerService(const Clock& clock);
    ~TimerService();
    TimerService(const TimerService&) = delete;
    TimerService& operator=(const TimerService&) = delete;

    // Fires every tick due at the clock's current time.
    void update();
    // Timers that exist and are running.
    int runningCount() const;

    static constexpr int kMaxTicksPerUpdate = 10;

  private:
    friend class Timer;

    // The state of one timer; shared so a tick in progress keeps it alive
    // while its own handler destroys the Timer.
    struct Slot {
        int64_t delayMs = 1;
        int repeatCount = 0;
        int currentCount = 0;
        bool running = false;
        bool alive = true;
        int64_t dueMs = 0;
        uint64_t order = 0;
        uint64_t lastUpdate = 0;
        int ticksThisUpdate = 0;
        std::function<void()> onTick;
        std::function<void()> onComplete;

        // A counted timer that has made all its ticks.
        bool countReached() const { return repeatCount > 0 && currentCount >= repeatCount; }
    };

    struct Core {
        const Clock* clock;
        uint64_t nextOrder = 0;
        uint64_t updateSerial = 0;
        bool updating = false;
        std::vector<std::weak_ptr<Slot>> slots;
    };

    std::shared_ptr<Core> core_;
};

}  // namespace vh

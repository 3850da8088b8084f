#pragma once

#include <cstdint>

#include "platform/anim/AnimClock.h"
#include "platform/runtime/Timer.h"

namespace vh {

class Clock;

// The tweens of one classic screen, advanced by the client's timers on the
// client's clock: the classic layer has no animation clock a screen reaches.
// Nothing moves once it is destroyed.
class ScreenTweens {
  public:
    ScreenTweens(TimerService& timers, const Clock& clock);
    AnimClock& clock() { return anim_; }

  private:
    AnimClock anim_;
    const Clock& clock_;
    int64_t lastMs_;
    Timer timer_;
};

}  // namespace vh

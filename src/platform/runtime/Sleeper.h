#pragma once

#include <cstdint>

#include "platform/runtime/Clock.h"

namespace vh {

// How the frame loop waits for the next frame; injected so a headless loop
// can run at full speed on a virtual clock.
class Sleeper {
  public:
    virtual ~Sleeper() = default;
    virtual void sleepMs(int64_t ms) = 0;
};

// Puts the thread to sleep: an idle client costs no CPU between frames.
class ThreadSleeper final : public Sleeper {
  public:
    void sleepMs(int64_t ms) override;
};

// Moves a virtual clock instead of waiting.
class VirtualSleeper final : public Sleeper {
  public:
    explicit VirtualSleeper(VirtualClock& clock) : clock_(clock) {}
    void sleepMs(int64_t ms) override { clock_.advance(ms); }

  private:
    VirtualClock& clock_;
};

}  // namespace vh

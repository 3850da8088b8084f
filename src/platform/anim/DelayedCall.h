#pragma once

#include <functional>

#include "platform/anim/Animatable.h"

namespace vh {

// Calls a function after a delay on an animation clock, once or repeatedly.
class DelayedCall final : public Animatable {
  public:
    DelayedCall(std::function<void()> call, double delaySeconds);

    // Calls to make: 1 (the default) once, 0 for ever.
    DelayedCall& setRepeatCount(int count);

    void advanceTime(double seconds) override;
    bool finished() const override { return finished_; }

  private:
    std::function<void()> call_;
    double delay_;
    double current_ = 0.0;
    int repeatsLeft_ = 1;
    bool finished_ = false;
};

}  // namespace vh

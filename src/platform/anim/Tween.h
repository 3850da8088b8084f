#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/Animatable.h"
#include "platform/anim/Easing.h"
#include "platform/anim/Tweenable.h"

namespace vh {

// Moves numeric properties of one target from their values when the tween
// starts (after its delay) to the given end values over a duration. The
// target is held weakly: once it is destroyed the tween ends without calling
// its completion. A tween without target and properties is a wait that only
// calls its completion.
class Tween final : public Animatable {
  public:
    Tween(std::weak_ptr<Tweenable> target, double durationSeconds, Easing easing = easing::linear);
    // An unknown easing name moves linearly.
    Tween(std::weak_ptr<Tweenable> target, double durationSeconds, std::string_view easingName);

    // Adds a property to move to endValue; a later call for the same
    // property replaces its end value.
    Tween& animate(TweenProp prop, float endValue);
    // Seconds before the movement begins.
    Tween& setDelay(double seconds);
    // Called once when the last cycle ends.
    Tween& onComplete(std::function<void()> handler);
    // Cycles to run: 1 (the default) once, 0 for ever.
    Tween& setRepeatCount(int count);
    // Pause between cycles.
    Tween& setRepeatDelay(double seconds);
    // When repeating, every second cycle runs backwards.
    Tween& setReverse(bool reverse);

    void advanceTime(double seconds) override;
    bool finished() const override { return finished_; }

    // The object the tween moves; null once it is gone, and for a wait.
    std::shared_ptr<Tweenable> target() const { return target_.lock(); }
    double duration() const { return duration_; }
    // Seconds into the current cycle (negative while delayed).
    double currentTime() const { return current_; }

  private:
    struct Prop {
        TweenProp prop;
        float start;
        float end;
    };

    void apply(double ratio, Tweenable& target);

    std::weak_ptr<Tweenable> target_;
    bool hasTarget_;
    double duration_;
    Easing easing_;
    std::vector<Prop> props_;
    double current_ = 0.0;
    double delay_ = 0.0;
    double repeatDelay_ = 0.0;
    int repeatsLeft_ = 1;
    int cycle_ = 0;
    bool reverse_ = false;
    bool started_ = false;
    bool finished_ = false;
    std::function<void()> onComplete_;
};

}  // namespace vh

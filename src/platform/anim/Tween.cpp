#include "platform/anim/Tween.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/runtime/Guarded.h"

namespace vh {

namespace {
// True when the pointer was made from an object at all (a wait has none);
// an expired pointer to a destroyed target still counts.
bool refersToSomething(const std::weak_ptr<Tweenable>& w) {
    const std::weak_ptr<Tweenable> empty;
    return w.owner_before(empty) || empty.owner_before(w);
}

// How many properties there are: animate keeps one entry a property.
constexpr size_t kPropCount = static_cast<size_t>(TweenProp::Rotation) + 1;

double sanitize(double seconds) {
    return std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
}
}  // namespace

Tween::Tween(std::weak_ptr<Tweenable> target, double durationSeconds, Easing easing)
    : target_(std::move(target)),
      hasTarget_(refersToSomething(target_)),
      duration_(sanitize(durationSeconds)),
      easing_(easing ? easing : easing::linear) {}

Tween::Tween(std::weak_ptr<Tweenable> target, double durationSeconds, std::string_view easingName)
    : Tween(std::move(target), durationSeconds, easingOrLinear(easingName)) {}

Tween& Tween::animate(TweenProp prop, float endValue) {
    auto it =
        std::find_if(props_.begin(), props_.end(), [&](const Prop& p) { return p.prop == prop; });
    if (it != props_.end()) {
        it->end = endValue;
        return *this;
    }
    float start = 0.0f;
    if (started_) {
        // Joining a running tween: move from where the property is now.
        if (auto target = target_.lock()) {
            start = target->tweenGet(prop);
        }
    }
    props_.push_back({prop, start, endValue});
    return *this;
}

Tween& Tween::setDelay(double seconds) {
    if (!started_) {
        const double d = sanitize(seconds);
        current_ = current_ + delay_ - d;
        delay_ = d;
    }
    return *this;
}

Tween& Tween::onComplete(std::function<void()> handler) {
    onComplete_ = std::move(handler);
    return *this;
}

Tween& Tween::setRepeatCount(int count) {
    repeatsLeft_ = std::max(count, 0);
    return *this;
}

Tween& Tween::setRepeatDelay(double seconds) {
    repeatDelay_ = sanitize(seconds);
    return *this;
}

Tween& Tween::setReverse(bool reverse) {
    reverse_ = reverse;
    return *this;
}

void Tween::apply(double ratio, Tweenable& target) {
    const bool backwards = reverse_ && cycle_ % 2 == 1;
    const double eased = easing_(backwards ? 1.0 - ratio : ratio);
    std::array<TweenValue, kPropCount> values;
    size_t n = 0;
    for (const Prop& p : props_) {
        values[n++] = {p.prop, static_cast<float>(p.start + (p.end - p.start) * eased)};
    }
    target.tweenSetAll(std::span(values.data(), n));
}

void Tween::advanceTime(double seconds) {
    if (finished_) {
        return;
    }
    std::shared_ptr<Tweenable> target = target_.lock();
    if (hasTarget_ && !target) {
        // The target is gone: nothing to move and nobody to tell.
        finished_ = true;
        return;
    }
    const double step = sanitize(seconds);
    if (step == 0.0 && duration_ > 0.0) {
        return;
    }
    current_ = std::min(current_ + step, duration_);
    if (current_ < 0.0) {
        return;
    }
    if (!started_) {
        started_ = true;
        if (target) {
            for (Prop& p : props_) {
                p.start = target->tweenGet(p.prop);
            }
        }
    }
    if (target) {
        apply(duration_ > 0.0 ? current_ / duration_ : 1.0, *target);
    }
    if (current_ < duration_) {
        return;
    }
    if (repeatsLeft_ == 0 || repeatsLeft_ > 1) {
        if (repeatsLeft_ > 1) {
            --repeatsLeft_;
        }
        ++cycle_;
        current_ = -repeatDelay_;
        return;
    }
    finished_ = true;
    if (onComplete_) {
        // The handler may destroy the clock's last reference to this tween;
        // run a copy so the function outlives its own call.
        auto handler = std::move(onComplete_);
        runGuarded(handler);
    }
}

}  // namespace vh

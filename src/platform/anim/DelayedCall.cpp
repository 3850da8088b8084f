/*
 * Counts frame time up to a delay, then runs the stored function and either finishes or starts the
 * count again. One step makes at most one call, and time beyond the delay is dropped.
 */
#include "platform/anim/DelayedCall.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/Guarded.h"

namespace vh {

DelayedCall::DelayedCall(std::function<void()> call, double delaySeconds)
    : call_(std::move(call)),
      delay_(std::isfinite(delaySeconds) && delaySeconds > 0.0 ? delaySeconds : 0.0) {}

DelayedCall& DelayedCall::setRepeatCount(int count) {
    repeatsLeft_ = std::max(count, 0);
    return *this;
}

void DelayedCall::advanceTime(double seconds) {
    if (finished_ || !(std::isfinite(seconds) && seconds >= 0.0)) {
        return;
    }
    current_ = std::min(current_ + seconds, delay_);
    if (current_ < delay_) {
        return;
    }
    if (repeatsLeft_ == 1) {
        finished_ = true;
        // Moved out first: the call may drop the clock's last reference to
        // this object.
        auto call = std::move(call_);
        if (call) {
            runGuarded(call);
        }
        return;
    }
    // A count of 0 passes both tests untouched, so the call repeats for ever.
    if (repeatsLeft_ > 1) {
        --repeatsLeft_;
    }
    current_ = 0.0;
    if (auto call = call_) {
        runGuarded(call);
    }
}

}  // namespace vh

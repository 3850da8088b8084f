#include "screens/common/ScreenTweens.h"

#include "platform/runtime/Clock.h"

namespace vh {

namespace {

// One step of the tweens' clock; the frame loop decides how often it comes.
constexpr int64_t kTweenStepMs = 16;

}  // namespace

ScreenTweens::ScreenTweens(TimerService& timers, const Clock& clock)
    : clock_(clock), lastMs_(clock.nowMs()), timer_(timers, kTweenStepMs) {
    timer_.onTick([this] {
        const int64_t now = clock_.nowMs();
        const double seconds = static_cast<double>(now - lastMs_) / 1000.0;
        lastMs_ = now;
        anim_.advanceTime(seconds);
    });
    timer_.start();
}

}  // namespace vh

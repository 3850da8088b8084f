#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/display/DisplayObject.h"
#include "platform/display/EventDispatcher.h"
#include "platform/display/Stage.h"
#include "platform/runtime/Timer.h"
#include "platform/runtime/TimerService.h"

namespace vh::trading {

// The press-and-hold of a pop-up's arrows (the market's filters, the sell
// dialog): one repeating timer that ticks the pop-up while an arrow is
// held, and the end of the hold at the pointer's release wherever it is let
// go, so a finger that slid off the arrow does not leave it repeating.
class ArrowHold {
  public:
    static constexpr int64_t kTickMs = 500;

    // Made when the pop-up opens; `tick` runs on it while it is loaded.
    template <class S>
    void make(S& screen, TimerService& timers, void (S::*tick)()) {
        timer_ = std::make_unique<Timer>(timers, kTickMs, 0);
        std::weak_ptr<S> weak = std::static_pointer_cast<S>(screen.shared_from_this());
        timer_->onTick([weak, tick] {
            if (auto s = weak.lock(); s && !s->isUnloaded) ((*s).*tick)();
        });
    }

    // An arrow was pressed: the repeat starts a full tick from now, and the
    // next release of the pointer anywhere on the stage runs `released`.
    template <class S>
    void begin(S& screen, void (S::*released)()) {
        if (!timer_) return;
        timer_->stop();
        timer_->start();
        if (release_) return;
        auto stage = screen.stage();
        if (!stage) return;
        stage_ = stage;
        release_ = stage->addListener(EventType::PointerRelease,
                                      std::static_pointer_cast<S>(screen.shared_from_this()),
                                      [released](S& s, Event&) { (s.*released)(); });
    }

    // The hold is over: no more ticks, no more listening.
    void end() {
        if (timer_) timer_->stop();
        if (auto stage = stage_.lock(); stage && release_) stage->removeListener(*release_);
        release_.reset();
        stage_.reset();
    }

    // The pop-up closes: the timer goes with the hold.
    void close() {
        end();
        timer_.reset();
    }

    bool running() const { return timer_ && timer_->running(); }

  private:
    std::unique_ptr<Timer> timer_;
    std::weak_ptr<DisplayObject> stage_;
    std::optional<ListenerId> release_;
};

}  // namespace vh::trading

#pragma once

#include <cstdint>
#include <memory>

#include "platform/runtime/Timer.h"
#include "platform/runtime/TimerService.h"

namespace vh {

// How long a screen waits for the answer to a request before it gives up: a
// server that took the request and went silent would otherwise hold the
// screen for good.
inline constexpr int64_t kReplyWaitMs = 30000;

// A running one-off wait of kReplyWaitMs for an answer: `late` runs on the
// screen when the time is up while it is loaded. Dropping the timer ends the
// wait.
template <class Screen>
std::unique_ptr<Timer> replyWait(TimerService& timers, const std::shared_ptr<Screen>& screen,
                                 void (Screen::*late)()) {
    auto wait = std::make_unique<Timer>(timers, kReplyWaitMs, 1);
    wait->onTick([weak = std::weak_ptr<Screen>(screen), late] {
        if (auto s = weak.lock(); s && !s->isUnloaded) ((*s).*late)();
    });
    wait->start();
    return wait;
}

}  // namespace vh

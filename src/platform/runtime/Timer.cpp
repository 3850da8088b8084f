/*
 * A handle to a slot that is registered with the service's core. The methods here only set the
 * slot's fields and flags; no handler is called from them. The core is held weakly, so a timer may
 * outlive its service, and a timer that was moved from or cancelled has no slot: its setters do
 * nothing and its getters return zero or false.
 */
#include "platform/runtime/Timer.h"

#include <algorithm>

namespace vh {

Timer::Timer(TimerService& service, int64_t delayMs, int repeatCount)
    : core_(service.core_), slot_(std::make_shared<TimerService::Slot>()) {
    slot_->delayMs = std::max<int64_t>(delayMs, 1);
    slot_->repeatCount = std::max(repeatCount, 0);
    slot_->order = service.core_->nextOrder++;
    service.core_->slots.push_back(slot_);
}

Timer::~Timer() {
    cancel();
}

Timer& Timer::operator=(Timer&& other) noexcept {
    // Without this check, assigning a timer to itself would cancel it.
    if (this != &other) {
        // The old slot must be marked dead first; replacing the pointer alone would leave its
        // flags set.
        cancel();
        core_ = std::move(other.core_);
        slot_ = std::move(other.slot_);
    }
    return *this;
}

void Timer::cancel() {
    if (slot_) {
        // A tick in progress holds its own reference; marking the slot dead
        // keeps the rest of that tick (the completion) from running.
        slot_->alive = false;
        slot_->running = false;
        slot_.reset();
    }
}

void Timer::onTick(std::function<void()> handler) {
    if (slot_) {
        slot_->onTick = std::move(handler);
    }
}

void Timer::onComplete(std::function<void()> handler) {
    if (slot_) {
        slot_->onComplete = std::move(handler);
    }
}

void Timer::start() {
    auto core = core_.lock();
    // A second start must not push back the tick already due.
    if (!slot_ || !core || slot_->running) {
        return;
    }
    if (slot_->countReached()) {
        // A finished counted timer starts again from the first tick.
        slot_->currentCount = 0;
    }
    slot_->running = true;
    slot_->dueMs = core->clock->nowMs() + slot_->delayMs;
}

void Timer::stop() {
    if (slot_) {
        slot_->running = false;
    }
}

void Timer::reset() {
    if (slot_) {
        slot_->running = false;
        slot_->currentCount = 0;
    }
}

bool Timer::running() const {
    return slot_ && slot_->running;
}

int Timer::currentCount() const {
    return slot_ ? slot_->currentCount : 0;
}

int64_t Timer::delay() const {
    return slot_ ? slot_->delayMs : 0;
}

void Timer::setDelay(int64_t delayMs) {
    if (!slot_) {
        return;
    }
    slot_->delayMs = std::max<int64_t>(delayMs, 1);
    // Time already waited is lost: 900 ms into a 1000 ms delay, setDelay(500) puts the tick at
    // 1400 ms.
    if (auto core = core_.lock(); core && slot_->running) {
        slot_->dueMs = core->clock->nowMs() + slot_->delayMs;
    }
}

int Timer::repeatCount() const {
    return slot_ ? slot_->repeatCount : 0;
}

void Timer::setRepeatCount(int count) {
    if (!slot_) {
        return;
    }
    slot_->repeatCount = std::max(count, 0);
    // Lowering the count this way ends the timer without calling onComplete here.
    if (slot_->countReached()) {
        slot_->running = false;
    }
}

}  // namespace vh

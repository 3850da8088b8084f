#include "platform/runtime/TimerService.h"

#include <algorithm>

#include "platform/runtime/Guarded.h"

namespace vh {

TimerService::TimerService(const Clock& clock) : core_(std::make_shared<Core>()) {
    core_->clock = &clock;
}

TimerService::~TimerService() = default;

int TimerService::runningCount() const {
    int n = 0;
    for (const auto& weak : core_->slots) {
        if (auto slot = weak.lock(); slot && slot->alive && slot->running) {
            ++n;
        }
    }
    return n;
}

void TimerService::update() {
    Core& core = *core_;
    // A handler that asks for an update from inside one is already in it.
    if (core.updating) {
        return;
    }
    core.updating = true;
    const int64_t now = core.clock->nowMs();
    const uint64_t serial = ++core.updateSerial;

    for (;;) {
        // The earliest due tick across all timers; few timers exist at once,
        // so a scan per tick is cheaper than keeping a heap in step with every
        // start, stop and reset that handlers make.
        std::shared_ptr<Slot> next;
        for (const auto& weak : core.slots) {
            auto slot = weak.lock();
            if (!slot || !slot->alive || !slot->running || slot->dueMs > now) {
                continue;
            }
            if (slot->lastUpdate == serial && slot->ticksThisUpdate >= kMaxTicksPerUpdate) {
                continue;
            }
            if (!next || slot->dueMs < next->dueMs ||
                (slot->dueMs == next->dueMs && slot->order < next->order)) {
                next = std::move(slot);
            }
        }
        if (!next) {
            break;
        }

        Slot& slot = *next;
        if (slot.lastUpdate != serial) {
            slot.lastUpdate = serial;
            slot.ticksThisUpdate = 0;
        }
        ++slot.ticksThisUpdate;
        ++slot.currentCount;
        slot.dueMs += slot.delayMs;
        if (slot.ticksThisUpdate >= kMaxTicksPerUpdate && slot.dueMs <= now) {
            slot.dueMs = now + slot.delayMs;
        }
        // Copies, so a handler that replaces itself does not destroy the
        // function that is running.
        if (auto tick = slot.onTick) {
            runGuarded(tick);
        }
        if (slot.alive && slot.running && slot.countReached()) {
            slot.running = false;
            if (auto complete = slot.onComplete) {
                runGuarded(complete);
            }
        }
    }

    std::erase_if(core.slots, [](const std::weak_ptr<Slot>& weak) { return weak.expired(); });
    core.updating = false;
}

}  // namespace vh

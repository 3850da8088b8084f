#include "platform/runtime/DeferredQueue.h"

#include "platform/runtime/Guarded.h"

namespace vh {

void DeferredQueue::defer(std::function<void()> work) {
    if (work) {
        pending_.push_back(std::move(work));
    }
}

void DeferredQueue::drain() {
    // A drain requested from deferred work itself is already under way.
    if (draining_) {
        return;
    }
    draining_ = true;
    for (int round = 0; round < kMaxRounds && !pending_.empty(); ++round) {
        std::vector<std::function<void()>> batch;
        batch.swap(pending_);
        for (auto& work : batch) {
            runGuarded(work);
        }
    }
    draining_ = false;
}

}  // namespace vh

/*
 * Runs the handlers of queued events in order, skipping kinds without one.
 */
#include "platform/window/HeadlessEvents.h"

#include "platform/runtime/Guarded.h"

namespace vh {

void HeadlessEvents::pumpEvents() {
    std::vector<Kind> batch;
    // Emptying the queue first lets a handler push events without disturbing this loop; they wait
    // for the next call.
    batch.swap(queued_);
    for (Kind kind : batch) {
        const auto& handler = kind == Kind::Quit         ? handlers_.onQuit
                              : kind == Kind::Activate   ? handlers_.onActivate
                              : kind == Kind::Deactivate ? handlers_.onDeactivate
                                                         : handlers_.onExpose;
        if (handler) {
            runGuarded(handler);
        }
    }
}

}  // namespace vh

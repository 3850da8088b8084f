#include "platform/window/HeadlessEvents.h"

#include "platform/runtime/Guarded.h"

namespace vh {

void HeadlessEvents::pumpEvents() {
    std::vector<Kind> batch;
    batch.swap(queued_);
    for (Kind kind : batch) {
        const auto& handler = kind == Kind::Quit       ? handlers_.onQuit
                              : kind == Kind::Activate ? handlers_.onActivate
                                                       : handlers_.onDeactivate;
        if (handler) {
            runGuarded(handler);
        }
    }
}

}  // namespace vh

/*
 * Stores each hold as a test on a weak reference, so recording one does not keep the watched tween
 * or control alive.
 */
#include "screens/duel/PumpHolds.h"

#include <algorithm>

#include "platform/display/DisplayObject.h"

namespace vh {

void PumpHolds::hold(std::weak_ptr<const void> thing) {
    holds_.push_back([thing = std::move(thing)] { return !thing.expired(); });
}

void PumpHolds::holdOnScreen(std::weak_ptr<const DisplayObject> control) {
    holds_.push_back([control = std::move(control)] {
        auto c = control.lock();
        return c && !c->disposed() && c->parent() != nullptr;
    });
}

bool PumpHolds::anyAlive() const {
    // With no holds recorded this is false.
    return std::any_of(holds_.begin(), holds_.end(), [](const auto& alive) { return alive(); });
}

}  // namespace vh

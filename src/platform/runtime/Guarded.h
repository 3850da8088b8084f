#pragma once

#include <utility>

namespace vh {

// Runs one callback of the loop (a timer tick, a tween completion, a poll) so
// that a failure inside it drops only that callback: the frame goes on and the
// other callbacks of the turn still run. Returns false when it threw.
template <class F>
bool runGuarded(F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace vh

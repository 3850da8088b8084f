#pragma once

#include <exception>
#include <source_location>
#include <utility>

#include "platform/runtime/DebugLog.h"

namespace vh {

// Runs one callback of the loop (a timer tick, a tween completion, a poll) so
// that a failure inside it drops only that callback: the frame goes on and the
// other callbacks of the turn still run. Returns false when it threw. What it
// swallowed goes to the debug log with the place of the call, so a failure a
// player never sees is still visible in a debug build.
template <class F>
bool runGuarded(F&& f,
                const std::source_location& where = std::source_location::current()) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        debuglog::swallowed(where, e.what());
    } catch (...) {
        debuglog::swallowed(where, "an exception of no standard type");
    }
    return false;
}

}  // namespace vh

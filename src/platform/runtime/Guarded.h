#pragma once

#include <exception>
#include <utility>

#include "platform/runtime/DebugLog.h"

namespace vh {

// Runs one callback of the loop (a timer tick, a tween completion, a poll) so
// that a failure inside it drops only that callback: the frame goes on and the
// other callbacks of the turn still run. Returns false when it threw. What it
// swallowed goes to the debug log with the place of the call, so a failure a
// player never sees is still visible in a debug build. (The place comes from
// the compiler's built-ins: the standard source location is missing from
// one of the compilers this builds with.)
template <class F>
bool runGuarded(F&& f, const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                const char* function = __builtin_FUNCTION()) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        debuglog::swallowed({file, line, function}, e.what());
    } catch (...) {
        debuglog::swallowed({file, line, function}, "an exception of no standard type");
    }
    return false;
}

}  // namespace vh

/*
 * Reads the standard library's clocks as whole milliseconds.
 */
#include "platform/runtime/Clock.h"

#include <chrono>

namespace vh {

namespace {
int64_t steadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

SystemClock::SystemClock() : startNs_(steadyNs()) {}

int64_t SystemClock::nowMs() const {
    // Subtracts in nanoseconds and divides last, so 1,999,999 ns after the start reads as 1 ms.
    return (steadyNs() - startNs_) / 1'000'000;
}

int64_t SystemClock::epochMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace vh

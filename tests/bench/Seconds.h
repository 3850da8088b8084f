#pragma once

#include <time.h>

namespace vh::bench {

// A clock's reading in seconds: CLOCK_MONOTONIC for wall time,
// CLOCK_PROCESS_CPUTIME_ID for the CPU the process used.
inline double seconds(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace vh::bench

#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "Seconds.h"
#include "api/APIPackage.h"

namespace vh::bench {

inline double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Times the parse alone of a reply a screen bench applies, so the two can
// be divided into its ratio: the seconds of one parse, the iterations'
// mean, on the clock the screen's part is timed on (wall time unless told;
// the thread's CPU on a machine shared with builds). Only the parse is
// timed, not the reply's fetching.
inline double timedParse(benchmark::State& state, const std::string& reply,
                         clockid_t clock = CLOCK_MONOTONIC) {
    double spent = 0;
    for (auto _ : state) {
        const double t0 = seconds(clock);
        const APIPackage package(reply);
        benchmark::DoNotOptimize(package.getRowCnt());
        spent += seconds(clock) - t0;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
    return spent / static_cast<double>(state.iterations());
}

}  // namespace vh::bench

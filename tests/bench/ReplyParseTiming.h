#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "api/APIPackage.h"

namespace vh::bench {

inline double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Times the parse alone of a reply a screen bench applies, so the two can
// be divided into its ratio: the seconds of one parse, the iterations'
// mean. Only the parse is timed, not the reply's fetching.
inline double timedParse(benchmark::State& state, const std::string& reply) {
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const APIPackage package(reply);
        benchmark::DoNotOptimize(package.getRowCnt());
        spent += std::chrono::steady_clock::now() - t0;
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(reply.size()));
    return seconds(spent) / static_cast<double>(state.iterations());
}

}  // namespace vh::bench

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "support/DuelReplay.h"

namespace {

// The recorded duel from the waiting room to its end, every animation
// running on the virtual clock, five times (each starts a client, outside
// the time): how much faster than the duel's own time
// the client plays it, and the process's peak memory after it.
void BM_RecordedDuel(benchmark::State& state) {
    double virtualMs = 0;
    double wallMs = 0;
    for (auto _ : state) {
        vh::test::DuelReplayRig rig;
        if (!rig.startReplay(VH_SCENARIO_DIR "/duel-recorded.txt")) {
            state.SkipWithError("the recorded duel does not parse");
            return;
        }
        auto duel = rig.openDuel();
        const auto start = std::chrono::steady_clock::now();
        const auto played = rig.playToTheEnd(*duel, 0);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        virtualMs += static_cast<double>(played.virtualMs);
        wallMs += std::chrono::duration<double, std::milli>(end - start).count();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["virtual_to_wall"] = wallMs > 0 ? virtualMs / wallMs : 0;
    state.counters["virtual_duel_ms"] = virtualMs / static_cast<double>(state.iterations());
    state.counters["peak_rss_kb"] = static_cast<double>(usage.ru_maxrss);
}
BENCHMARK(BM_RecordedDuel)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

#include <benchmark/benchmark.h>

#include <time.h>

#include "bench/Seconds.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/runtime/Sleeper.h"

namespace vh {
namespace {

using bench::seconds;

// The real loop with nothing to do for about one second (30 frames): the
// cpu_share counter is process CPU time over wall time, which stays near 0
// when the loop sleeps between frames and near 1 if it spins.
void BM_IdleLoopCpuShare(benchmark::State& state) {
    for (auto _ : state) {
        SystemClock clock;
        ThreadSleeper sleeper;
        FrameLoop loop(clock, sleeper);
        const double wall0 = seconds(CLOCK_MONOTONIC);
        const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
        loop.run(FrameLoop::kFramesPerSecond);
        const double wall = seconds(CLOCK_MONOTONIC) - wall0;
        const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        state.counters["cpu_share"] = wall > 0 ? cpu / wall : 0.0;
        state.counters["wall_s"] = wall;
    }
}
BENCHMARK(BM_IdleLoopCpuShare)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vh

/*
 * Measures what one AnimClock step costs with many tweens running: the clock is filled once,
 * untimed, and the timed loop then only advances it.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/anim/AnimClock.h"

namespace vh {
namespace {

struct Sprite : Tweenable {
    float tweenGet(TweenProp prop) const override { return values[static_cast<int>(prop)]; }
    void tweenSet(TweenProp prop, float value) override { values[static_cast<int>(prop)] = value; }
    // The TweenProp's number is the index, so a property tweened here must number below 8.
    float values[8] = {};
};

// One frame of a busy screen: 10,000 running tweens (two properties each,
// on as many targets) advanced by one 30 fps frame.
void BM_AdvanceTenThousandTweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    // Declared before the clock, so these references keep the targets alive until the clock is
    // gone.
    std::vector<std::shared_ptr<Sprite>> sprites;
    AnimClock clock;
    for (int i = 0; i < count; ++i) {
        auto s = std::make_shared<Sprite>();
        sprites.push_back(s);
        clock.tween(s, 2.0, easing::easeInOutBack)
            ->animate(TweenProp::X, 500.0f)
            .animate(TweenProp::Alpha, 0.0f)
            .setRepeatCount(0)
            .setReverse(true);
    }
    for (auto _ : state) {
        clock.advanceTime(1.0 / 30.0);
    }
    state.counters["tweens"] = count;
    // The count is multiplied by the iterations and divided by the time: 10000 tweens at 1 ms a
    // step give 10 million per second.
    state.counters["tweens_per_s"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_AdvanceTenThousandTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vh

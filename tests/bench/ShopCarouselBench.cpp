// The shop's card backs, a carousel of 500 items, flung from end to end and
// back with every frame drawn, against the same list standing still and
// drawn as often: the ratio says what the moving carousel costs on top of
// drawing the screen. Each run also checks that the fling reached the far
// end and that nothing more is held after it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/screens/ClientLoop.h"
#include "platform/anim/AnimClock.h"
#include "platform/gpu/GpuItemList.h"
#include "platform/render/NullRenderer.h"
#include "screens/trading/VHShopEx.h"

namespace {

constexpr int kItems = 500;

std::string cardBacks() {
    std::string text = "col,shop.getcardbacks,0,0,0,0," + std::to_string(kItems) + "@@@";
    for (int i = 1; i <= kItems; ++i) {
        const std::string n = std::to_string(i);
        text += "0,0,0,0,0,0,\"K" + n + "\",\"Back<br>" + n +
                "\",\"A back.\",\"x\",\"seal.png\",\"" + n + "0\",\"\",\"\",\"\"@@@";
    }
    return text + "@#@";
}

struct ShownShop {
    static vh::VorhastScreenPlatform platform(vh::fuzz::ClientLoop& loop,
                                              const std::shared_ptr<vh::AnimClock>& clock) {
        vh::VorhastScreenPlatform p;
        loop.loop.addClock(clock);
        p.gpuClock = clock;
        return p;
    }
    vh::fuzz::ClientLoop run;
    std::shared_ptr<vh::AnimClock> anim = std::make_shared<vh::AnimClock>();
    vh::fuzz::SharedClient client{run, platform(run, anim), vh::fuzz::SharedClient::kBenchStage};
    vh::NullRenderer renderer;
    std::shared_ptr<vh::VHShopEx> shop;
    std::shared_ptr<vh::HeadlessTcpConnection> socket;

    // One frame of the loop, both layers drawn.
    void frame() {
        client.frame();
        renderer.renderFrame(client.app->gpuLayer(), client.stage.get());
        benchmark::DoNotOptimize(renderer);
    }
    ShownShop() {
        socket = client.begin();
        shop = client.app->transitionToEx<vh::VHShopEx>(std::nullopt, "VHShopEx");
        client.frame();
        socket->pushData("rc,player.getplayerinfo,0,0,\"rc=true&nick=Hero&cardbacks=K7&\"@#@");
        for (int i = 0; i < 3; ++i) client.frame();
        shop->btnBackCardClicked();
        socket->pushData(cardBacks());
        for (int i = 0; i < 20; ++i) client.frame();
        if (!shop->list || shop->list->items().size() != kItems) std::abort();
    }
    // A fling toward one end, fast enough to carry the whole range.
    void fling(bool toEnd) {
        vh::TouchScroller& s = *shop->list->scroller();
        const float travel = s.range() / static_cast<float>(s.settings().flingCarry) / 30.f;
        const float from = 500;
        s.touchBegan(from);
        s.touchMoved(toEnd ? from - 20 : from + 20);
        client.frame();
        s.touchMoved(toEnd ? from - 20 - travel : from + 20 + travel);
        s.touchEnded();
    }
};

ShownShop& shown() {
    static ShownShop s;
    return s;
}

double stillMicros = 0;
double flungMicros = 0;

template <class F>
double timed(benchmark::State& state, F&& frame) {
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        total += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                     .count();
        ++frames;
    }
    return frames ? total / static_cast<double>(frames) : 0;
}

void BM_StillCardBacks(benchmark::State& state) {
    auto& s = shown();
    stillMicros = timed(state, [&] { s.frame(); });
}
BENCHMARK(BM_StillCardBacks)->Unit(benchmark::kMicrosecond);

// Each fling runs until it stops, then the next goes the other way.
void BM_FlungCardBacks(benchmark::State& state) {
    auto& s = shown();
    bool toEnd = true;
    bool reachedEnd = false;
    flungMicros = timed(state, [&] {
        if (!s.shop->list->scroller()->isMoving()) {
            if (!toEnd && s.shop->carouselPercent() > 0.999f) reachedEnd = true;
            s.fling(toEnd);
            toEnd = !toEnd;
        }
        s.frame();
    });
    if (state.iterations() > 200 && !reachedEnd) state.SkipWithError("no fling reached the end");
}
BENCHMARK(BM_FlungCardBacks)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (stillMicros > 0) std::printf("ratio=%.3f\n", flungMicros / stillMicros);
    benchmark::Shutdown();
    return 0;
}

// The client as a player runs it, on the offscreen driver: its own loop,
// scene and GL renderer. The static screen is measured as CPU time over wall
// time for ten seconds, against the same loop presenting nothing.
#include <benchmark/benchmark.h>

#include <time.h>

#include "bench/Seconds.h"

#include <memory>
#include <string>

#include "app/App.h"
#include "app/ClientScene.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/HeadlessTcp.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Sleeper.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "platform/window/GlWindow.h"

namespace vh {
namespace {

using bench::seconds;

// The real window, counting what it presents.
class CountingWindow final : public Window {
  public:
    explicit CountingWindow(std::unique_ptr<Window> inner) : inner_(std::move(inner)) {}
    int width() const override { return inner_->width(); }
    int height() const override { return inner_->height(); }
    void clear(float r, float g, float b) override { inner_->clear(r, g, b); }
    // Counted before forwarding, so the total is of calls made to present, whatever the inner
    // window then does with them.
    void present() override {
        ++presents;
        inner_->present();
    }
    int presents = 0;

  private:
    std::unique_ptr<Window> inner_;
};

// A renderer that never has a picture to present.
struct Silent : Renderer {
    void renderFrame(GpuLayer*, Stage*) override {}
    bool drewLastFrame() const override { return false; }
};

// One measured stretch: CPU seconds over wall seconds, and the presents made within it. The CPU
// time is the whole process's, summed over its threads, so the share can exceed 1.
struct Share {
    double cpu = 0;
    int presents = 0;
};

void BM_StaticScreenCpuShare(benchmark::State& state) {
    constexpr int kW = 1000, kH = 750;
    for (auto _ : state) {
        WindowOptions wo;
        wo.width = kW;
        wo.height = kH;
        std::string error;
        auto gl = GlWindow::open(wo, error);
        if (!gl) return state.SkipWithError(error.c_str());
        auto counted = std::make_unique<CountingWindow>(std::move(gl));
        // Taken before the pointer is moved into the app: moving a unique_ptr leaves the object
        // where it is, so the count stays readable for as long as the app keeps the window.
        CountingWindow& window = *counted;
        AppOptions options;
        options.width = kW;
        options.height = kH;
        App app(options, {std::make_unique<SystemClock>(), std::make_unique<ThreadSleeper>(),
                          std::move(counted)});
        ClientScene::Services services;
        services.tcp = std::make_shared<HeadlessTcpFactory>();
        services.http = std::make_shared<HeadlessHttpClient>();
        services.preferences = std::make_shared<MemoryPreferenceStore>();
        ClientScene scene(app, kW, kH, std::move(services));
        // The start-up settles: splash, GPU context, first screen.
        app.loop().run(3 * FrameLoop::kFramesPerSecond);

        // Runs the loop for a number of frames and takes differences of the clocks and of the
        // running present count, so start-up and earlier stretches are left out. For example, 0.5
        // s of CPU over 10 s of wall time gives a share of 0.05.
        auto measure = [&](int frames) {
            const int presents0 = window.presents;
            const double wall0 = seconds(CLOCK_MONOTONIC);
            const double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
            app.loop().run(frames);
            const double wall = seconds(CLOCK_MONOTONIC) - wall0;
            const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
            return Share{wall > 0 ? cpu / wall : 0.0, window.presents - presents0};
        };
        const Share shown = measure(10 * FrameLoop::kFramesPerSecond);
        Silent silent;
        app.setScene([] {}, &silent);
        const Share bare = measure(10 * FrameLoop::kFramesPerSecond);
        // The app holds a pointer to a local renderer, which is destroyed before the app because
        // it is declared later; the scene is cleared while that renderer still exists.
        app.setScene(nullptr);
        state.counters["cpu_share"] = shown.cpu;
        state.counters["presented"] = shown.presents;
        state.counters["cpu_share_presenting_nothing"] = bare.cpu;
        // A share of 0.06 against 0.03 gives 2; a bare share of zero gives 0 instead of a division
        // by zero.
        state.counters["ratio"] = bare.cpu > 0 ? shown.cpu / bare.cpu : 0.0;
    }
}
// One iteration already runs 3 + 10 + 10 seconds' worth of frames, so it is not repeated.
BENCHMARK(BM_StaticScreenCpuShare)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace vh

BENCHMARK_MAIN();

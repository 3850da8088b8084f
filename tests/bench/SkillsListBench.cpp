// A frame of the training camp's Object list while its 46 rows tween to a
// new place together, against a frame of the same list standing still, each
// composed whole on the CPU as the classic layer draws it: the ratio says
// what the tweens and the moved rows cost on top of drawing the screen.
// Each run also checks the rows end where the layout puts them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "fuzz/screens/ClientLoop.h"
#include "platform/classic/BitmapData.h"
#include "platform/classic/Canvas.h"
#include "screens/progress/VHSkillSlot.h"
#include "screens/progress/VHSkills.h"

namespace {

struct ShownSkills {
    vh::fuzz::ClientLoop run;
    vh::fuzz::SharedClient client{run, {}, vh::fuzz::SharedClient::kBenchStage};
    std::shared_ptr<vh::VHSkills> screen;
    vh::BitmapData pixels{static_cast<int>(client.app->stageW),
                          static_cast<int>(client.app->stageH)};
    // One frame of the loop, and the classic screens drawn into the pixels.
    void frame() {
        client.frame();
        vh::Canvas canvas(pixels);
        client.app->classicScreens().render(canvas, {});
        benchmark::DoNotOptimize(pixels);
    }
    ShownSkills() {
        client.begin();
        client.app->player().apply([](vh::PlayerRecord& r) { r.globalForbidenSkills.emplace(); });
        screen = std::dynamic_pointer_cast<vh::VHSkills>(
            client.app->transitionTo(std::nullopt, "VHSkills"));
        screen->btnObjectClicked();
        client.frame();
    }
};

ShownSkills& shown() {
    static ShownSkills s;
    return s;
}

void BM_StillObjectList(benchmark::State& state) {
    auto& s = shown();
    for (auto _ : state) s.frame();
    if (s.screen->skills.size() != 46) std::abort();
}
BENCHMARK(BM_StillObjectList)->Unit(benchmark::kMicrosecond);

// Every frame starts the 46 rows' tweens afresh, down and up in turn, so
// each measured frame moves them all.
void BM_TweeningObjectList(benchmark::State& state) {
    auto& s = shown();
    bool down = true;
    for (auto _ : state) {
        if (down) {
            s.screen->scrollerDownRClicked();
        } else {
            s.screen->scrollerDownLClicked();
        }
        down = !down;
        s.frame();
    }
    for (int i = 0; i < 10; ++i) s.client.frame();
    const auto& rows = s.screen->skills;
    const float step = s.screen->skillH + s.client.app->scaleVNumber(1.5f);
    if (std::abs(rows[1]->y() - rows[0]->y() - step) > 0.01f) std::abort();
}
BENCHMARK(BM_TweeningObjectList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

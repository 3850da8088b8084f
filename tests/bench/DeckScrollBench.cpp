// The deck manager's 5,000-card reserve of the stand-in scenario, on the
// packaged catalogue, paged from its first page to its last and back with
// every frame drawn, against the first page standing still and drawn as
// often. "ratio=" pages on every frame: what a page change costs on top of
// drawing the screen; the goal is at most 1.2. "ratio_tapped=" presses the
// arrow every tenth frame, a third of a second a page, as a player leafing
// through quickly does.
//
// Each benchmark runs five repetitions by itself, those of all benchmarks
// in a shuffled turn; a repetition's figure is the mean thread CPU of its
// frames, and each ratio is the least of the paged benchmark's five figures
// over the least of the still one's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "LeastOfRepetitions.h"
#include "Seconds.h"
#include "cards/CardDefinition.h"
#include "core/cardtypes/CardViewServices.h"
#include "fuzz/screens/ClientLoop.h"
#include "platform/anim/AnimClock.h"
#include "platform/render/NullRenderer.h"
#include "screens/collection/VHDeckEx.h"
#include "standin/Scenario.h"

namespace {

constexpr size_t kReserve = 5000;

struct ShownDeck {
    static vh::CardTable catalogue() {
        std::ifstream in(std::string(VH_ASSET_DIR) + "/config/cards3.txt", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        return vh::parseCardCatalogue(text);
    }
    vh::VorhastScreenPlatform platform() {
        vh::VorhastScreenPlatform p;
        run.loop.addClock(anim);
        p.gpuClock = anim;
        services = std::make_shared<vh::ClientCardViewServices>(
            std::weak_ptr<const vh::Vorhast>(), std::weak_ptr<vh::MediaLayer>(),
            [this](std::string_view code) -> vh::CardPtr {
                auto it = cards.find(code);
                return it == cards.end() ? nullptr : it->second;
            });
        services->setTable([this] { return &cards; });
        p.cardViews = services;
        return p;
    }
    // What the scenario answers to a request, as the stand-in sends it.
    std::string answer(const char* rule, const char* params) {
        std::vector<int> uses;
        const vh::standin::Rule* found = scenario.ruleFor(rule, params, uses, "Wren");
        if (!found) std::abort();
        std::string bytes;
        for (const auto& a : found->actions) {
            if (a.kind == vh::standin::Action::Kind::Send) bytes += a.bytes;
        }
        return bytes;
    }

    vh::fuzz::ClientLoop run;
    std::shared_ptr<vh::AnimClock> anim = std::make_shared<vh::AnimClock>();
    vh::CardTable cards = catalogue();
    std::shared_ptr<vh::ClientCardViewServices> services;
    vh::standin::Scenario scenario =
        vh::standin::Scenario::load(std::string(VH_SCENARIO_DIR) + "/deck-5000.txt").value();
    vh::fuzz::SharedClient client{run, platform(), vh::fuzz::SharedClient::kBenchStage};
    vh::NullRenderer renderer;
    std::shared_ptr<vh::VHDeckEx> deck;

    // One frame of the loop, both layers drawn.
    void frame() {
        client.frame();
        renderer.renderFrame(client.app->gpuLayer(), client.stage.get());
        benchmark::DoNotOptimize(renderer);
    }
    ShownDeck() {
        services->attach(client.app);
        auto socket = client.begin();
        client.app->globalPlayer = "Wren";
        deck = client.app->transitionToEx<vh::VHDeckEx>(std::nullopt, "VHDeckEx");
        for (int i = 0; i < 3; ++i) frame();
        for (const auto& [rule, params] :
             {std::pair{"player.getplayerinfo", "getreserveid=1"},
              std::pair{"rune.getbagrunes", "bag=B45"}, std::pair{"rune.getmaxbagunits", "bag=B45"},
              std::pair{"rune.getallreserverunes", ""}}) {
            socket->pushData(answer(rule, params));
            for (int i = 0; i < 3; ++i) frame();
        }
        if (!deck || !deck->reserveCards || deck->reserveCards->size() != kReserve ||
            deck->cardsPerRow < 1 || deck->cardTypesFound < deck->cardsPerRow) {
            std::fprintf(stderr, "the reserve of the scenario did not arrive whole\n");
            std::abort();
        }
    }
    bool onLastPage() const {
        return deck->activeReserveIdx + deck->cardsPerRow > deck->cardTypesFound;
    }
};

ShownDeck& shown() {
    static ShownDeck s;
    return s;
}

constexpr int kRepetitions = 5;
// The counter that carries a repetition's mean microseconds a frame.
constexpr const char* kFrameMicros = "frame_us";

// Mean microseconds of CPU a frame: on a machine shared with builds, wall
// time says more of the other processes than of this one.
template <class F>
double timed(benchmark::State& state, F&& frame) {
    double total = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        const double t0 = vh::bench::seconds(CLOCK_THREAD_CPUTIME_ID);
        frame();
        total += (vh::bench::seconds(CLOCK_THREAD_CPUTIME_ID) - t0) * 1e6;
        ++frames;
    }
    return frames ? total / static_cast<double>(frames) : 0;
}

void BM_StillFirstPage(benchmark::State& state) {
    auto& s = shown();
    state.counters[kFrameMicros] = timed(state, [&] { s.frame(); });
}
BENCHMARK(BM_StillFirstPage)->Unit(benchmark::kMicrosecond)->Repetitions(kRepetitions);

// A press of the reserve's arrow every `range(0)` frames: right up to the
// last page, then left back to the first, and again.
void BM_PagedFirstToLastAndBack(benchmark::State& state) {
    auto& s = shown();
    const int64_t framesAPress = state.range(0);
    bool right = true;
    int lastPages = 0;
    int64_t frame = 0;
    state.counters[kFrameMicros] = timed(state, [&] {
        if (frame++ % framesAPress != 0) {
            s.frame();
            return;
        }
        if (right && s.onLastPage()) {
            right = false;
            ++lastPages;
        } else if (!right && s.deck->activeReserveIdx == 0) {
            right = true;
        }
        if (right) {
            s.deck->scrollerReserveDownRClicked();
        } else {
            s.deck->scrollerReserveDownLClicked();
        }
        s.frame();
    });
    if (state.iterations() > 20 * framesAPress && lastPages == 0) {
        state.SkipWithError("no run reached the end");
    }
    // Back on the first page for the still frames of a later run.
    for (int at = s.deck->activeReserveIdx; at > 0; at = s.deck->activeReserveIdx) {
        s.deck->scrollerReserveDownLClicked();
        if (s.deck->activeReserveIdx >= at) break;
    }
}
BENCHMARK(BM_PagedFirstToLastAndBack)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(1.0)
    ->Repetitions(kRepetitions)
    ->Arg(1)
    ->Arg(10);

}  // namespace

int main(int argc, char** argv) {
    vh::bench::initializeInterleaved(argc, argv);
    vh::bench::RepetitionsKept reporter(kFrameMicros);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double still = reporter.least("BM_StillFirstPage"); still > 0) {
        for (const auto& [name, label] :
             {std::pair{"BM_PagedFirstToLastAndBack/1", "ratio"},
              std::pair{"BM_PagedFirstToLastAndBack/10", "ratio_tapped"}}) {
            if (const double paged = reporter.least(name); paged > 0) {
                std::printf("%s=%.3f\n", label, paged / still);
            }
        }
    }
    benchmark::Shutdown();
    return 0;
}

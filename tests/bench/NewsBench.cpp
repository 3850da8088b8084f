// Showing a one-megabyte news text against a two-kilobyte one, each cut to
// what fills the news field: the ratio says whether a long file costs more
// than the part of it that shows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/kit/ClassicScreenKit.h"
#include "screens/social/NewsText.h"

namespace {

constexpr float kFieldW = 295;
constexpr float kFieldH = 1200;

std::string newsOf(size_t bytes) {
    const std::string line = "The winter season opens with new sieges and packs in the market.\n";
    std::string text;
    while (text.size() + line.size() <= bytes) text += line;
    return text;
}

void showNews(benchmark::State& state, size_t bytes) {
    vh::ClassicScreenKit kit(VH_TEST_ASSET_DIR);
    const vh::TextFormat little{"Alger", 12.f, {}, false, {}, {}, vh::HAlign::Left};
    const std::string text = newsOf(bytes);
    for (auto _ : state) {
        auto field = kit.label(little);
        field->setWordWrap(true);
        field->setBoxSize(kFieldW, kFieldH);
        auto probe = kit.label(little);
        probe->setWordWrap(true);
        probe->setBoxSize(kFieldW, kFieldH);
        field->setText(vh::fittingStart(*probe, text, kFieldH));
        benchmark::DoNotOptimize(field->textHeight());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_ShowTwoKilobyteNews(benchmark::State& state) {
    showNews(state, 2 << 10);
}
BENCHMARK(BM_ShowTwoKilobyteNews)->Unit(benchmark::kMillisecond);

void BM_ShowOneMegabyteNews(benchmark::State& state) {
    showNews(state, 1 << 20);
}
BENCHMARK(BM_ShowOneMegabyteNews)->Unit(benchmark::kMillisecond);

}  // namespace

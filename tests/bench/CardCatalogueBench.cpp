// Parsing a catalogue of 2,000 cards against merely splitting the same text
// into its lines: the ratio says what the records and their items cost on
// top of touching every line once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "cards/CardDefinition.h"

namespace {

// Sizes the text, the reserve in splitLines and the count check in the parse, so the three change
// together.
constexpr int kCards = 2000;

// Lines shaped like the game's own: a creature's values, traits, names and
// a legend, about 600 bytes each.
const std::string& catalogueText() {
    // Built on the first call and kept, and both benchmarks fetch it before their loops, so making
    // the text is never timed.
    static const std::string text = [] {
        std::string out;
        for (int i = 0; i < kCards; ++i) {
            const std::string n = std::to_string(i);
            // Values cycle with the index so that the records differ: card 250 gets level 51 and
            // peculiarity 8.
            out += "CRE-CARD" + n + "*=*TYPE=3,LEVEL=" + std::to_string(i % 200 + 1) +
                   ",PECULIARITY=" + std::to_string(i % 9 + 1) + ",IMGNAME=card-clp-card" + n +
                   ".jpg,NAME.en=Card " + n + ",NAME.es=Carta " + n +
                   ",LEGEND.en=A legend of some length.. told by the fire.. for the card " + n +
                   ",LEGEND.es=Una leyenda de cierta longitud.. contada junto al fuego.." +
                   ",RUNEMAXPERBAG=3,RUNECOLLECTION=HORDE1";
            const char* skills[] = {"SKILL-C-ATTACK", "SKILL-C-DEFENSE",
                                    "SKILL-C-PV",     "SKILL-C-INVPOWER",
                                    "SKILL-C-RANGE",  "SKILL-C-CRITICALATTACK"};
            // For card 250 the six values are 10, 11, 0, 1, 2 and 3, so zero occurs too.
            for (int s = 0; s < 6; ++s)
                out += ",SKILLCODE[" + std::to_string(s) + "]=" + skills[s] + ",SKILLVALUE[" +
                       std::to_string(s) + "]=" + std::to_string((i + s) % 12);
            out +=
                ",EFFECTCODE[0]=SKILL-C-ATTACK,EFFECTVALUE[0]=-1,EFFECTSCOPE[0]=ENEMIES"
                ",EFFECTTO[0]=AVATAR,TREATCODE[0]=TRT-SPECIE-WOLF,TREATCODE[1]=TRT-CLASS-HUNTER\n";
        }
        return out;
    }();
    return text;
}

// The floor: every line cut out once, as views, nothing kept.
size_t splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // Room for the 2,000 lines and the rest behind the last line feed, so the vector does not grow
    // during a pass.
    lines.reserve(kCards + 1);
    size_t start = 0;
    for (size_t lf; (lf = text.find('\n', start)) != std::string_view::npos; start = lf + 1)
        lines.push_back(text.substr(start, lf - start));
    // The text ends in a line feed, so this last view is empty and the result is 2,001.
    lines.push_back(text.substr(start));
    return lines.size();
}

// Averages 50 passes to even out the clock's noise. The summed counts go to DoNotOptimize, which
// keeps the passes from being dropped as unused work.
double splitNsPerPass(std::string_view text) {
    constexpr int kPasses = 50;
    size_t sink = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kPasses; ++i) sink += splitLines(text);
    benchmark::DoNotOptimize(sink);
    const std::chrono::duration<double, std::nano> ns = std::chrono::steady_clock::now() - start;
    return ns.count() / kPasses;
}

void BM_SplitCatalogueLines(benchmark::State& state) {
    const std::string& text = catalogueText();
    for (auto _ : state) benchmark::DoNotOptimize(splitLines(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_ParseCatalogue(benchmark::State& state) {
    const std::string& text = catalogueText();
    // Measured before the loop starts, so these passes stay out of the benchmark's own time.
    const double floorNs = splitNsPerPass(text);
    // A clock of its own, since the ratio is worked out inside this function. It spans the whole
    // loop, so freeing each table counts as part of the parse.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        vh::CardTable table = vh::parseCardCatalogue(text);
        // The table is expected to hold one entry more than the cards written, 2,001 in all;
        // another size reports the run as an error.
        if (table.size() != kCards + 1) state.SkipWithError("wrong card count");
        benchmark::DoNotOptimize(table);
    }
    const std::chrono::duration<double, std::nano> ns = std::chrono::steady_clock::now() - start;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
    // Time per parse over time per split: 2,000,000 ns against a floor of 100,000 ns gives 20.
    state.counters["x_split"] = ns.count() / static_cast<double>(state.iterations()) / floorNs;
}

BENCHMARK(BM_SplitCatalogueLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace

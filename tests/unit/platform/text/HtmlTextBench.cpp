// Outside HTML (card texts, server messages) can be long and hostile: each of
// these must read in time proportional to its length.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/text/HtmlText.h"

namespace {

std::string repeat(const std::string& piece, size_t bytes) {
    std::string out;
    while (out.size() < bytes) out += piece;
    return out;
}

void parse(benchmark::State& state, const std::string& piece) {
    const std::string html = repeat(piece, static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(vh::parseHtmlText(html, {}));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * html.size()));
}

void BM_LoneOpeningBrackets(benchmark::State& s) {
    parse(s, "<");
}
void BM_LoneAmpersands(benchmark::State& s) {
    parse(s, "&");
}
void BM_UnmatchedClosingTags(benchmark::State& s) {
    // Half the text opens tags, the other half closes ones never opened.
    const std::string html = repeat("<b>", static_cast<size_t>(s.range(0)) / 2) +
                             repeat("</i>", static_cast<size_t>(s.range(0)) / 2);
    for (auto _ : s) benchmark::DoNotOptimize(vh::parseHtmlText(html, {}));
    s.SetBytesProcessed(static_cast<int64_t>(s.iterations() * html.size()));
}
void BM_CardText(benchmark::State& s) {
    parse(s, "<font color='#FF0000'><b>Dragon</b></font> &amp; <i>fire</i><br>");
}

}  // namespace

BENCHMARK(BM_LoneOpeningBrackets)->Arg(1 << 12)->Arg(1 << 17);
BENCHMARK(BM_LoneAmpersands)->Arg(1 << 12)->Arg(1 << 17);
BENCHMARK(BM_UnmatchedClosingTags)->Arg(1 << 12)->Arg(1 << 17);
BENCHMARK(BM_CardText)->Arg(1 << 12)->Arg(1 << 17);
BENCHMARK_MAIN();

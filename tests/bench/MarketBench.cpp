// The market over a headless client: a 10,000-row definitions reply
// framed and applied, its first page drawn, then paged right to the last
// page, against parsing that reply alone. The ratio (printed as ratio=)
// says what the grid costs on top of the parse it cannot do without; the
// goal is at most 1.5.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "ReplyParseTiming.h"
#include "core/cardtypes/CardViewServices.h"
#include "fuzz/screens/ClientLoop.h"
#include "screens/trading/VHMarketBuyEx.h"

namespace {

constexpr int kDefinitions = 10000;
const char* const kCodes[] = {"CRE-WOLF", "POW-SPARKBOLT", "OBJ-FROSTLANTERN", "CRE-EMBERDRAKE"};

// Built at the first call and kept for the process, so every later call gets the same table. The
// types pair with kCodes by index: POW-SPARKBOLT, at 1, gets type 2.
const vh::CardTable& catalogue() {
    static const vh::CardTable table = [] {
        vh::CardTable t;
        const char* types[] = {"3", "2", "4", "3"};
        for (int i = 0; i < 4; ++i) {
            t[kCodes[i]] = std::make_shared<const vh::CardDefinition>(
                vh::CardDefinition::Items{{"DEFINITION_CODE", kCodes[i]},
                                          {"TYPE", types[i]},
                                          {"LEVEL", "4"},
                                          {"IMGNAME", "card-gen.jpg"}});
        }
        return t;
    }();
    return table;
}

// As the stand-in's market-10000 scenario sends it: four kinds, 2,500 rows
// each.
const std::string& definitionsReply() {
    static const std::string text = [] {
        std::string t = "col,market.getdefinitions,0,0,0,0," + std::to_string(kDefinitions) + "@@@";
        for (int i = 0; i < kDefinitions; ++i) {
            // Multiplying before dividing gives four equal blocks: row 2499 gives 9996 / 10000 =
            // 0, row 2500 gives 1, and row 9999 gives 3, the last code.
            t.append("0,0,0,0,0,0,\"").append(kCodes[i * 4 / kDefinitions]).append("\"@@@");
        }
        return t;
    }();
    return text;
}

vh::VorhastScreenPlatform platform() {
    vh::VorhastScreenPlatform p;
    p.cardViews = vh::fuzz::cardViewsOn(catalogue());
    return p;
}

struct Client {
    // Declared before the client, which is constructed from it and so must also be destroyed
    // first.
    vh::fuzz::ClientLoop run;
    vh::fuzz::SharedClient client{run, platform(), vh::fuzz::SharedClient::kBenchStage};
    std::shared_ptr<vh::HeadlessTcpConnection> socket;
    Client() {
        socket = client.begin();
        client.app->globalPlayer = "Ann";
    }
};

Client& shared() {
    static Client c;
    return c;
}

// Seconds per run, left here by the two benchmarks for main to divide; 0 means that benchmark
// stored no figure.
double shownPerRun = 0;
double parsedPerRun = 0;

void BM_DefinitionsAppliedAndPagedToTheLast(benchmark::State& state) {
    auto& c = shared();
    if (!c.socket) {
        state.SkipWithError("no connection");
        return;
    }
    // The socket is given the reply with this ending added; the parse benchmark takes the text
    // without it.
    const std::string reply = definitionsReply() + "@#@";
    std::chrono::steady_clock::duration spent{};
    bool whole = true;
    for (auto _ : state) {
        // A fresh market each run, opened outside the time taken.
        vh::VHMarketBuyEx::minLevelFilter = std::string("1");
        vh::VHMarketBuyEx::maxLevelFilter = std::string("200");
        auto market = c.client.app->transitionToEx<vh::VHMarketBuyEx>(std::string("VHMarketBuyEx"),
                                                                      "VHMarketBuyEx");
        // The reply is held back until the market has its txtLoading child, for at most 20 frames.
        for (int i = 0; i < 20 && market && !market->childByName("txtLoading"); ++i) {
            c.client.frame();
        }
        // Copied before the clock starts, because the push moves the bytes away and the next run
        // needs the reply again.
        std::string bytes = reply;
        const auto t0 = std::chrono::steady_clock::now();
        c.socket->pushData(std::move(bytes));
        // The limit of 200 frames keeps a reply that is never applied from hanging the run; the
        // size check below then fails.
        for (int i = 0; i < 200 && market && market->definitions.empty(); ++i) c.client.frame();
        c.client.frame();
        // A click that leaves the index where it was marks the last page.
        while (market) {
            const int at = market->activeReserveIdx;
            market->arrowRightClicked();
            if (market->activeReserveIdx == at) break;
        }
        c.client.frame();
        spent += std::chrono::steady_clock::now() - t0;
        // One bad run keeps this false for good. The last page must reach the final row: with 6
        // cards a row, index 9996 passes (10002) and 9990 does not (9996).
        whole = whole && market && market->definitions.size() == size_t{kDefinitions} &&
                market->cardsPerRow > 0 &&
                market->activeReserveIdx + market->cardsPerRow >= kDefinitions;
    }
    if (!whole) state.SkipWithError("the grid or its last page is not whole");
    // Taken from the summed spans, since the library's own loop time also includes opening each
    // market.
    shownPerRun = vh::bench::seconds(spent) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(definitionsReply().size()));
}
BENCHMARK(BM_DefinitionsAppliedAndPagedToTheLast)->Unit(benchmark::kMillisecond);

void BM_ParseTheDefinitionsReply(benchmark::State& state) {
    parsedPerRun = vh::bench::timedParse(state, definitionsReply());
}
BENCHMARK(BM_ParseTheDefinitionsReply)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A command-line filter can leave either benchmark out, and then there is no ratio to print.
    // For example, 0.030 s over 0.020 s prints 1.50.
    if (shownPerRun > 0 && parsedPerRun > 0) {
        std::printf("ratio=%.2f (goal <= 1.5)\n", shownPerRun / parsedPerRun);
    }
    return 0;
}

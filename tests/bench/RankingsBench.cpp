// The player ranking over a headless client: a 10,000-row table reply
// framed, read into the table and its first page shown, against parsing
// that reply alone. The ratio says what the table and its page cost on top
// of the parse they cannot do without; each run also checks that the page
// holds its ten rows and no more.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "api/APIPackage.h"
#include "fuzz/screens/ClientLoop.h"
#include "screens/progress/VHTops.h"

namespace {

constexpr int kRows = 10000;

const std::string& tableReply() {
    static const std::string text = [] {
        std::string t = "col,top.rgetvalues,0,0,0,0," + std::to_string(kRows) + "@@@";
        for (int i = 1; i <= kRows; ++i) {
            const std::string n = std::to_string(i);
            t.append("0,0,0,0,0,0,\"").append(n).append("\",\"Player").append(n);
            t.append("\",\"").append(std::to_string(kRows - i)).append(".0\",\"x\",\"");
            t.append(i % 4 == 0 ? std::string("NONE") : "K" + std::to_string(i % 40));
            t.append("\"@@@");
        }
        return t;
    }();
    return text;
}

struct ShownRanking {
    vh::fuzz::ClientLoop run;
    vh::fuzz::SharedClient client{run, {}, vh::fuzz::SharedClient::kBenchStage};
    std::shared_ptr<vh::HeadlessTcpConnection> socket;
    std::shared_ptr<vh::RankingPopUp> ranking;
    ShownRanking() {
        socket = client.begin();
        client.app->globalPlayer = "Ann";
        ranking = client.app->transitionTo<vh::RankingPopUp>(std::nullopt, "VHTops");
        if (!socket) return;
        // The season, then its first table, empty: each table asked for in
        // the runs is the newest when its reply comes.
        socket->pushData("rc,top.rgetcurrentseason,0,0,\"rc=true&season=7&\"@#@");
        for (int i = 0; i < 3; ++i) client.frame();
        socket->pushData("col,top.rgetvalues,0,0,0,0,0@@@@#@");
        for (int i = 0; i < 3; ++i) client.frame();
    }
};

ShownRanking& shown() {
    static ShownRanking r;
    return r;
}

void BM_TenThousandRowTableShown(benchmark::State& state) {
    auto& r = shown();
    if (!r.socket || !r.ranking || r.ranking->topTypes.empty()) {
        state.SkipWithError("no ranking");
        return;
    }
    const std::string reply = tableReply() + "@#@";
    for (auto _ : state) {
        r.ranking->fetchValues();
        r.socket->pushData(reply);
        // The socket hands the reply over in the pieces a frame reads.
        for (int i = 0; i < 100 && r.ranking->serverResults.size() < kRows; ++i) {
            r.client.frame();
        }
    }
    size_t rows = 0;
    for (const auto& b : r.ranking->buttons) rows += b->visible();
    if (r.ranking->serverResults.size() != kRows || rows != vh::progress::kRowsPerPage) {
        state.SkipWithError("the table or its page is not whole");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_TenThousandRowTableShown)->Unit(benchmark::kMillisecond);

void BM_ParseTheTenThousandRowReply(benchmark::State& state) {
    for (auto _ : state) {
        const vh::APIPackage reply(tableReply());
        benchmark::DoNotOptimize(reply.getRowCnt());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ParseTheTenThousandRowReply)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

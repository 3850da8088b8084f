// The album over a headless client on a generated 20,000-definition
// catalogue: a 5 MB owned-counts reply for the "200" tab framed, applied
// and its first thumbnail page drawn, against parsing that reply alone.
// The ratio (printed as ratio=) says what the album costs on top of the
// parse it cannot do without; the goal is at most 1.5. The same reply
// framed, parsed and dropped unasked (printed as floor=) is what any
// screen pays before it sees a row. The same rows in no order (printed as
// shuffled=) are what a server that sends them otherwise costs. Each ratio
// is the least of a benchmark's five repetitions over the least of the
// parse's, the repetitions of all in a shuffled turn.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "LeastOfRepetitions.h"
#include "ReplyParseTiming.h"
#include "core/cardtypes/CardViewServices.h"
#include "fuzz/screens/ClientLoop.h"
#include "screens/collection/VHAlbumEx.h"

namespace {

constexpr int kDefinitions = 20000;

const vh::CardTable& catalogue() {
    static const vh::CardTable table = [] {
        vh::CardTable t;
        const char* types[] = {"2", "3", "4"};
        for (int i = 0; i < kDefinitions; ++i) {
            const std::string code = "CRE-GEN-" + std::to_string(i);
            t[code] = std::make_shared<const vh::CardDefinition>(
                vh::CardDefinition::Items{{"DEFINITION_CODE", code},
                                          {"TYPE", types[i % 3]},
                                          {"LEVEL", std::to_string(1 + i % 200)},
                                          {"IMGNAME", "card-gen.jpg"}});
        }
        return t;
    }();
    return table;
}

// One row per definition, each carrying the padding a full server row has,
// about 5 MB in all, in the order of `codes`.
std::string replyOf(const std::vector<std::string_view>& codes) {
    const std::string pad(220, 'x');
    std::string t = "col,album.getdefinitions,0,0,0,0," + std::to_string(codes.size()) + "@@@";
    for (const auto code : codes) {
        t.append("0,0,0,0,0,0,\"").append(code).append("\",\"2\",\"").append(pad);
        t.append("\"@@@");
    }
    return t;
}

std::vector<std::string_view> catalogueCodes() {
    std::vector<std::string_view> codes;
    for (const auto& [code, card] : catalogue()) codes.push_back(code);
    return codes;
}

// The rows in the catalogue's own order, as a server that reads its
// definitions in code order sends them.
const std::string& countsReply() {
    static const std::string text = replyOf(catalogueCodes());
    return text;
}

// The same rows in an order of no pattern, as a server reading them in
// another order could send them.
const std::string& shuffledReply() {
    static const std::string text = [] {
        auto codes = catalogueCodes();
        std::mt19937 random(7);
        std::shuffle(codes.begin(), codes.end(), random);
        return replyOf(codes);
    }();
    return text;
}

vh::VorhastScreenPlatform platform() {
    vh::VorhastScreenPlatform p;
    auto services = std::make_shared<vh::ClientCardViewServices>(
        std::weak_ptr<const vh::Vorhast>(), std::weak_ptr<vh::MediaLayer>(),
        [](std::string_view code) -> vh::CardPtr {
            auto it = catalogue().find(code);
            return it == catalogue().end() ? nullptr : it->second;
        });
    services->setTable([] { return &catalogue(); });
    p.cardViews = services;
    return p;
}

struct ShownAlbum {
    vh::fuzz::ClientLoop run;
    vh::fuzz::SharedClient client{run, platform(), vh::fuzz::SharedClient::kBenchStage};
    std::shared_ptr<vh::HeadlessTcpConnection> socket;
    std::shared_ptr<vh::VHAlbumEx> album;
    ShownAlbum() {
        socket = client.begin();
        client.app->globalPlayer = "Ann";
        album = client.app->transitionToEx<vh::VHAlbumEx>(std::nullopt, "VHAlbumEx");
        for (int i = 0; i < 3; ++i) client.frame();
        // The first tab's counts, none: each range asked for in the runs
        // is the newest when its reply comes.
        if (socket) socket->pushData("col,album.getdefinitions,0,0,0,0,0@@@@#@");
        for (int i = 0; i < 3; ++i) client.frame();
    }
};

ShownAlbum& shown() {
    static ShownAlbum a;
    return a;
}

// The thread's CPU time, for both parts: on a machine shared with builds,
// wall time says more of the other processes than of this one. Page faults
// count, as the kernel's work for this thread.
constexpr clockid_t kClock = CLOCK_THREAD_CPUTIME_ID;

// Each benchmark runs this many repetitions, those of all four in a
// shuffled turn, and says its seconds a run under this counter (in
// milliseconds); each ratio is taken from the least of its two benchmarks'
// repetitions.
constexpr int kRepetitions = 5;
constexpr const char* kRunMillis = "run_ms";

void say(benchmark::State& state, double secondsPerRun) {
    state.counters[kRunMillis] = secondsPerRun * 1e3;
}

// Each run pushes the framed reply on the album's socket and does `work`;
// the seconds a run took, the script's own copy of the bytes left out (no
// work of the client's); 0 when there is no album.
template <class Work>
double timedPushes(benchmark::State& state, const std::string& counts, Work work) {
    auto& a = shown();
    if (!a.socket || !a.album) {
        state.SkipWithError("no album");
        return 0;
    }
    const std::string reply = counts + "@#@";
    double spent = 0;
    for (auto _ : state) {
        std::string bytes = reply;
        const double t0 = vh::bench::seconds(kClock);
        work(a, std::move(bytes));
        spent += vh::bench::seconds(kClock) - t0;
    }
    return spent / static_cast<double>(state.iterations());
}

// The "200" tab clicked, `counts` answering it and the page drawn; the
// seconds a run took.
double countsApplied(benchmark::State& state, const std::string& counts) {
    const double perRun = timedPushes(state, counts, [](ShownAlbum& a, std::string bytes) {
        a.album->tabClicked(200);
        a.socket->pushData(std::move(bytes));
        for (int i = 0; i < 200 && a.album->childByName("loadingQuad"); ++i) a.client.frame();
        a.client.frame();
    });
    const auto& a = shown();
    if (!a.album || a.album->childByName("loadingQuad") || a.album->thumbnailCnt <= 0 ||
        a.album->definitionsCnt.size() != static_cast<size_t>(kDefinitions)) {
        state.SkipWithError("the counts or the page are not whole");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(counts.size()));
    return perRun;
}

void BM_CountsAppliedAndPageDrawn(benchmark::State& state) {
    say(state, countsApplied(state, countsReply()));
}
BENCHMARK(BM_CountsAppliedAndPageDrawn)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

void BM_ShuffledCountsAppliedAndPageDrawn(benchmark::State& state) {
    say(state, countsApplied(state, shuffledReply()));
}
BENCHMARK(BM_ShuffledCountsAppliedAndPageDrawn)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);

void BM_UnaskedReplyFramedAndDropped(benchmark::State& state) {
    say(state, timedPushes(state, countsReply(), [](ShownAlbum& a, std::string bytes) {
            a.socket->pushData(std::move(bytes));
            a.client.frame();
        }));
}
BENCHMARK(BM_UnaskedReplyFramedAndDropped)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions);

void BM_ParseTheCountsReply(benchmark::State& state) {
    say(state, vh::bench::timedParse(state, countsReply(), kClock));
}
BENCHMARK(BM_ParseTheCountsReply)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);

}  // namespace

int main(int argc, char** argv) {
    vh::bench::initializeInterleaved(argc, argv);
    vh::bench::RepetitionsKept reporter(kRunMillis);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (const double parsed = reporter.least("BM_ParseTheCountsReply"); parsed > 0) {
        struct Printed {
            const char* benchmark;
            const char* key;
            const char* says;
        };
        for (const Printed& p :
             {Printed{"BM_CountsAppliedAndPageDrawn", "ratio", "goal <= 1.5"},
              Printed{"BM_ShuffledCountsAppliedAndPageDrawn", "shuffled", "the rows in no order"},
              Printed{"BM_UnaskedReplyFramedAndDropped", "floor", "the reply unasked"}}) {
            if (const double run = reporter.least(p.benchmark); run > 0) {
                std::printf("%s=%.2f (%s)\n", p.key, run / parsed, p.says);
            }
        }
    }
    benchmark::Shutdown();
    return 0;
}

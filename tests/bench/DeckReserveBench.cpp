// The deck manager over a headless client: a 5 MB reserve reply of 20,000
// rows framed and applied until its first page is laid out, against parsing
// that reply alone. The ratio (counter "ratio") says what the connection's
// framing, the copies' records, their id table, the stacks and the first
// page cost on top of the parse; the goal is at most 1.5.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Seconds.h"
#include "api/APIPackage.h"
#include "fuzz/screens/ClientLoop.h"
#include "screens/collection/DeckRows.h"
#include "screens/collection/VHDeckEx.h"
#include "unit/cardtypes/FakeCardServices.h"

namespace {

constexpr int kRows = 20000;
// Five definitions, as a player's reserve holds many copies of few cards.
constexpr const char* kCodes[] = {"C1", "C2", "P1", "O1", "C3"};

const std::string& reserveReply() {
    static const std::string text = [] {
        std::string t = "col,rune.getallreserverunes,0,0,0,0," + std::to_string(kRows) + "@@@";
        // Padded to the size a real reserve reply reaches.
        const std::string pad(200, 'x');
        for (int i = 0; i < kRows; ++i) {
            t.append("0,0,0,0,0,0,\"R").append(std::to_string(i)).append("\",\"");
            t.append(kCodes[i % 5]).append("\",\"B46\",\"").append(i % 97 ? "0" : "1");
            t.append("\",\"").append(pad).append("\"@@@");
        }
        return t;
    }();
    return text;
}

vh::VorhastScreenPlatform withCards() {
    vh::VorhastScreenPlatform p;
    auto cards = std::make_shared<vh::test::FakeCardServices>();
    cards->add("C1", {{"TYPE", "3"}});
    cards->add("C2", {{"TYPE", "3"}});
    cards->add("C3", {{"TYPE", "3"}});
    cards->add("P1", {{"TYPE", "2"}});
    cards->add("O1", {{"TYPE", "4"}});
    p.cardViews = cards;
    return p;
}

struct DeckRun {
    vh::fuzz::ClientLoop run;
    vh::fuzz::SharedClient client{run, withCards(), vh::fuzz::SharedClient::kBenchStage};
    std::shared_ptr<vh::HeadlessTcpConnection> socket = client.begin();

    // A fresh deck manager whose duel deck of `deckCards` has arrived; the
    // reserve is asked.
    std::shared_ptr<vh::VHDeckEx> open(int deckCards) {
        auto deck = std::dynamic_pointer_cast<vh::VHDeckEx>(
            client.app->transitionToEx(std::nullopt, "VHDeckEx"));
        if (!deck || !socket) return nullptr;
        for (int i = 0; i < 3; ++i) client.frame();
        socket->pushData(
            "rc,player.getplayerinfo,0,0,\"rc=true&default_vh_bag=B45&default_vh_r_bag=B46&\"@#@");
        for (int i = 0; i < 3; ++i) client.frame();
        // A duel deck's views load the fonts that the reserve's first page
        // uses, as they do in a session; an empty one leaves that to the page.
        std::string bag = "col,rune.getbagrunes,0,0,0,0," + std::to_string(deckCards) + "@@@";
        for (int i = 0; i < deckCards; ++i) {
            bag.append("0,0,0,0,0,0,\"A").append(std::to_string(i)).append("\",\"");
            bag.append(kCodes[i % 5]).append("\"@@@");
        }
        socket->pushData(bag + "@#@");
        for (int i = 0; i < 3; ++i) client.frame();
        return deck;
    }
};

// The thread's CPU time: on a machine shared with builds, wall time says
// more of the other processes than of this one. Page faults count, as the
// kernel's work for this thread.
double secondsOf(const auto& f) {
    const double start = vh::bench::seconds(CLOCK_THREAD_CPUTIME_ID);
    f();
    return vh::bench::seconds(CLOCK_THREAD_CPUTIME_ID) - start;
}

// The thread's minor page faults so far: pages the system handed over
// fresh, and zeroed, for the bytes a run wrote.
long faultsSoFar() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

void BM_TwentyThousandCardReserveShown(benchmark::State& state) {
    static DeckRun r;
    const std::string reply = reserveReply() + "@#@";
    const auto deckCards = static_cast<int>(state.range(0));
    // One deck opened, the reply applied and parsed alone; false when the
    // reserve did not arrive whole.
    double applied = 0;
    double parsed = 0;
    long faults = 0;
    const auto run = [&] {
        auto deck = r.open(deckCards);
        if (!deck) return false;
        // The script's own copy of the bytes is no work of the client's:
        // made before the count, as the socket's copy into the read room
        // stands for the system's.
        std::string bytes = reply;
        const long faultsBefore = faultsSoFar();
        applied += secondsOf([&] {
            r.socket->pushData(std::move(bytes));
            for (int i = 0; i < 200 && (!deck->reserveCards || deck->reserveCards->size() < kRows);
                 ++i) {
                r.client.frame();
            }
        });
        faults += faultsSoFar() - faultsBefore;
        const bool whole = deck->reserveCards && deck->reserveCards->size() == kRows &&
                           deck->cardsPerRow >= 1 && deck->activeCards &&
                           deck->activeCards->size() == static_cast<size_t>(deckCards);
        parsed += secondsOf([&] {
            const vh::APIPackage p(reserveReply());
            benchmark::DoNotOptimize(p.getRowCnt());
        });
        r.client.app->unloadAllScreens();
        for (int i = 0; i < 2; ++i) r.client.frame();
        return whole;
    };
    // A first run outside the count: what the process does once whatever
    // the deck (its first fonts and pictures) is not the reserve's cost.
    if (!run()) {
        state.SkipWithError("the reserve is not whole");
        return;
    }
    applied = parsed = 0;
    faults = 0;
    for (auto _ : state) {
        if (!run()) {
            state.SkipWithError("the reserve is not whole");
            return;
        }
    }
    state.counters["ratio"] = parsed > 0 ? applied / parsed : 0;
    // Milliseconds of CPU a run, each part.
    const double runs = static_cast<double>(state.iterations());
    state.counters["applied_ms"] = applied * 1e3 / runs;
    state.counters["parsed_ms"] = parsed * 1e3 / runs;
    state.counters["applied_faults"] = static_cast<double>(faults) / runs;
    state.SetItemsProcessed(state.iterations() * kRows);
}
// The argument is the duel deck's size: five cards, as a player's, and none.
BENCHMARK(BM_TwentyThousandCardReserveShown)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Arg(5)
    ->Arg(0);

// The id table alone: the reserve's 20,000 ids as one reply's batch, beside
// the duel deck's five, and the first lookup after it, which makes the
// slots the batch left out. That lookup is a frame's work once, at the
// first touch, move or page that names an id.
void BM_TwentyThousandReserveIdsAndTheirFirstLookup(benchmark::State& state) {
    const auto numbered = [](char letter, int i) {
        std::string id(1, letter);
        return id.append(std::to_string(i));
    };
    std::vector<std::string> ids;
    for (int i = 0; i < kRows; ++i) ids.push_back(numbered('R', i));
    double batch = 0;
    double lookup = 0;
    // Held from run to run and cleared, as a screen's table is from one
    // load to the next: its memory is the allocator's, not fresh pages.
    vh::deck::IdIndex index;
    for (auto _ : state) {
        index.clear();
        for (int i = 0; i < 5; ++i) index.insert(numbered('A', i), kCodes[i]);
        batch += secondsOf([&] {
            index.reserve(index.size() + kRows);
            index.beginRows();
            bool doubtful = false;
            for (int i = 0; i < kRows; ++i) {
                const std::string& id = ids[static_cast<size_t>(i)];
                benchmark::DoNotOptimize(
                    index.appendRow(id, vh::deck::IdIndex::hashOf(id), kCodes[i % 5], &doubtful));
            }
            benchmark::DoNotOptimize(index.endRows());
        });
        lookup += secondsOf([&] { benchmark::DoNotOptimize(index.find("R19999")); });
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["batch_us"] = batch * 1e6 / runs;
    state.counters["first_lookup_us"] = lookup * 1e6 / runs;
}
BENCHMARK(BM_TwentyThousandReserveIdsAndTheirFirstLookup)->Unit(benchmark::kMicrosecond);

void BM_ParseTheTwentyThousandRowReserve(benchmark::State& state) {
    for (auto _ : state) {
        const vh::APIPackage reply(reserveReply());
        benchmark::DoNotOptimize(reply.getRowCnt());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ParseTheTwentyThousandRowReserve)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

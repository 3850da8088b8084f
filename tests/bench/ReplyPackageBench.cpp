// Parsing a large collection reply (5 MB, 20,000 rows) against a plain
// memchr scan of the same bytes: the ratio says how far parsing is from the
// cost of merely touching the bytes once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "api/APIPackage.h"
#include "core/ReplyFramer.h"

namespace {

constexpr int kRows = 20000;
constexpr size_t kTargetBytes = 5u * 1024u * 1024u;

const std::string& collectionText() {
    static const std::string text = [] {
        std::string out = "col,cards.getcollection,0,0,0,0,20000@@@";
        const size_t perRow = kTargetBytes / kRows;
        for (int i = 0; i < kRows; ++i) {
            std::string row =
                "1,2,3,4,5,6,\"C" + std::to_string(i) + "\",\"3\",\"Creature\",\"Dragón\"";
            row += ",\"";
            row.append(perRow > row.size() + 5 ? perRow - row.size() - 5 : 1, 'x');
            row += "\"@@@";
            out += row;
        }
        return out;
    }();
    return text;
}

// Counts the "@" bytes with memchr: the floor any parser is measured against.
size_t memchrScan(const std::string& text) {
    size_t count = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while ((p = static_cast<const char*>(std::memchr(p, '@', static_cast<size_t>(end - p))))) {
        ++count;
        ++p;
    }
    return count;
}

// The thread's own time in nanoseconds: a shared machine's other work
// takes the core away from the thread now and then, and the ratio must not
// count those pauses on one side only.
double threadNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

double memchrNsPerPass(const std::string& text) {
    constexpr int kPasses = 50;
    const double start = threadNs();
    size_t sink = 0;
    for (int i = 0; i < kPasses; ++i) sink += memchrScan(text);
    benchmark::DoNotOptimize(sink);
    return (threadNs() - start) / kPasses;
}

template <typename Fn>
void runAgainstMemchr(benchmark::State& state, Fn&& parseOnce) {
    const std::string& text = collectionText();
    const double floorNs = memchrNsPerPass(text);
    const double start = threadNs();
    for (auto _ : state) parseOnce(text);
    const double parseNs = (threadNs() - start) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["x_memchr"] = parseNs / floorNs;
}

void BM_MemchrScan(benchmark::State& state) {
    const std::string& text = collectionText();
    for (auto _ : state) benchmark::DoNotOptimize(memchrScan(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The package built from the message as the connection hands it on: the
// received text is shared, not copied.
void BM_ParseCollection(benchmark::State& state) {
    const vh::ReplyText message(collectionText());
    runAgainstMemchr(state, [&](const std::string&) {
        vh::APIPackage package(message);
        if (package.getRowCnt() != kRows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(package);
    });
}

// The whole road from the socket: 64 KB reads written into the room the
// framer offers, as the socket writes them (that copy is the read's own),
// framing, then the package. One framer takes reply after reply, as one
// connection does; each package is dropped before the next reply comes.
// The bytes on the wire are made once, outside the timing.
void BM_FrameAndParseCollection(benchmark::State& state) {
    const std::string wire = collectionText() + "@#@";
    vh::ReplyFramer framer;
    std::vector<vh::ReplyText> messages;
    runAgainstMemchr(state, [&](const std::string&) {
        messages.clear();
        for (size_t pos = 0; pos < wire.size();) {
            const std::span<char> room = framer.readRoom();
            const size_t length = std::min(room.size(), wire.size() - pos);
            std::memcpy(room.data(), wire.data() + pos, length);
            framer.frameRead(length, messages);
            pos += length;
        }
        vh::APIPackage package(messages.at(0));
        messages.clear();
        if (package.getRowCnt() != kRows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(package);
    });
}

// The reads alone, written into one buffer that keeps its pages: what the
// socket's own copy costs the whole road before any framing or parsing.
void BM_ReadsAlone(benchmark::State& state) {
    const std::string wire = collectionText() + "@#@";
    std::string landed(wire.size(), '\0');
    runAgainstMemchr(state, [&](const std::string&) {
        for (size_t pos = 0; pos < wire.size(); pos += vh::ReplyFramer::kReadRoom) {
            const size_t length = std::min(vh::ReplyFramer::kReadRoom, wire.size() - pos);
            std::memcpy(landed.data() + pos, wire.data() + pos, length);
        }
        benchmark::DoNotOptimize(landed.data());
        benchmark::ClobberMemory();
    });
}

BENCHMARK(BM_MemchrScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseCollection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameAndParseCollection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadsAlone)->Unit(benchmark::kMillisecond);

}  // namespace

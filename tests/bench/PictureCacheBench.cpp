// 500 stored pictures asked for in one frame (a card screen filling its
// grid from the picture cache) against 500 lookups in a plain map of the
// same names: the counter x_map says what the cache's bookkeeping (use
// counts, delivery to each receiver) costs over merely finding the picture.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "downloaders/pictures/PictureCache.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/storage/MemoryFileStore.h"
#include "support/TestPng.h"
#include "unit/downloaders/FakeMediaHost.h"

namespace vh {
namespace {

constexpr int kPictures = 500;

struct Sink : IVHCardLoaderCaller {
    const BitmapData* last = nullptr;
    void imageLoaded(const std::shared_ptr<const BitmapData>& d) override { last = d.get(); }
};

std::vector<std::string> names() {
    std::vector<std::string> out;
    for (int i = 0; i < kPictures; ++i)
        out.push_back("card-clp-" + std::to_string(1000 + i) + "_t.jpg");
    return out;
}

// Times `frames` runs of `frame` in seconds.
template <class F>
double timeOf(int frames, F&& frame) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FiveHundredStoredPicturesInOneFrame(benchmark::State& state) {
    MemoryFileStore files;
    HeadlessHttpClient http;
    test::FakeHost host;
    DeviceCache device(files, false);
    ByteSource bytes(files, http, host);
    PictureSource source(bytes, device);
    PictureCache cache(source, 50);
    const auto list = names();
    const std::string png = test::encodePng({2, 2, std::vector<uint8_t>(16, 255)});
    for (const auto& n : list) files.put(Folder::App, n, png);
    auto sink = std::make_shared<Sink>();
    for (const auto& n : list) cache.fetchImage(n, sink);
    for (int i = 0; i < 4; ++i) files.poll();

    std::unordered_map<std::string, std::shared_ptr<const BitmapData>> plain;
    for (const auto& n : list) plain[n] = cache.getCachedImage(n);

    const BitmapData* seen = nullptr;
    auto mapFrame = [&] {
        for (const auto& n : list) seen = plain.find(n)->second.get();
        benchmark::DoNotOptimize(seen);
    };
    auto cacheFrame = [&] {
        for (const auto& n : list) cache.fetchImage(n, sink);
        benchmark::DoNotOptimize(sink->last);
    };
    double cacheSeconds = 0, mapSeconds = 0;
    for (auto _ : state) {
        cacheSeconds += timeOf(1, cacheFrame);
        mapSeconds += timeOf(1, mapFrame);
    }
    state.counters["x_map"] = mapSeconds > 0 ? cacheSeconds / mapSeconds : 0;
    state.counters["frame_us"] =
        benchmark::Counter(cacheSeconds * 1e6 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FiveHundredStoredPicturesInOneFrame);

}  // namespace
}  // namespace vh

// Start-up fills the whole table before the first screen, and screens look
// texts up while they build; both must stay cheap on a phone.

#include <benchmark/benchmark.h>

#include "locale/VHLocale.h"

namespace {

void BM_FillTable(benchmark::State& state) {
    for (auto _ : state) {
        vh::VHLocale::reset();
        vh::VHLocale::initData(std::string("es"));
        vh::VHLocale::initExtendedData();
    }
    vh::VHLocale::reset();
}
BENCHMARK(BM_FillTable)->Unit(benchmark::kMillisecond);

void BM_Lookup(benchmark::State& state) {
    vh::VHLocale::reset();
    vh::VHLocale::initData(std::string("es"));
    vh::VHLocale::initExtendedData();
    // A Spanish text, an English-only fall-back and a code without a text.
    const char* keys[] = {"MSG_CONNECTRESETED", "MAPCODE1", "VHInMarketEx.ERROR_X"};
    const char* key = keys[state.range(0)];
    for (auto _ : state) benchmark::DoNotOptimize(vh::VHLocale::getNlsString(key));
    vh::VHLocale::reset();
}
BENCHMARK(BM_Lookup)->DenseRange(0, 2);

}  // namespace

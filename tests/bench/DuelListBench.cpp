// Merging the 10,000 rows of the two open-duel replies into the list's
// order against copying the same rows into a plain vector: the ratio says
// what the ordering, the filters and the duplicate check cost on top of
// holding the rows at all.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "screens/hub/DuelRows.h"

namespace {

using vh::duels::DuelRow;

constexpr int kRows = 10000;

// Free duels of players and trainers, full duels waiting and running, in
// the two replies' shares of a busy server.
const std::vector<std::vector<DuelRow>>& replies() {
    static const std::vector<std::vector<DuelRow>> all = [] {
        std::vector<std::vector<DuelRow>> out(2);
        for (int i = 0; i < kRows; ++i) {
            const std::string n = std::to_string(i);
            const bool running = i % 10 >= 6;
            const bool full = running || i % 10 >= 4;
            const bool trainer = !full && i % 4 == 0;
            DuelRow r = {"D" + n,
                         "",
                         "",
                         "",
                         "1",
                         "9",
                         "",
                         "",
                         trainer ? "TRAINER" + n : "Player" + n,
                         "5",
                         "PRF-WIZARD",
                         full ? "Guest" + n : "NONE",
                         "4",
                         "PRF-CONJURER",
                         running ? "3" : "1",
                         "CRM-ZVK-VH-MAIN",
                         "",
                         "K-" + n,
                         ""};
            out[running ? 1 : 0].push_back(std::move(r));
        }
        return out;
    }();
    return all;
}

void BM_MergeTenThousandRows(benchmark::State& state) {
    for (auto _ : state) {
        vh::duels::DuelList list;
        for (const auto& reply : replies()) list.merge(reply, {5, std::nullopt});
        benchmark::DoNotOptimize(list.size());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MergeTenThousandRows)->Unit(benchmark::kMillisecond);

void BM_CopyTenThousandRows(benchmark::State& state) {
    for (auto _ : state) {
        std::vector<DuelRow> copy;
        for (const auto& reply : replies()) copy.insert(copy.end(), reply.begin(), reply.end());
        benchmark::DoNotOptimize(copy.size());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CopyTenThousandRows)->Unit(benchmark::kMillisecond);

}  // namespace

// A 10,000-kingdom search reply parsed, its rows merged by id into the
// list's rows and the first page's rows picked, against parsing the reply
// alone: the ratio says what holding the rows without duplicates costs on
// top of reading them.
#include <benchmark/benchmark.h>

#include <string>

#include "api/APIPackage.h"
#include "screens/common/PagedLists.h"

namespace {

constexpr int kRows = 10000;
constexpr size_t kPerPage = 6;

const std::string& reply() {
    static const std::string text = [] {
        std::string t = "col,clan.rsearchclan,0,0,0,0," + std::to_string(kRows) + "@@@";
        for (int i = 0; i < kRows; ++i) {
            const std::string n = std::to_string(i);
            t += "0,0,0,0,0,0,\"K";
            t += n;
            t += "\",\"Kingdom ";
            t += n;
            t += "\",\"";
            t += std::to_string(i % 60 + 1);
            t += "\",\"x\",\"Lord";
            t += n;
            t += "\"@@@";
        }
        return t;
    }();
    return text;
}

void BM_ParseTenThousandKingdoms(benchmark::State& state) {
    for (auto _ : state) {
        vh::APIPackage p(reply());
        benchmark::DoNotOptimize(p.getRowCnt());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ParseTenThousandKingdoms)->Unit(benchmark::kMillisecond);

void BM_MergeTenThousandKingdomsAndPickAPage(benchmark::State& state) {
    for (auto _ : state) {
        vh::APIPackage p(reply());
        vh::parts::KeyedRows rows(0);
        rows.merge(vh::parts::rowsOf(p));
        const vh::parts::ListPage page = vh::parts::listPageAt(rows.size(), 0, kPerPage);
        size_t shown = 0;
        for (size_t i = 0; i < page.count; ++i) {
            shown += vh::parts::columnOf(rows.at(page.first + i), 1).size();
        }
        benchmark::DoNotOptimize(shown);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MergeTenThousandKingdomsAndPickAPage)->Unit(benchmark::kMillisecond);

}  // namespace

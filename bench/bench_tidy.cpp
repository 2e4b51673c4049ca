// The tidy form of every race of the stress day (--table --all --tidy), without the process.
//
//   kebario_gen --out DIR --days 100
//   KEBARIO_BENCH_DATA=DIR bench_tidy

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchStressDay.h"
#include "document/NuvraDoc.h"
#include "document/RunnerKeys.h"
#include "items/ColumnCatalog.h"
#include "table/TidyCsv.h"

namespace {

// Every race's rows appended to one block that is emptied once it holds 64 KiB, as the
// command writes them; arg 0 the default columns, 1 every item. Rows per second.
void BM_TidyEveryRace(benchmark::State& state) {
    StressDayDoc& day = StressDay();
    if (!day.error.empty()) {
        state.SkipWithError(day.error.c_str());
        return;
    }
    std::vector<int> items = ParseColumnString(kDefaultColumnString);
    if (state.range(0) == 1) {
        items.clear();
        for (int item = 0; item < kItemCount; ++item) items.push_back(item);
    }
    std::string block;
    std::size_t rows = 0, bytes = 0;
    for (auto _ : state) {
        rows = bytes = 0;
        day.doc.VisitRaces([&](const std::string&, const std::string&) {
            AppendTidyTableRows(day.doc, items, false, false, block);
            rows += day.doc.Rows().size();
            if (block.size() >= 64 * 1024) {
                bytes += block.size();
                benchmark::DoNotOptimize(block.data());
                block.clear();
            }
        });
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rows));
    state.counters["bytes"] = static_cast<double>(bytes + block.size());
}
BENCHMARK(BM_TidyEveryRace)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The races alone, without their rows' cells: what the rows add is the difference.
void BM_VisitStressDay(benchmark::State& state) {
    StressDayDoc& day = StressDay();
    if (!day.error.empty()) {
        state.SkipWithError(day.error.c_str());
        return;
    }
    for (auto _ : state) {
        std::size_t rows = 0;
        day.doc.VisitRaces(
            [&](const std::string&, const std::string&) { rows += day.doc.Rows().size(); });
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_VisitStressDay)->Unit(benchmark::kMillisecond);

// The repeated-key check of every race, as --tidy makes it.
void BM_RunnerKeysStressDay(benchmark::State& state) {
    StressDayDoc& day = StressDay();
    if (!day.error.empty()) {
        state.SkipWithError(day.error.c_str());
        return;
    }
    for (auto _ : state) {
        RunnerKeyCheck keys;
        day.doc.VisitRaces([&](const std::string&, const std::string&) { keys.AddRace(day.doc); });
        benchmark::DoNotOptimize(keys.Repeated());
    }
}
BENCHMARK(BM_RunnerKeysStressDay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Race selection on stress data and the cells of one full race.
//
//   kebario_gen --out DIR --days 100
//   KEBARIO_BENCH_DATA=DIR bench_race

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchStressDay.h"
#include "DocTestAccess.h"
#include "document/DayRaces.h"
#include "document/NuvraDoc.h"
#include "items/ColumnCatalog.h"
#include "race/RaceChoice.h"
#include "table/CellFormat.h"

namespace {

void BM_SelectRaceLastOfLastVenue(benchmark::State& state) {
    StressDayDoc& day = StressDay();
    if (!day.error.empty()) {
        state.SkipWithError(day.error.c_str());
        return;
    }
    CNuvraDoc& doc = day.doc;
    doc.ReadVenueChoice(VenueListOrder(doc.Day().venueNames).back());
    doc.BuildRaceLabels();
    doc.ReadRaceChoice(RaceListOrder(doc.RaceLabels()).back());
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.SelectRace());
        benchmark::ClobberMemory();
    }
    state.counters["runnerRecords"] = static_cast<double>(doc.Day().runners.size());
    state.counters["rows"] = static_cast<double>(doc.Rows().size());
}
BENCHMARK(BM_SelectRaceLastOfLastVenue)->Unit(benchmark::kMillisecond);

// A change of venue: the race labels are rebuilt, then the first race is selected.
void BM_ChangeVenue(benchmark::State& state) {
    StressDayDoc& day = StressDay();
    if (!day.error.empty()) {
        state.SkipWithError(day.error.c_str());
        return;
    }
    CNuvraDoc& doc = day.doc;
    const std::string venue = VenueListOrder(doc.Day().venueNames).back();
    for (auto _ : state) {
        doc.ReadVenueChoice(venue);
        doc.BuildRaceLabels();
        doc.ReadRaceChoice(RaceListOrder(doc.RaceLabels()).front());
        benchmark::DoNotOptimize(doc.SelectRace());
    }
}
BENCHMARK(BM_ChangeVenue)->Unit(benchmark::kMillisecond);

// Every race of a day in race-list order, as `kebario --races` and `--table --all` visit them:
// 50,400 runner records with an information record each, in 36 races (3 venues of 12 races,
// each race on 100 days of the file, as the stress day has them) or in 990 (10 venues of 99
// races, one day). The rows visited are the same in both; the race count is what differs.
void BM_VisitEveryRace(benchmark::State& state) {
    const int races = static_cast<int>(state.range(0));
    const int venues = races == 36 ? 3 : 10;
    const int labels = races / venues;
    const int days = races == 36 ? 100 : 1;
    const int perRaceDay = 50400 / (races * days);
    MemorySettingsStore store;
    StressDayDoc::Quiet notifier;
    CNuvraDoc doc(store, notifier);
    RaceDay& day = doc.Day();
    day.fileEnabled[kKya] = day.fileEnabled[kJo] = true;
    day.runnerDataLoaded = true;
    for (int d = 0; d < days; ++d) {
        for (int v = 1; v <= venues; ++v) {
            char name[16];
            std::snprintf(name, sizeof name, "%02d:V%02d", v, v);
            day.venueNames[v] = name;
            for (int r = 1; r <= labels; ++r) {
                for (int h = 1; h <= perRaceDay; ++h) {
                    RunnerRecord& rec = day.runners.emplace_back();
                    rec.venueCode = static_cast<std::int16_t>(v * 10);
                    rec.raceCode = 260000 + d * 100 + r;
                    rec.horseNumber = static_cast<std::int16_t>(h * 10);
                    day.infos.push_back({rec.venueCode, rec.raceCode, rec.horseNumber,
                                         static_cast<std::int16_t>(h)});
                }
            }
        }
    }
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        doc.VisitRaces([&](const std::string&, const std::string&) { rows += doc.Rows().size(); });
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["records"] = static_cast<double>(doc.Day().runners.size());
}
BENCHMARK(BM_VisitEveryRace)->Arg(36)->Arg(990)->Unit(benchmark::kMillisecond);

// Every cell of an 18-runner race in the default columns, as one table draw asks for them.
void BM_FormatFullRaceDefaultColumns(benchmark::State& state) {
    MemorySettingsStore store;
    StressDayDoc::Quiet notifier;
    CNuvraDoc doc(store, notifier);
    RowsOf(doc).clear();
    for (int k = 0; k < 18; ++k) {
        RunnerEntry e;
        e.horseNumber = static_cast<std::int16_t>((k + 1) * 10);
        e.horseName.Assign("HORSE NAME");
        e.baseWinOdds = static_cast<std::int16_t>(25 + 37 * k);
        e.basePlaceOdds = static_cast<std::int16_t>(12 + 11 * k);
        e.totalIndex = static_cast<std::int16_t>(900 - 13 * k);
        e.idm = static_cast<std::int16_t>(500 - 7 * k);
        e.jockeyIndex = static_cast<std::int16_t>(k % 3 == 0 ? -10 : 100 + k);
        e.infoIndex = static_cast<std::int16_t>(50 + k);
        e.improvement = static_cast<std::int16_t>(10 * (k % 5 + 1));
        e.rotation = k % 4 == 0 ? kMissing : static_cast<std::int16_t>(10 * (k % 7));
        e.trainingArrow = static_cast<std::int16_t>(10 * (k % 5 + 1));
        e.jockeyTop2Rate = static_cast<std::int16_t>(100 + 9 * k);
        e.hoofCode = static_cast<std::int16_t>(10 * (k % 12 + 1));
        e.stableRating = static_cast<std::int16_t>(10 * (k % 4 + 1));
        e.stableIndex = static_cast<std::int16_t>(k * 3);
        e.classCode = static_cast<std::int16_t>(10 * (k * 3 % 62 + 1));
        RowsOf(doc).push_back(e);
    }
    const std::vector<int> columns = ParseColumnString(kDefaultColumnString);
    for (auto _ : state) {
        for (int row = 0; row < 18; ++row)
            for (int item : columns) benchmark::DoNotOptimize(FormatItem(doc, row, item));
    }
    state.SetItemsProcessed(state.iterations() * 18 * static_cast<int64_t>(columns.size()));
}
BENCHMARK(BM_FormatFullRaceDefaultColumns)->Unit(benchmark::kMicrosecond);

// The sorts of one 18-runner race: a heading click each way, then a composite sort.
void BM_SortRace(benchmark::State& state) {
    MemorySettingsStore store;
    StressDayDoc::Quiet notifier;
    CNuvraDoc doc(store, notifier);
    doc.Day().fileEnabled[kKya] = true;
    RowsOf(doc).clear();
    for (int k = 0; k < 18; ++k) {
        RunnerEntry e;
        e.horseNumber = static_cast<std::int16_t>((k + 1) * 10);
        e.idm = static_cast<std::int16_t>(k * 53 % 400);
        e.improvement = static_cast<std::int16_t>(10 * (k % 5 + 1));
        e.popularityIndex = k * 7919 % 1000;
        RowsOf(doc).push_back(e);
    }
    for (auto _ : state) {
        doc.SortByItem(true, 5, false);
        doc.SortByItem(false, 8, false);
        doc.SortByItem(true, 11, false);
        doc.SortComposite(11, 5, true, 0, false, 0, 17);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SortRace)->Unit(benchmark::kMicrosecond);

// The stress day's races in post-time order (the 移動 menu's next start) and a search by part of
// a name (馬名で探す, one keystroke), each from the whole day.
void BM_DayRacesByPostTime(benchmark::State& state) {
    StressDayDoc& day = StressDay(true);
    if (!day.error.empty()) {
        state.SkipWithError(day.error.c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(DayRacesByPostTime(day.doc));
}
BENCHMARK(BM_DayRacesByPostTime)->Unit(benchmark::kMillisecond);

void BM_FindHorses(benchmark::State& state) {
    StressDayDoc& day = StressDay(true);
    if (!day.error.empty()) {
        state.SkipWithError(day.error.c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(FindHorses(day.doc, "ロー"));
}
BENCHMARK(BM_FindHorses)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// A season of the fan's figures: a CSV of 48 days × 1,200 runners (57,600 rows) with eight
// figures, read and matched against the days' runners and written into the user's store in one
// transaction; into a new store, and again over the same season (every value replaced); and
// one day's values read back.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "data/Figures.h"
#include "store/SqliteUserStore.h"

namespace {

// Times three steps of a figure import: parsing the CSV, writing it to a SQLite store and reading
// one day back. One constant Season, built on the first call of TheSeason and shared by the
// benchmarks, holds the CSV text, the runners it is matched against and a temporary folder for the
// stores. Import passes the text through ReadFigureCsv to PutFigures and aborts on a wrong match
// count or a failed write, so a broken run gives no figures.
constexpr int kDays = 48;
constexpr int kVenues = 5;
constexpr int kRaces = 12;
constexpr int kRunners = 20;  // 5 × 12 × 20 = 1,200 a day
constexpr int kFigures = 8;

// Four dates a month, the 1st, 8th, 15th and 22nd: day 24 gives 2026-07-01 and day 47 gives
// 2026-12-22. From day 48 on the month would be 13.
std::string Date(int day) {
    char text[16];
    std::snprintf(text, sizeof text, "2026-%02d-%02d", 1 + day / 4, 1 + day % 4 * 7);
    return text;
}

struct Season {
    Season() {
        csv = "日付,場,R,馬番";
        for (int f = 1; f <= kFigures; ++f) csv += ",指数" + std::to_string(f);
        csv += "\r\n";
        for (int d = 0; d < kDays; ++d) {
            DayRunners& day = days[Date(d)];
            for (int venue = 1; venue <= kVenues; ++venue)
                for (int race = 1; race <= kRaces; ++race)
                    for (int horse = 1; horse <= kRunners; ++horse) {
                        day.runners[{venue, race, horse}] = "ウマ" + std::to_string(horse);
                        csv += Date(d) + "," + std::to_string(venue) + "," + std::to_string(race) +
                               "," + std::to_string(horse);
                        // Venue 1, race 1, horse 1 and figure 1 give 55.2: 37 + 11 + 7 before the
                        // point, (1 + 1) % 10 after it.
                        for (int f = 1; f <= kFigures; ++f)
                            csv += "," + std::to_string((horse * 37 + race * 11 + f * 7) % 1000) +
                                   "." + std::to_string((venue + f) % 10);
                        csv += "\r\n";
                    }
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kebario-bench-XXXXXX").string();
        // mkdtemp writes the real name over the six X's in place, so the folder's path is known
        // only after the call.
        if (!::mkdtemp(pattern.data())) std::abort();
        folder = pattern;
    }
    ~Season() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // The function holds this Season's address and hands out pointers into days, so it must not
    // outlive the Season. A date without runners gives null.
    DayRunnersLookup Lookup() const {
        return [this](const std::string& date) -> const DayRunners* {
            auto it = days.find(date);
            return it == days.end() ? nullptr : &it->second;
        };
    }
    // Reads the CSV and writes it into the store.
    void Import(SqliteUserStore& store) const {
        const FigureCsvResult r = ReadFigureCsv(csv, "", Lookup());
        if (r.report.matched != kDays * kVenues * kRaces * kRunners) std::abort();
        if (!store.PutFigures(r.import)) std::abort();
    }

    std::string csv;
    std::map<std::string, DayRunners> days;
    std::string folder;
};

const Season& TheSeason() {
    static const Season season;
    return season;
}

void BM_ReadFigureCsv(benchmark::State& state) {
    const Season& season = TheSeason();
    for (auto _ : state) {
        FigureCsvResult r = ReadFigureCsv(season.csv, "", season.Lookup());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_ReadFigureCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportSeasonIntoANewStore(benchmark::State& state) {
    const Season& season = TheSeason();
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string path = season.folder + "/new" + std::to_string(n++) + ".sqlite";
        {
            // The store is opened, and destroyed at the end of this block, with the clock stopped,
            // so only Import is timed. The block must end before the files under it are removed.
            SqliteUserStore store(path);
            if (store.Open() != StoreState::Ready) std::abort();
            state.ResumeTiming();
            season.Import(store);
            state.PauseTiming();
        }
        std::filesystem::remove(path);
        std::filesystem::remove(path + "-wal");
        std::filesystem::remove(path + "-shm");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportSeasonIntoANewStore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportSeasonAgain(benchmark::State& state) {
    const Season& season = TheSeason();
    SqliteUserStore store(season.folder + "/again.sqlite");
    // Fills the store outside the timing, so that even the first timed import meets values already
    // there.
    season.Import(store);
    for (auto _ : state) season.Import(store);
}
BENCHMARK(BM_ImportSeasonAgain)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the window reads when it opens a day: every figure's values of the day (9,600).
void BM_FiguresOfADay(benchmark::State& state) {
    const Season& season = TheSeason();
    const std::string path = season.folder + "/day.sqlite";
    {
        SqliteUserStore store(path);
        season.Import(store);
    }
    // A second store object on the same file, so the reads don't go through the one that wrote the
    // values.
    SqliteUserStore store(path);
    for (auto _ : state) {
        const std::vector<FigureOfDay> day = store.FiguresOf(Date(kDays / 2));
        if (day.size() != kFigures || day[0].values.size() != kVenues * kRaces * kRunners)
            std::abort();
    }
}
BENCHMARK(BM_FiguresOfADay)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// The user's store with a season of notes (100 days × 36 races × 16 runners, every runner
// marked, one in four with a memo, a memo for every race): opening it and reading one day, and
// setting one mark, a write committed to the disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/SqliteUserStore.h"

namespace {

constexpr int kDays = 100;
constexpr int kRaces = 36;  // three venues of twelve races
constexpr int kRunners = 16;

std::string Date(int day) {
    return "2026-" + std::to_string(1 + day / 28 + 100).substr(1) + "-" +
           std::to_string(1 + day % 28 + 100).substr(1);
}

// The season's store, made once in a temporary folder removed at the end.
class Season {
  public:
    Season() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kebario-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        folder_ = pattern;
        path_ = folder_ + "/notes.sqlite";
        SqliteUserStore store(path_);
        for (int day = 0; day < kDays; ++day) {
            std::vector<RunnerNote> runners;
            std::vector<RaceNote> races;
            for (int r = 0; r < kRaces; ++r) {
                const int venue = 1 + r / 12;
                const int race = 1 + r % 12;
                races.push_back({{Date(day), venue, race}, "展開は先行有利、馬場は稍重。"});
                for (int horse = 1; horse <= kRunners; ++horse)
                    runners.push_back({{Date(day), venue, race, horse},
                                       "テストホース" + std::to_string(horse),
                                       MarkFromNumber(1 + horse % 7).value(),
                                       horse % 4 == 0 ? "前走は出遅れ。\n今回は叩き二走目" : ""});
            }
            if (!store.PutNotes(runners, races)) std::abort();
        }
    }
    ~Season() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    const std::string& Path() const { return path_; }

  private:
    std::string folder_;
    std::string path_;
};

const Season& TheSeason() {
    static const Season season;
    return season;
}

void BM_OpenStoreReadDay(benchmark::State& state) {
    const std::string& path = TheSeason().Path();
    const std::string day = Date(kDays / 2);
    for (auto _ : state) {
        SqliteUserStore store(path);
        auto runners = store.RunnerNotesOf(day);
        auto races = store.RaceNotesOf(day);
        if (runners.size() != kRaces * kRunners || races.size() != kRaces) std::abort();
        benchmark::DoNotOptimize(runners);
        benchmark::DoNotOptimize(races);
    }
}
BENCHMARK(BM_OpenStoreReadDay)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SetMark(benchmark::State& state) {
    SqliteUserStore store(TheSeason().Path());
    RunnerNote note{{Date(7), 2, 11, 5}, "テストホース5", Mark::Honmei, ""};
    int i = 0;
    for (auto _ : state) {
        note.mark = MarkFromNumber(1 + i++ % 7).value();
        if (!store.PutRunnerNote(note)) std::abort();
    }
}
BENCHMARK(BM_SetMark)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

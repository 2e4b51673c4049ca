// The fan's archive as whole processes on a generated season of 1,000 days (plain files, month
// folders, ZIP and LZH), each beside the yardstick it is held to:
// - the day list from the index (`kebario --days INDEX`) against `find FOLDER -type f | wc -l`;
// - an incremental pass over unchanged folders against `find -printf '%s %T@'`, which stats
//   every file as the pass must;
// - a day opened from a ZIP against the same day from plain files (`--table --all`).
// The season is made once into the build folder (KEBARIO_BENCH_SEASON) and its index with it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchSeason.h"

namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& s) {
    return BenchQuoted(s);
}
std::string Season() {
    return BenchSeason();
}
std::string Plain() {
    return BenchSeasonRoot() + "/plain";
}
std::string Index() {
    return BenchSeasonIndex();
}
std::string Env() {
    return BenchSeasonEnv();
}

// The season, its index, and its first eight days again as plain files: made when missing.
bool Ready() {
    static const bool ready = [] {
        if (!BenchSeasonReady()) return false;
        return fs::exists(Plain()) || std::system((KEBARIO_GEN " --season 8 --plain --out " +
                                                   Quoted(Plain()) + " >/dev/null")
                                                      .c_str()) == 0;
    }();
    return ready;
}

void Time(benchmark::State& state, const std::string& command) {
    if (!Ready()) {
        state.SkipWithError("the season could not be made");
        for (auto _ : state) {
        }
        return;
    }
    const std::string quiet = command + " >/dev/null 2>&1";
    for (auto _ : state)
        if (std::system(quiet.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
}

void BM_DayListFromIndex(benchmark::State& state) {
    Time(state, Env() + KEBARIO_BINARY " --days " + Quoted(Index()));
}
void BM_FindFiles(benchmark::State& state) {
    Time(state, "find " + Quoted(Season()) + " -type f | wc -l");
}
void BM_IncrementalUnchanged(benchmark::State& state) {
    Time(state, Env() + KEBARIO_BINARY " --export-db " + Quoted(Index()) + " --incremental " +
                    Quoted(Season()));
}
void BM_FindStatFiles(benchmark::State& state) {
    Time(state, "find " + Quoted(Season()) + " -type f -printf '%s %T@\\n' | wc -l");
}
// The first day of a group of eight is a ZIP in the season (the generator's pattern), and the
// plain season holds the same bytes.
void BM_OpenDayFromZip(benchmark::State& state) {
    std::string zip;
    if (Ready())
        for (const fs::directory_entry& entry : fs::directory_iterator(Season()))
            if (entry.path().extension() == ".zip" &&
                fs::exists(Plain() + "/KYB" + entry.path().stem().string().substr(3) + ".txt")) {
                zip = entry.path().string();
                break;
            }
    Time(state, Env() + KEBARIO_BINARY " --table --all " + Quoted(zip));
    state.SetLabel(fs::path(zip).filename().string());
}
void BM_OpenDayFromPlainFiles(benchmark::State& state) {
    std::string runner;
    if (Ready())
        for (const fs::directory_entry& entry : fs::directory_iterator(Season()))
            if (entry.path().extension() == ".zip" &&
                fs::exists(Plain() + "/KYB" + entry.path().stem().string().substr(3) + ".txt")) {
                runner = Plain() + "/KYB" + entry.path().stem().string().substr(3) + ".txt";
                break;
            }
    Time(state, Env() + KEBARIO_BINARY " --table --all " + Quoted(runner));
    state.SetLabel(fs::path(runner).filename().string());
}

BENCHMARK(BM_DayListFromIndex)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IncrementalUnchanged)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindStatFiles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenDayFromZip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenDayFromPlainFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// `kebario --export-db` as a whole process: a hundred days of the sample's size into a new
// database, into one that holds another day, an incremental pass over them unchanged, and the
// hundred-day stress day (KEBARIO_BENCH_DATA); beside them the anchors the export is held to:
// a pandas script writing the same files' runners and races (bench/anchors/export_pandas.py),
// the sqlite3 shell's VACUUM INTO of the export's own result, and find stat-ing the files. The
// child's CPU time is reported beside the wall time, since the targets are for one core.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

double ChildCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

std::string TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "kebario-export-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return pattern;
}

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

// A hundred days linked to the sample's files (KYB, JO, TY, OZ, BA), made once and removed
// at exit (the name is never destroyed before then).
const std::string& HundredDays() {
    static const std::string& days = *new std::string([] {
        const std::string folder = TempFolder();
        for (int month = 1; month <= 4; ++month)
            for (int day = 1; day <= 25; ++day) {
                char date[7];
                std::snprintf(date, sizeof date, "26%02d%02d", month, day);
                for (const char* type : {"KYB", "JO", "TY", "OZ", "BA"})
                    fs::create_symlink(std::string(KEBARIO_SAMPLES_DIR) + "/" + type + "261219.txt",
                                       folder + "/" + type + date + ".txt");
            }
        std::atexit([] { fs::remove_all(HundredDays()); });
        return folder;
    }());
    return days;
}

// Times `command` as a whole process; `before` runs untimed ahead of each run.
void TimeCommand(benchmark::State& state, const std::string& command,
                 const std::string& before = {}) {
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!before.empty() && std::system(before.c_str()) != 0)
            state.SkipWithError("the preparation failed");
        const double ready = ChildCpuSeconds();
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("the command failed");
        cpu += ChildCpuSeconds() - ready;
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

// The export of `what` into a database made new for each run (or copied from `start`).
void TimeExport(benchmark::State& state, const std::string& what, const std::string& start = {}) {
    const std::string folder = TempFolder();
    const std::string db = folder + "/season.sqlite";
    const std::string env = "XDG_CONFIG_HOME=" + Quoted(folder) +
                            " XDG_DATA_HOME=" + Quoted(folder) +
                            " XDG_CACHE_HOME=" + Quoted(folder) + " ";
    std::string before =
        "rm -f " + Quoted(db) + " " + Quoted(db + "-wal") + " " + Quoted(db + "-shm");
    if (!start.empty()) {
        const std::string made = folder + "/start.sqlite";
        if (std::system(
                (env + KEBARIO_BINARY " --export-db " + Quoted(made) + " " + start + " 2>/dev/null")
                    .c_str()) != 0)
            state.SkipWithError("the first day could not be written");
        before += " && cp " + Quoted(made) + " " + Quoted(db);
    }
    TimeCommand(state, env + KEBARIO_BINARY " --export-db " + Quoted(db) + " " + what, before);
    fs::remove_all(folder);
}

void BM_ExportHundredSampleDays(benchmark::State& state) {
    TimeExport(state, Quoted(HundredDays()));
    state.counters["days"] = 100;
}
BENCHMARK(BM_ExportHundredSampleDays)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A file that was there is written in place, a day a transaction.
void BM_ExportHundredSampleDaysIntoAFileThatWasThere(benchmark::State& state) {
    TimeExport(state, Quoted(HundredDays()),
               Quoted(std::string(KEBARIO_SAMPLES_DIR) + "/KYB261219.txt"));
}
BENCHMARK(BM_ExportHundredSampleDaysIntoAFileThatWasThere)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The anchor: pandas reading the same days' runner, information and programme files.
void BM_PandasHundredSampleDays(benchmark::State& state) {
    if (std::system("/usr/bin/python3 -c 'import pandas' 2>/dev/null") != 0) {
        state.SkipWithError("/usr/bin/python3 has no pandas");
        for (auto _ : state) {
        }
        return;
    }
    const std::string folder = TempFolder();
    const std::string db = folder + "/pandas.sqlite";
    TimeCommand(state,
                "/usr/bin/python3 " KEBARIO_ANCHORS_DIR "/export_pandas.py " + Quoted(db) + " " +
                    Quoted(HundredDays()),
                "rm -f " + Quoted(db));
    fs::remove_all(folder);
}
BENCHMARK(BM_PandasHundredSampleDays)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The anchor: SQLite writing the export's own result again.
void BM_VacuumIntoTheHundredDaysResult(benchmark::State& state) {
    const std::string folder = TempFolder();
    const std::string db = folder + "/season.sqlite";
    const std::string copy = folder + "/copy.sqlite";
    if (std::system(("XDG_CONFIG_HOME=" + Quoted(folder) + " XDG_DATA_HOME=" + Quoted(folder) +
                     " " KEBARIO_BINARY " --export-db " + Quoted(db) + " " + Quoted(HundredDays()))
                        .c_str()) != 0)
        state.SkipWithError("the export failed");
    TimeCommand(state, "sqlite3 " + Quoted(db) + " \"VACUUM INTO '" + copy + "'\"",
                "rm -f " + Quoted(copy));
    fs::remove_all(folder);
}
BENCHMARK(BM_VacuumIntoTheHundredDaysResult)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// An incremental pass over the hundred days unchanged, against find stat-ing their files.
void BM_IncrementalPassOverUnchangedDays(benchmark::State& state) {
    const std::string folder = TempFolder();
    const std::string db = folder + "/season.sqlite";
    const std::string command =
        "XDG_CONFIG_HOME=" + Quoted(folder) + " XDG_DATA_HOME=" + Quoted(folder) +
        " " KEBARIO_BINARY " --export-db " + Quoted(db) + " --incremental " + Quoted(HundredDays());
    if (std::system(command.c_str()) != 0) state.SkipWithError("the first pass failed");
    TimeCommand(state, command);
    fs::remove_all(folder);
}
BENCHMARK(BM_IncrementalPassOverUnchangedDays)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

void BM_FindStatsTheHundredDaysFiles(benchmark::State& state) {
    TimeCommand(state, "find -L " + Quoted(HundredDays()) + " -type f -newer " +
                           Quoted(HundredDays()) + " >/dev/null");
}
BENCHMARK(BM_FindStatsTheHundredDaysFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);

void BM_ExportStressDay(benchmark::State& state) {
    const char* data = std::getenv("KEBARIO_BENCH_DATA");
    if (!data) {
        state.SkipWithError("KEBARIO_BENCH_DATA is not set (scripts/bench sets it)");
        for (auto _ : state) {
        }
        return;
    }
    // Its repeated keys are reported with exit status 1.
    TimeExport(state,
               Quoted(std::string(data) + "/KYB261219.txt") + " 2>/dev/null || [ $? -eq 1 ]");
}
BENCHMARK(BM_ExportStressDay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

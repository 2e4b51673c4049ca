// `kebario --export-db` as a whole process: a hundred days of the sample's size into a new
// database, and the hundred-day stress day (KEBARIO_BENCH_DATA). The child's CPU time is
// reported beside the wall time, since the target is for one core.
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

// Times the export of `what` into a database made new for each run.
void TimeExport(benchmark::State& state, const std::string& what) {
    const std::string folder = TempFolder();
    const std::string db = folder + "/season.sqlite";
    const std::string command = "XDG_CONFIG_HOME='" + folder + "' XDG_DATA_HOME='" + folder +
                                "' " KEBARIO_BINARY " --export-db '" + db + "' " + what;
    double cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* end : {"", "-wal", "-shm"}) fs::remove(db + end);
        const double before = ChildCpuSeconds();
        state.ResumeTiming();
        if (std::system(command.c_str()) != 0) state.SkipWithError("the export failed");
        cpu += ChildCpuSeconds() - before;
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    fs::remove_all(folder);
}

void BM_ExportHundredSampleDays(benchmark::State& state) {
    const std::string days = TempFolder();
    int made = 0;
    for (int month = 1; month <= 4; ++month)
        for (int day = 1; day <= 25; ++day, ++made) {
            char date[7];
            std::snprintf(date, sizeof date, "26%02d%02d", month, day);
            for (const char* type : {"KYB", "JO", "TY", "OZ", "BA"})
                fs::create_symlink(std::string(KEBARIO_SAMPLES_DIR) + "/" + type + "261219.txt",
                                   days + "/" + type + date + ".txt");
        }
    TimeExport(state, "'" + days + "'");
    state.counters["days"] = made;
    fs::remove_all(days);
}
BENCHMARK(BM_ExportHundredSampleDays)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_ExportStressDay(benchmark::State& state) {
    const char* data = std::getenv("KEBARIO_BENCH_DATA");
    if (!data) {
        state.SkipWithError("KEBARIO_BENCH_DATA is not set (scripts/bench sets it)");
        for (auto _ : state) {
        }
        return;
    }
    TimeExport(state, "'" + std::string(data) + "/KYB261219.txt'");
}
BENCHMARK(BM_ExportStressDay)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

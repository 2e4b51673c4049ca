// Start-up to the first painted window, whole process: kebario on the sample day against a bare
// Qt Widgets window (bare_window). Each iteration starts the program and waits for it to end;
// both save their first paint as a PNG and quit.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

void RunToEnd(benchmark::State& state, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            return;
        }
    }
}

void BM_BareWindow(benchmark::State& state) {
    RunToEnd(state, {KEBARIO_BARE_WINDOW, "/tmp/kebario-bench-bare.png"});
}

void BM_KebarioSampleDay(benchmark::State& state) {
    // A settings folder of its own: the user's placement and columns stay out of it.
    setenv("XDG_CONFIG_HOME", "/tmp/kebario-bench-config", 1);
    setenv("KEBARIO_SCREENSHOT", "/tmp/kebario-bench-main.png", 1);
    RunToEnd(state, {KEBARIO_PROGRAM, KEBARIO_SAMPLES_DIR "/KYB261219.txt"});
    unsetenv("KEBARIO_SCREENSHOT");
}

}  // namespace

BENCHMARK(BM_BareWindow)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(21)
    ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });
BENCHMARK(BM_KebarioSampleDay)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(21)
    ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });
BENCHMARK_MAIN();

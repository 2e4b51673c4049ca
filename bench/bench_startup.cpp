// Start-up of kebario on the sample day against a bare Qt Widgets window (bare_window), both
// offscreen and each run with a fresh settings folder (kebario's window has its default size).
// A second yardstick is the bare window with one Japanese menu title and one Japanese line
// (bare_window --japanese): what any window that speaks Japanese pays before its first paint.
//  - FirstPaint: from just before the program is started to its first painted window, as the
//    program itself reports it (KEBARIO_LAUNCH_NS / KEBARIO_FIRST_PAINT_OUT); no picture saved.
//  - WholeProcess: start to exit, saving the first paint as a PNG on the way.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

enum class Measure { FirstPaint, WholeProcess };

// How a program is told where to save its first paint.
enum class Picture { AsArgument, InKebarioScreenshot };

void Run(benchmark::State& state, Measure measure, std::vector<std::string> args, Picture picture) {
    for (auto _ : state) {
        char dirTemplate[] = "/tmp/kebario-bench-startup-XXXXXX";
        const char* made = mkdtemp(dirTemplate);
        if (!made) {
            state.SkipWithError("cannot make a settings folder");
            return;
        }
        const std::string dir = made;
        const std::string timing = dir + "/first-paint-ns";
        const std::string png = dir + "/first-paint.png";

        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string_view v(*e);
            if (!v.starts_with("XDG_CONFIG_HOME=") && !v.starts_with("KEBARIO_"))
                env.emplace_back(v);
        }
        env.push_back("XDG_CONFIG_HOME=" + dir + "/config");
        std::vector<std::string> runArgs = args;
        if (measure == Measure::FirstPaint)
            env.push_back("KEBARIO_FIRST_PAINT_OUT=" + timing);
        else if (picture == Picture::InKebarioScreenshot)
            env.push_back("KEBARIO_SCREENSHOT=" + png);
        else
            runArgs.push_back(png);
        std::vector<char*> argv;
        for (std::string& a : runArgs) argv.push_back(a.data());
        argv.push_back(nullptr);

        const long long launch = MonotonicNs();
        env.push_back("KEBARIO_LAUNCH_NS=" + std::to_string(launch));
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        pid_t pid;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
            state.SkipWithError("cannot start the program");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        const long long ended = MonotonicNs();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            return;
        }
        long long elapsed = ended - launch;
        if (measure == Measure::FirstPaint) {
            std::ifstream in(timing);
            if (!(in >> elapsed) || elapsed <= 0) {
                state.SkipWithError("the program reported no first paint");
                return;
            }
        } else if (!std::filesystem::exists(png)) {
            state.SkipWithError("the program saved no picture");
            return;
        }
        state.SetIterationTime(static_cast<double>(elapsed) / 1e9);
        std::filesystem::remove_all(dir);
    }
}

const std::vector<std::string> kBare = {KEBARIO_BARE_WINDOW};
const std::vector<std::string> kBareJapanese = {KEBARIO_BARE_WINDOW, "--japanese"};
const std::vector<std::string> kKebario = {KEBARIO_PROGRAM, KEBARIO_SAMPLES_DIR "/KYB261219.txt"};

void BM_BareWindow_FirstPaint(benchmark::State& state) {
    Run(state, Measure::FirstPaint, kBare, Picture::AsArgument);
}
void BM_BareJapaneseWindow_FirstPaint(benchmark::State& state) {
    Run(state, Measure::FirstPaint, kBareJapanese, Picture::AsArgument);
}
void BM_KebarioSampleDay_FirstPaint(benchmark::State& state) {
    Run(state, Measure::FirstPaint, kKebario, Picture::InKebarioScreenshot);
}
void BM_BareWindow_WholeProcess(benchmark::State& state) {
    Run(state, Measure::WholeProcess, kBare, Picture::AsArgument);
}
void BM_KebarioSampleDay_WholeProcess(benchmark::State& state) {
    Run(state, Measure::WholeProcess, kKebario, Picture::InKebarioScreenshot);
}

void Configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(21)
        ->ComputeStatistics("min", [](const std::vector<double>& v) {
            return *std::min_element(v.begin(), v.end());
        });
}

}  // namespace

BENCHMARK(BM_BareWindow_FirstPaint)->Apply(Configure);
BENCHMARK(BM_BareJapaneseWindow_FirstPaint)->Apply(Configure);
BENCHMARK(BM_KebarioSampleDay_FirstPaint)->Apply(Configure);
BENCHMARK(BM_BareWindow_WholeProcess)->Apply(Configure);
BENCHMARK(BM_KebarioSampleDay_WholeProcess)->Apply(Configure);
// The machine's speed drifts over a run: the three programs' repetitions are interleaved, so
// that each ratio compares like with like.
int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

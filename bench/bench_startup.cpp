// Start-up of kebario on the sample day against a bare Qt Widgets window (bare_window), both
// offscreen and each run with fresh settings, data and cache folders (kebario's window has its
// default size; the user's own are never touched).
// A second yardstick is the bare window with one Japanese menu title and one Japanese line
// (bare_window --japanese): what any window that speaks Japanese pays before its first paint.
//  - FirstPaint: from just before the program is started to its first painted window, as the
//    program itself reports it (KEBARIO_LAUNCH_NS / KEBARIO_FIRST_PAINT_OUT); no picture saved.
//  - WholeProcess: start to exit, saving the first paint as a PNG on the way.
// The last day opened again at start, against the same day named on the command line, each
// with the folders of a run that opened it once (its last race shown 09:阪神 11R): a folder of
// three linked days, its archive folders stored or not (stored, the start also updates the
// index, made beforehand, through its child process).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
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

namespace fs = std::filesystem;

std::string TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// The environment without the user's folders or kebario's hooks, with DIR's folders instead.
std::vector<std::string> EnvironmentIn(const std::string& dir) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view v(*e);
        if (!v.starts_with("XDG_CONFIG_HOME=") && !v.starts_with("XDG_DATA_HOME=") &&
            !v.starts_with("XDG_CACHE_HOME=") && !v.starts_with("KEBARIO_"))
            env.emplace_back(v);
    }
    env.push_back("XDG_CONFIG_HOME=" + dir + "/config");
    env.push_back("XDG_DATA_HOME=" + dir + "/data");
    env.push_back("XDG_CACHE_HOME=" + dir + "/cache");
    return env;
}

bool RunToEnd(std::vector<std::string> args, std::vector<std::string> env) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteWhole(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The settings file a run left in DIR/config (ORGANISATION/APPLICATION.ini).
fs::path SettingsFileIn(const std::string& dir) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir + "/config"))
        if (entry.path().extension() == ".ini") return entry.path();
    return {};
}

// Folders as a run that opened the sample day once leaves them, made once.
struct Prepared {
    std::string root;
    std::string days;         // three linked days
    std::string runner;       // the first day's runner file
    std::string opened;       // the folders after the day was opened, no archive folders
    std::string withFolders;  // the same with the days' folder stored and indexed
    bool ok = false;
};

Prepared Prepare() {
    Prepared p;
    std::string rootTemplate = TemporaryFolder() + "/kebario-bench-reopen-XXXXXX";
    if (!mkdtemp(rootTemplate.data())) return p;
    p.root = rootTemplate;
    p.days = p.root + "/days";
    fs::create_directories(p.days);
    for (const char* date : {"261219", "261220", "270105"})
        for (const char* type : {"KYB", "JO", "TY", "OZ", "BA"})
            fs::create_symlink(std::string(KEBARIO_SAMPLES_DIR) + "/" + type + "261219.txt",
                               p.days + "/" + type + date + ".txt");
    p.runner = p.days + "/KYB261219.txt";
    p.opened = p.root + "/opened";
    std::vector<std::string> env = EnvironmentIn(p.opened);
    env.push_back("KEBARIO_FIRST_PAINT_OUT=" + p.root + "/first-paint-ns");
    env.push_back("KEBARIO_LAUNCH_NS=0");
    if (!RunToEnd({KEBARIO_PROGRAM, p.runner}, env)) return p;
    const fs::path ini = SettingsFileIn(p.opened);
    if (ini.empty()) return p;
    // The race shown last that day: a later one than the first the day opens at.
    std::string settings = ReadWhole(ini);
    const std::size_t races = settings.find("DayRaces=");
    const std::size_t archive = settings.find("[Archive]\n");
    if (races == std::string::npos || archive == std::string::npos) return p;
    settings.replace(races, settings.find('\n', races) - races, "DayRaces=2026-12-19|09:阪神|11R");
    WriteWhole(ini, settings);

    p.withFolders = p.root + "/with-folders";
    fs::copy(p.opened, p.withFolders, fs::copy_options::recursive);
    settings.insert(archive + 10, "Folder1=" + p.days + "\nFolders=1\n");
    const fs::path folderIni = p.withFolders / fs::relative(ini, p.opened);
    WriteWhole(folderIni, settings);
    const fs::path app = fs::relative(ini, p.opened + "/config");
    const fs::path index =
        fs::path(p.withFolders + "/cache") / app.parent_path() / app.stem() / "season.sqlite";
    fs::create_directories(index.parent_path());
    p.ok = RunToEnd({KEBARIO_PROGRAM, "--export-db", index.string(), "--incremental", "--", p.days},
                    EnvironmentIn(p.withFolders));
    return p;
}

bool prepared = false;
const Prepared& Reopen() {
    static const Prepared made = Prepare();
    prepared = true;
    return made;
}

void Run(benchmark::State& state, Measure measure, std::vector<std::string> args, Picture picture,
         const std::string& from = {}) {
    for (auto _ : state) {
        std::string dirTemplate = TemporaryFolder() + "/kebario-bench-startup-XXXXXX";
        const char* made = mkdtemp(dirTemplate.data());
        if (!made) {
            state.SkipWithError("cannot make a settings folder");
            return;
        }
        const std::string dir = made;
        const std::string timing = dir + "/first-paint-ns";
        const std::string png = dir + "/first-paint.png";
        if (!from.empty())
            fs::copy(from, dir, fs::copy_options::recursive | fs::copy_options::copy_symlinks);

        std::vector<std::string> env = EnvironmentIn(dir);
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

// The sample day's runner file in the linked folder, named, or the last day opened again.
void NamedOrReopened(benchmark::State& state, bool named, bool folders) {
    const Prepared& p = Reopen();
    if (!p.ok) {
        state.SkipWithError("cannot prepare the opened day's folders");
        return;
    }
    std::vector<std::string> args = {KEBARIO_PROGRAM};
    if (named) args.push_back(p.runner);
    Run(state, Measure::FirstPaint, args, Picture::InKebarioScreenshot,
        folders ? p.withFolders : p.opened);
}
void BM_KebarioNamedDay_FirstPaint(benchmark::State& state) {
    NamedOrReopened(state, true, false);
}
void BM_KebarioReopenedDay_FirstPaint(benchmark::State& state) {
    NamedOrReopened(state, false, false);
}
void BM_KebarioNamedDayFolders_FirstPaint(benchmark::State& state) {
    NamedOrReopened(state, true, true);
}
void BM_KebarioReopenedDayFolders_FirstPaint(benchmark::State& state) {
    NamedOrReopened(state, false, true);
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
BENCHMARK(BM_KebarioNamedDay_FirstPaint)->Apply(Configure);
BENCHMARK(BM_KebarioReopenedDay_FirstPaint)->Apply(Configure);
BENCHMARK(BM_KebarioNamedDayFolders_FirstPaint)->Apply(Configure);
BENCHMARK(BM_KebarioReopenedDayFolders_FirstPaint)->Apply(Configure);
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
    if (prepared && !Reopen().root.empty()) fs::remove_all(Reopen().root);
    return 0;
}

// Loading the stress data end to end (open, read, split, parse, append), against a baseline
// that only reads the file and counts its lines.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/Sjis.h"
#include "document/NuvraDoc.h"

namespace {

// One stress file to benchmark. The prefix names both the file and the benchmark, the type tells
// ReadDataFile how to read it and picks the records to count, and the variant goes into
// kyaVariant.
struct FileCase {
    const char* prefix;
    int type;
    int variant;
};
// KYA and KYB are both read as kKya and differ only in the variant, 1 or 2. main goes through this
// table twice, to register the benchmarks and to print the ratios.
const FileCase kCases[] = {{"KYA", kKya, 1}, {"KYB", kKya, 2}, {"JO", kJo, 1},
                           {"TY", kTy, 1},   {"OZ", kOz, 1},   {"BA", kBa, 1}};

// Without KEBARIO_BENCH_DATA the path is empty; FileSize then gives 0, or fopen fails, and the
// benchmark skips itself.
std::string DataPath(const char* prefix) {
    const char* dir = std::getenv("KEBARIO_BENCH_DATA");
    return dir ? std::string(dir) + "/" + prefix + "261219.txt" : std::string();
}

// A file that can't be opened, an empty one and a failed ftell all give 0, which callers take as
// "no data". Their early return also keeps 0 out of the division for memory/file.
std::size_t FileSize(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fclose(f);
    return size < 0 ? 0 : static_cast<std::size_t>(size);
}

// Counts capacity, not size, so the spare room left by vector growth is included; memory that the
// records themselves point to is not.
std::size_t RecordBytes(const CNuvraDoc& doc, int type) {
    switch (type) {
        case kKya:
            // Runners keep part of their texts in a second vector, so both make up the cost of a
            // record.
            return doc.Day().runners.capacity() * sizeof(RunnerRecord) +
                   doc.Day().runnerExtraTexts.capacity() * sizeof(RunnerExtraTexts);
        case kJo:
            return doc.Day().infos.capacity() * sizeof(InfoRecord);
        case kTy:
            return doc.Day().lateInfos.capacity() * sizeof(LateInfoRecord);
        case kOz:
            return doc.Day().baseOdds.capacity() * sizeof(BaseOdds);
        case kBa:
            return doc.Day().programs.capacity() * sizeof(RaceProgram);
    }
    return 0;
}

std::size_t RecordCount(const CNuvraDoc& doc, int type) {
    switch (type) {
        case kKya:
            return doc.Day().runners.size();
        case kJo:
            return doc.Day().infos.size();
        case kTy:
            return doc.Day().lateInfos.size();
        case kOz:
            return doc.Day().baseOdds.size();
        case kBa:
            return doc.Day().programs.size();
    }
    return 0;
}

// Store, notifier and document are made once outside the timed loop, so an iteration is the read
// and a record count. The variant has to be set before the first read.
void BM_ReadDataFile(benchmark::State& state, FileCase c) {
    std::string path = DataPath(c.prefix);
    std::size_t size = FileSize(path);
    if (size == 0) return state.SkipWithError("set KEBARIO_BENCH_DATA to the stress data folder");
    MemorySettingsStore store;
    RecordingNotifier notifier;
    CNuvraDoc doc(store, notifier);
    doc.Day().kyaVariant = static_cast<std::int16_t>(c.variant);
    std::size_t lines = 0;
    for (auto _ : state) {
        doc.ReadDataFile(path, c.type);
        // These are records held after the read, not lines of the file, so items per second here
        // means records per second.
        lines = RecordCount(doc, c.type);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines));
    state.counters["records"] = static_cast<double>(lines);
    state.counters["bytes/record"] =
        lines ? static_cast<double>(RecordBytes(doc, c.type)) / lines : 0;
    state.counters["memory/file"] = static_cast<double>(RecordBytes(doc, c.type)) / size;
}

// The baseline: the same open and read, counting line ends only.
void BM_CountLines(benchmark::State& state, FileCase c) {
    std::string path = DataPath(c.prefix);
    std::size_t size = FileSize(path);
    if (size == 0) return state.SkipWithError("set KEBARIO_BENCH_DATA to the stress data folder");
    // The spare byte leaves room for one more read after the whole file is in, and that read
    // returns 0 and ends the loop. A 100-byte file gives reads of 100 and then 0.
    std::vector<char> buffer(size + 1);
    std::size_t lines = 0;
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY);
        std::size_t used = 0;
        ssize_t got;
        while ((got = ::read(fd, buffer.data() + used, buffer.size() - used)) > 0) used += got;
        ::close(fd);
        lines = 0;
        // Each hit moves p just past the line end; at the end of the data the length is 0, memchr
        // gives null and the loop stops. "a\nb\n" counts 2, and a last line without a line end is
        // not counted.
        for (const char* p = buffer.data();
             (p = static_cast<const char*>(std::memchr(p, '\n', buffer.data() + used - p))); ++p)
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines));
}

// Shift-JIS to UTF-8 line by line, as the table and the CSV convert their texts: the stress
// runner file's first 20,000 lines (kanji, kana and digits).
void BM_Utf8FromSjis(benchmark::State& state) {
    std::string path = DataPath("KYB");
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return state.SkipWithError("set KEBARIO_BENCH_DATA to the stress data folder");
    std::vector<std::string> lines;
    char buffer[4096];
    while (lines.size() < 20000 && std::fgets(buffer, sizeof buffer, f)) lines.emplace_back(buffer);
    std::fclose(f);
    std::size_t bytes = 0;
    for (const auto& l : lines) bytes += l.size();
    for (auto _ : state)
        for (const auto& l : lines) benchmark::DoNotOptimize(Utf8FromSjis(l));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}

// A file that can't be opened gives an empty string, which leaves Day990 without keys and so not
// ok.
std::string ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stress day's runner, information and just-before files with the same lines in 990 races
// (10 venues of 99 races) instead of 36: each race of each of the file's days, in file order,
// goes to one of the 990 by its venue and race code (columns 1-8), which are rewritten.
class Day990 {
  public:
    // Works in two passes: the runner file alone decides which keys exist and what each becomes,
    // then all three files are rewritten from that one map, so a runner's lines still match across
    // them.
    Day990() {
        char folder[] = "/tmp/kebario-bench-XXXXXX";
        if (!::mkdtemp(folder)) return;
        folder_ = folder;
        const std::string runners = ReadWhole(DataPath("KYB"));
        std::map<std::string, std::string> keys;  // old venue and race code -> new
        // The map sorts its keys, so the order of first appearance is kept here.
        std::vector<std::string> order;
        for (std::size_t p = 0; p + 8 <= runners.size();) {
            const std::string key = runners.substr(p, 8);
            if (keys.emplace(key, "").second) order.push_back(key);
            const std::size_t end = runners.find('\n', p);
            if (end == std::string::npos) break;
            p = end + 1;
        }
        for (std::size_t k = 0; k < order.size(); ++k) {
            // Spreads the keys evenly and in order over races 0 to 989. With 3,600 keys, k = 3
            // gives 2970 / 3600 = 0, k = 4 gives 1 and k = 3599 gives 989.
            const std::size_t race = k * 990 / order.size();
            char key[48];
            // The new key is 8 characters like the old one, so the later columns don't move; the
            // middle four are kept. Race 250 becomes venue 03, race 53, and race 989 becomes venue
            // 10, race 99.
            std::snprintf(key, sizeof key, "%02zu%.4s%02zu", race / 99 + 1, order[k].c_str() + 2,
                          race % 99 + 1);
            keys[order[k]] = key;
        }
        for (const char* prefix : {"KYB", "JO", "TY"}) {
            std::string text = prefix == std::string("KYB") ? runners : ReadWhole(DataPath(prefix));
            for (std::size_t p = 0; p + 8 <= text.size();) {
                // A line whose key is not in the runner file stays as it is.
                if (auto it = keys.find(text.substr(p, 8)); it != keys.end())
                    text.replace(p, 8, it->second);
                const std::size_t end = text.find('\n', p);
                if (end == std::string::npos) break;
                p = end + 1;
            }
            // The temporary stream is flushed and closed at the end of this statement, before
            // anything reads the file.
            std::ofstream(Path(prefix), std::ios::binary) << text;
        }
        ok_ = !order.empty();
    }
    ~Day990() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code error;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, error);
    }
    bool ok() const { return ok_; }
    std::string Path(const char* prefix) const { return folder_ + "/" + prefix + "261219.txt"; }

  private:
    std::string folder_;
    bool ok_ = false;
};

// A whole day as `kebario --table --all` reads and visits it: the runner, information and
// just-before files loaded, then every race selected in race-list order. The same 50,400 lines
// in the stress day's 36 races (each on 100 days) and in 990 races of one day each: the race
// count is what differs.
void BM_LoadDay(benchmark::State& state) {
    const int races = static_cast<int>(state.range(0));
    std::unique_ptr<Day990> day990;
    // The files are rewritten before timing starts, and the object lives to the end of the
    // function because its destructor deletes them. Any other argument reads the stress files as
    // they stand.
    if (races == 990) day990 = std::make_unique<Day990>();
    auto path = [&](const char* prefix) {
        return day990 ? day990->Path(prefix) : DataPath(prefix);
    };
    if (FileSize(path("KYB")) == 0 || (day990 && !day990->ok()))
        return state.SkipWithError("set KEBARIO_BENCH_DATA to the stress data folder");
    MemorySettingsStore store;
    RecordingNotifier notifier;
    CNuvraDoc doc(store, notifier);
    std::size_t rows = 0, visited = 0;
    for (auto _ : state) {
        RaceDay& day = doc.Day();
        // Variant 2 goes with the KYB file, as in kCases.
        day.kyaVariant = 2;
        day.fileEnabled[kKya] = day.fileEnabled[kJo] = day.fileEnabled[kTy] = true;
        doc.ReadDataFile(path("KYB"), kKya);
        doc.ReadDataFile(path("JO"), kJo);
        doc.ReadDataFile(path("TY"), kTy);
        // Reset in each iteration, so the counters describe one pass over the day and not the sum
        // of all.
        rows = visited = 0;
        doc.VisitRaces([&](const std::string&, const std::string&) {
            rows += doc.Rows().size();
            ++visited;
        });
        benchmark::DoNotOptimize(rows);
    }
    state.counters["races"] = static_cast<double>(visited);
    state.counters["rows"] = static_cast<double>(rows);
}

// Collects real times per benchmark to print the load/baseline ratios after the run.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Medians exist only when the benchmarks run with repetitions; otherwise the last iteration
    // run is kept for each name. The base class still prints the usual console table.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                lastTimes[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians, lastTimes;
};

}  // namespace

// Registration comes from kCases at run time and the run needs its own reporter, so main is
// written out here. The benchmarks must be registered before RunSpecifiedBenchmarks.
int main(int argc, char** argv) {
    for (const auto& c : kCases) {
        benchmark::RegisterBenchmark((std::string("BM_ReadDataFile/") + c.prefix).c_str(),
                                     BM_ReadDataFile, c)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string("BM_CountLines/") + c.prefix).c_str(),
                                     BM_CountLines, c)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_Utf8FromSjis", BM_Utf8FromSjis)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_LoadDay", BM_LoadDay)
        ->Arg(36)
        ->Arg(990)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& times = reporter.medians.empty() ? reporter.lastTimes : reporter.medians;
    std::printf("\nload time / line-counting baseline (%s):\n",
                reporter.medians.empty() ? "last run" : "medians");
    for (const auto& c : kCases) {
        double load = 0, base = 0;
        for (const auto& [name, t] : times) {
            // Matched by prefix because stored names can carry more after it: a median's key ends
            // in "/" plus its arguments.
            if (name.rfind(std::string("BM_ReadDataFile/") + c.prefix, 0) == 0) load = t;
            if (name.rfind(std::string("BM_CountLines/") + c.prefix, 0) == 0) base = t;
        }
        // Both times are in milliseconds, so they divide directly: 6 ms against 2 ms prints 3.00x.
        // A baseline that was filtered out leaves base at 0 and prints no line.
        if (base > 0) std::printf("  %-4s %.2fx\n", c.prefix, load / base);
    }
    benchmark::Shutdown();
    return 0;
}

// The day list over a fan's archive of 1,000 days (5,000 linked files in year and month
// folders), each step as the window takes it on its own thread: the walk of the folders, what
// the user's store noted (ten marks and a memo a day, eight figures of 60 runners a day), the
// index's venues and counts, and the list's rows. Target: the whole under 100 ms.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/DlgDayList.h"
#include "data/UserStore.h"
#include "qt/FontSetup.h"
#include "season/ArchiveDays.h"
#include "season/DayList.h"
#include "season/SeasonDbReader.h"
#include "season/SeasonSchema.h"
#include "store/SqliteLibrary.h"
#include "store/SqliteStatement.h"
#include "store/SqliteUserStore.h"

#ifndef KEBARIO_SAMPLES_DIR
#error "the sample day's folder is needed"
#endif

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

// Builds an archive of linked day files in a temporary folder, with a notes store and a season
// index that fit it, and times the steps that turn them into the day list. The scan of the folders
// comes first, and the store and the index are both filled from its days, so dates, paths, sizes
// and times agree among the three. main builds the one Archive before the benchmarks run, and they
// reach it through gArchive.
constexpr int kDays = 1000;

// Saturdays and Sundays from 2016 on.
std::vector<year_month_day> RaceDays() {
    std::vector<year_month_day> days;
    sys_days day = sys_days(year{2016} / January / 2);  // a Saturday
    while (static_cast<int>(days.size()) < kDays) {
        days.emplace_back(day);
        // The vector named days hides the chrono type here, hence the leading colons.
        days.emplace_back(day + ::days{1});
        day += ::days{7};
    }
    // Days are added in pairs, so an odd kDays would leave one too many; with 1,000 this cuts
    // nothing and the last day is Sunday 2025-07-27.
    days.resize(kDays);
    return days;
}

// The order of the members matters: root and index are made from dir's path, and dir, declared
// first, is destroyed last, after the store whose file lies in it.
struct Archive {
    QTemporaryDir dir;
    std::string root = dir.path().toStdString() + "/nuvra";
    std::string index = dir.path().toStdString() + "/season.sqlite";
    std::unique_ptr<SqliteUserStore> store;
    ArchiveScan scan;

    Archive() {
        for (const year_month_day& d : RaceDays()) {
            char folder[32], date[16];
            std::snprintf(folder, sizeof folder, "/%04d/%02u", static_cast<int>(d.year()),
                          static_cast<unsigned>(d.month()));
            std::snprintf(date, sizeof date, "%02d%02u%02u", static_cast<int>(d.year()) % 100,
                          static_cast<unsigned>(d.month()), static_cast<unsigned>(d.day()));
            fs::create_directories(root + folder);
            // A link's relative target is resolved from the link's own folder, so
            // KEBARIO_SAMPLES_DIR has to be an absolute path. The first day's KYB link is
            // /2016/01/KYB160102.txt under root.
            for (const char* type : {"KYB", "JO", "TY", "OZ", "BA"})
                fs::create_symlink(std::string(KEBARIO_SAMPLES_DIR) + "/" + type + "261219.txt",
                                   root + folder + "/" + type + date + ".txt");
        }
        // Must come after the links and before the two calls below, which loop over scan.days.
        scan = ScanArchive({root});
        MakeStore();
        MakeIndex();
    }

    // Collects the notes and figures of all days and writes each kind with one call. The 60
    // runners of a figure get distinct keys: r = 1 is race 1 horse 2, r = 18 is race 2 horse 1, r
    // = 60 is race 4 horse 7. That makes 480,000 figure values over the archive.
    void MakeStore() {
        store = std::make_unique<SqliteUserStore>(dir.path().toStdString() + "/notes.sqlite");
        std::vector<RunnerNote> runners;
        std::vector<RaceNote> races;
        FigureImport import;
        for (int f = 1; f <= 8; ++f) import.figures.push_back({"指数" + std::to_string(f), 1, {}});
        for (const ArchiveDay& day : scan.days) {
            import.dates.push_back(day.date);
            for (int h = 1; h <= 10; ++h)
                runners.push_back({{day.date, 5, 11, h}, "ウマ", Mark::Honmei, ""});
            races.push_back({{day.date, 5, 11}, "スロー"});
            for (FigureImport::Column& column : import.figures)
                for (int r = 1; r <= 60; ++r)
                    column.values.push_back({{day.date, 5, 1 + r / 18, 1 + r % 18}, 50.5});
        }
        store->PutNotes(runners, races);
        store->PutFigures(import);
    }

    // The index as the writer leaves it, in the rows the list reads (days, races, day_files).
    void MakeIndex() {
        sqlite3* db = nullptr;
        Sqlite()->open_v2(index.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const std::string schema = "BEGIN;" + SeasonSchemaSteps(0) + "COMMIT;";
        Sqlite()->exec(db, schema.c_str(), nullptr, nullptr, nullptr);
        // One transaction for some 42,000 rows (1,000 days, 36,000 races, 5,000 files); without it
        // SQLite would commit each insert by itself.
        Sqlite()->exec(db, "BEGIN", nullptr, nullptr, nullptr);
        {
            // The totals agree with the races inserted below: 3 venues of 12 races are 36, and 36
            // races of 14 runners are 504. With no column names given, the values depend on the
            // schema's column order.
            Statement dayRow(db, "INSERT INTO days VALUES (?1, 'KYB.txt', 36, 504)");
            Statement race(db,
                           "INSERT INTO races (日付, 場コード, レース, 場名, 頭数) "
                           "VALUES (?1, ?2, ?3, '東京', 14)");
            Statement file(db, "INSERT INTO day_files VALUES (?1, ?2, ?3, NULL, ?4, ?5)");
            for (const ArchiveDay& day : scan.days) {
                dayRow.Bind(1, day.date);
                dayRow.Step();
                dayRow.Reset();
                for (int venue : {5, 6, 9})
                    for (int r = 1; r <= 12; ++r) {
                        race.Bind(1, day.date).Bind(2, venue).Bind(3, r);
                        race.Step();
                        race.Reset();
                    }
                const char* kinds[] = {"KYB", "JO", "TY", "OZ", "BA"};
                const FileType types[] = {kKya, kJo, kTy, kOz, kBa};
                // kinds and types run in parallel and must keep the same order. Each of the five
                // files has to be in the scan, since its entry is dereferenced unchecked.
                for (int t = 0; t < 5; ++t) {
                    const DayFile& f = *day.files[types[t]];
                    file.Bind(1, day.date).Bind(2, std::string(kinds[t])).Bind(3, f.path);
                    file.Bind(4, static_cast<std::int64_t>(f.size)).Bind(5, f.mtime);
                    file.Step();
                    file.Reset();
                }
            }
        }
        Sqlite()->exec(db, "COMMIT", nullptr, nullptr, nullptr);
        Sqlite()->close_v2(db);
    }
};

Archive* gArchive = nullptr;

void BM_WalkTheFolders(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ScanArchive({gArchive->root}).days.size());
}
BENCHMARK(BM_WalkTheFolders)->Unit(benchmark::kMillisecond);

void BM_NoteCountsByDay(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(gArchive->store->NoteCountsByDay().size());
}
BENCHMARK(BM_NoteCountsByDay)->Unit(benchmark::kMillisecond);

void BM_CompleteFromTheIndex(benchmark::State& state) {
    for (auto _ : state) {
        // The rows are made anew and the reader opened anew in each pass, so both count in the
        // time, and no pass starts from rows already completed.
        std::vector<DayListRow> rows = DayListRows(gArchive->scan);
        SeasonDbReader reader;
        reader.Open(gArchive->index);
        CompleteFromIndex(rows, gArchive->scan, reader);
        if (!rows.front().indexed) state.SkipWithError("the index does not match the walk");
    }
}
BENCHMARK(BM_CompleteFromTheIndex)->Unit(benchmark::kMillisecond);

void BM_FillTheList(benchmark::State& state) {
    // Rows, note counts and index data are prepared once, outside the timing; the loop measures
    // SetRows alone, refilling the same dialog, which is never shown here.
    std::vector<DayListRow> rows = DayListRows(gArchive->scan);
    PutNoteCounts(rows, gArchive->store->NoteCountsByDay());
    SeasonDbReader reader;
    reader.Open(gArchive->index);
    CompleteFromIndex(rows, gArchive->scan, reader);
    CDlgDayList list;
    for (auto _ : state) list.SetRows(rows, "2017-06-03");
}
BENCHMARK(BM_FillTheList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin when the QApplication is constructed, so this has to be set
    // before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    Archive archive;
    gArchive = &archive;
    // Both counts should be 1,000; a smaller one means that the folders or the notes were not
    // fully made.
    std::printf("%zu days, %zu noted\n", archive.scan.days.size(),
                archive.store->NoteCountsByDay().size());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The history window following the main window's current row: ShowHorse of one horse after
// another over the index of a generated season of 1,000 days, the window shown offscreen, with
// a user's store that has marks and eight figures on every day. Each change is timed on its
// own; the counters give the median and the 95th percentile. Target: well within 30 ms.
// The season and its index are made once into the build folder (KEBARIO_BENCH_SEASON), as
// bench_archive makes them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/DlgHorseHistory.h"
#include "data/SettingsStore.h"
#include "qt/FontSetup.h"
#include "season/SeasonDbReader.h"
#include "store/SqliteLibrary.h"
#include "store/SqliteStatement.h"
#include "store/SqliteUserStore.h"

namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& s) {
    return "'" + s + "'";
}

std::string Root() {
    const char* dir = std::getenv("KEBARIO_BENCH_SEASON");
    return dir ? dir : KEBARIO_BENCH_SEASON_DEFAULT;
}

// The season's index, made when missing.
std::string Index() {
    const std::string root = Root(), season = root + "/season", index = root + "/index.sqlite";
    if (!fs::exists(season + "/.complete")) {
        fs::remove_all(season);
        if (std::system(
                (KEBARIO_GEN " --season 1000 --out " + Quoted(season) + " >/dev/null").c_str()) !=
            0)
            return {};
        std::FILE* mark = std::fopen((season + "/.complete").c_str(), "w");
        if (mark) std::fclose(mark);
    }
    if (!fs::exists(index) && std::system(("XDG_CONFIG_HOME=" + Quoted(root + "/config") +
                                           " XDG_DATA_HOME=" + Quoted(root + "/data") +
                                           " " KEBARIO_BINARY " --export-db " + Quoted(index) +
                                           " --incremental " + Quoted(season) + " 2>/dev/null")
                                              .c_str()) != 0)
        return {};
    return index;
}

struct Fixture {
    std::string index = Index();
    std::string storePath = Root() + "/history-notes.sqlite";
    std::unique_ptr<SqliteUserStore> store;
    std::vector<std::string> codes;  // horses with many runs, and some with few, interleaved
    MemorySettingsStore settings;    // never the user's
    std::unique_ptr<CDlgHorseHistory> window;

    Fixture() {
        if (index.empty()) return;
        sqlite3* db = nullptr;
        Sqlite()->open_v2(index.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        std::vector<std::string> days;
        {
            Statement many(db,
                           "SELECT 馬コード FROM runners WHERE 馬コード IS NOT NULL GROUP BY "
                           "馬コード ORDER BY count(*) DESC, 馬コード LIMIT 150");
            while (many.Step() == SQLITE_ROW) codes.push_back(many.Text(0));
            Statement few(db,
                          "SELECT 馬コード FROM runners WHERE 馬コード IS NOT NULL GROUP BY "
                          "馬コード ORDER BY 馬コード LIMIT 50");
            std::size_t at = 1;
            while (few.Step() == SQLITE_ROW && at <= codes.size()) {
                codes.insert(codes.begin() + static_cast<long>(at), few.Text(0));
                at += 4;
            }
            Statement dates(db, "SELECT 日付 FROM days ORDER BY 日付");
            while (dates.Step() == SQLITE_ROW) days.push_back(dates.Text(0));
        }
        Sqlite()->close_v2(db);

        fs::remove(storePath);
        store = std::make_unique<SqliteUserStore>(storePath);
        std::vector<RunnerNote> runners;
        FigureImport import;
        for (int f = 1; f <= 8; ++f) import.figures.push_back({"指数" + std::to_string(f), 1, {}});
        for (const std::string& date : days) {
            import.dates.push_back(date);
            for (int h = 1; h <= 10; ++h)
                runners.push_back({{date, 5, 11, h}, "ウマ", Mark::Honmei, "メモ"});
            for (FigureImport::Column& column : import.figures)
                for (int r = 0; r < 60; ++r)
                    column.values.push_back({{date, 5 + r / 24, 1 + r / 2 % 12, 1 + r % 2}, 50.5});
        }
        store->PutNotes(runners, {});
        store->PutFigures(import);

        window = std::make_unique<CDlgHorseHistory>(nullptr, *store, &settings);
        window->SetIndexPath(QString::fromStdString(index));
        window->SetAddedColumns(
            {{HistorySource::Kind::Index, "IDM(TY)"}, {HistorySource::Kind::Figure, "指数1"}});
        window->show();
        QApplication::processEvents();
    }
};

Fixture* gFixture = nullptr;

void Report(benchmark::State& state, std::vector<double>& ms) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
    state.counters["max_ms"] = ms.back();
}

// Each horse of the season in turn shown in the window, timed one by one; painted at once
// when `paint`, as the screen shows the change.
void ShowHorses(benchmark::State& state, bool paint) {
    if (!gFixture->window) {
        state.SkipWithError("the season's index could not be made");
        return;
    }
    std::vector<double> ms;
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& code = gFixture->codes[next++ % gFixture->codes.size()];
        const auto start = std::chrono::steady_clock::now();
        gFixture->window->ShowHorse(code, "");
        if (paint) gFixture->window->repaint();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    if (!paint)
        state.counters["runs_shown"] = static_cast<double>(gFixture->window->Rows().rows.size());
    Report(state, ms);
}

// ShowHorse alone: the index read, the store's days, the table and the chart's data.
void BM_ShowHorse(benchmark::State& state) {
    ShowHorses(state, false);
}
BENCHMARK(BM_ShowHorse)->Unit(benchmark::kMillisecond)->Iterations(400);

// The same and the window painted.
void BM_ShowHorseAndPaint(benchmark::State& state) {
    ShowHorses(state, true);
}
BENCHMARK(BM_ShowHorseAndPaint)->Unit(benchmark::kMillisecond)->Iterations(400);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    Fixture fixture;
    gFixture = &fixture;
    std::printf("index %s, %zu horses in turn\n", fixture.index.c_str(), fixture.codes.size());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

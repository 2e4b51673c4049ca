// The race table's drawing: the table into the off-screen picture, and the picture to the
// window. Targets: 3 ms and 1 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <memory>

#include "BenchDay.h"
#include "data/FileTypes.h"
#include "data/Sjis.h"
#include "data/UserStore.h"
#include "items/Columns.h"
#include "qt/FontSetup.h"
#include "table/NuvraView.h"

namespace {

// 18 runners with every default column filled, codes and texts included.
void FillRace(CNuvraDoc& doc) {
    const char* names[] = {"サンプルホープ", "テストキング", "ケバリオスター", "ミドリノカゼ",
                           "アカツキ",       "ハヤテマル",   "シンボリテスト", "ゴールドサンプル",
                           "ナミノリ",       "ユメノツバサ", "ハナミチ",       "カゼノオト",
                           "ヨアケ",         "ツキノワ",     "ホシゾラ",       "サクラテスト",
                           "モミジ",         "ユキミ"};
    const int brackets[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 8, 8, 8};
    RowsOf(doc).clear();
    for (int k = 1; k <= 18; ++k) {
        RunnerEntry e;
        e.venueCode = 50;
        e.raceCode = 261211;
        e.horseNumber = static_cast<std::int16_t>(k * 10);
        e.horseName.Assign(ToSjis(std::string_view(names[k - 1])));
        e.baseWinOdds = static_cast<std::int16_t>(15 + k * 37 % 900);
        e.basePlaceOdds = static_cast<std::int16_t>(11 + k * 13 % 200);
        e.totalIndex = static_cast<std::int16_t>(300 + k * 71 % 400);
        e.idm = static_cast<std::int16_t>(200 + k * 53 % 400);
        e.jockeyIndex = static_cast<std::int16_t>(k * 29 % 150);
        e.infoIndex = static_cast<std::int16_t>(k * 17 % 120 - 30);
        e.improvement = static_cast<std::int16_t>((k % 5 + 1) * 10);
        e.rotation = static_cast<std::int16_t>(k % 4 == 0 ? kMissing : k % 9 * 10);
        e.trainingArrow = static_cast<std::int16_t>((k % 5 + 1) * 10);
        e.jockeyTop2Rate = static_cast<std::int16_t>(k * 41 % 500);
        e.hoofCode = static_cast<std::int16_t>((k % 9 + 1) * 10);
        e.stableRating = static_cast<std::int16_t>((k % 4 + 1) * 10);
        e.stableIndex = static_cast<std::int16_t>(k * 23 % 300);
        e.classCode = static_cast<std::int16_t>((k % 18 + 1) * 10);
        e.bracketNumber = static_cast<std::int16_t>(brackets[k - 1]);
        e.rowInRace = static_cast<std::uint16_t>(k - 1);
        RowsOf(doc).push_back(e);
    }
    doc.Day().runnerDataLoaded = true;
    doc.Day().fileEnabled[kKya] = true;
}

BenchDay* gDay = nullptr;
CNuvraView* gView = nullptr;
CNuvraView* gFiguresView = nullptr;

// The same race with eight of the fan's figures and four ranks among 17 columns.
void AddFigures(CNuvraDoc& doc, MemoryUserStore& store) {
    DocTestAccess::RaceDate(doc) = "2026-12-19";
    std::vector<int> columns = {0, 1, 5};
    for (int f = 0; f < 8; ++f) {
        const std::string name = "指数" + std::to_string(f + 1);
        auto& figure = store.figures[name];
        figure.decimals = f % 3;
        for (int k = 1; k <= 18; ++k)
            if ((k + f) % 7 != 0) figure.values[doc.KeyOf(k - 1)] = (k * 37 + f * 11) % 97 - 20.25;
        columns.push_back(FigureColumn(name));
    }
    for (int f = 0; f < 3; ++f) columns.push_back(RankColumnOf(columns[3 + f]));
    columns.push_back(RankColumnOf(5));
    columns.push_back(2);
    columns.push_back(4);
    doc.SetUserStore(&store);
    doc.SetColumnItems(columns);
}

void MapToPage(QPainter& painter, const QSize& page) {
    painter.setWindow(0, 0, 3000, 1200);
    painter.setViewport(0, 0, page.width(), page.height());
}

// DrawTable into a picture like the view's own, at the view's mapping.
void DrawTableOf(CNuvraView& view, benchmark::State& state) {
    const QSize page = view.PageExtent();
    QImage picture(page, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    QPainter painter(&picture);
    MapToPage(painter, page);
    for (auto _ : state) {
        view.DrawTable(painter);
        benchmark::ClobberMemory();
    }
}

void BM_DrawTable(benchmark::State& state) {
    DrawTableOf(*gView, state);
}
BENCHMARK(BM_DrawTable)->Unit(benchmark::kMillisecond);

// The same with eight figure columns and four rank columns (target: within 10 % of the above).
void BM_DrawTableWithFigures(benchmark::State& state) {
    DrawTableOf(*gFiguresView, state);
}
BENCHMARK(BM_DrawTableWithFigures)->Unit(benchmark::kMillisecond);

// The first draw of a new view: no cell text converted yet.
void BM_DrawTableFirstTime(benchmark::State& state) {
    const QSize page = gView->PageExtent();
    QImage picture(page, QImage::Format_RGB32);
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<CNuvraView>(gDay->doc);
        picture.fill(Qt::gray);
        state.ResumeTiming();
        QPainter painter(&picture);
        MapToPage(painter, page);
        view->DrawTable(painter);
        painter.end();
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DrawTableFirstTime)->Unit(benchmark::kMillisecond);

// A paint of the window while the picture is fresh: the copy alone.
void BM_CopyPictureToWindow(benchmark::State& state) {
    QWidget* client = gView->viewport();
    QImage window(client->size(), QImage::Format_ARGB32_Premultiplied);
    client->render(&window);  // draws the picture once
    for (auto _ : state) {
        client->render(&window, QPoint(), QRegion(), QWidget::RenderFlags());
        benchmark::ClobberMemory();
    }
    state.counters["width"] = client->width();
    state.counters["height"] = client->height();
}
BENCHMARK(BM_CopyPictureToWindow)->Unit(benchmark::kMillisecond);

// A stale picture: what a race change costs, the table redrawn and copied at once.
void BM_UpdateAndRepaint(benchmark::State& state) {
    for (auto _ : state) gView->OnUpdate(DocChange::Race);
}
BENCHMARK(BM_UpdateAndRepaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    BenchDay day;
    FillRace(day.doc);
    CNuvraView view(day.doc);
    // A window showing the whole page.
    view.resize(view.PageExtent() + QSize(view.frameWidth() * 2, view.frameWidth() * 2));
    view.show();
    QApplication::processEvents();
    gDay = &day;
    gView = &view;
    BenchDay figuresDay;
    MemoryUserStore figures;
    FillRace(figuresDay.doc);
    AddFigures(figuresDay.doc, figures);
    CNuvraView figuresView(figuresDay.doc);
    gFiguresView = &figuresView;

    return RunBenchmarks(argc, argv);
}

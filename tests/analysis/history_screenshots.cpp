// The history window as a picture, to look at: `history_screenshots INDEX OUTDIR [CODE]`
// shows the horse of that code (else the one with the most runs) with a mark, a memo, a
// figure and a note on it, and saves OUTDIR/horse-history.png (and a chart alone). Run it with
// QT_SCALE_FACTOR=2 for the HiDPI picture.
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTableView>
#include <cstdio>

#include "QtTestSupport.h"
#include "analysis/DlgHorseHistory.h"
#include "analysis/HorseChart.h"
#include "data/UserStore.h"
#include "season/HorseHistory.h"
#include "season/SeasonDbReader.h"
#include "store/SqliteLibrary.h"
#include "store/SqliteStatement.h"

namespace {

// Counts the rows of runners per horse code and gives back the code with the highest count. The
// result is empty when the index cannot be opened or no row carries a code; between horses with
// equal counts the query sets no order.
std::string MostRuns(const std::string& index) {
    sqlite3* db = nullptr;
    if (Sqlite()->open_v2(index.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return {};
    std::string code;
    {
        // The block ends the statement's life before the connection it was prepared on is closed.
        Statement q(db,
                    "SELECT 馬コード FROM runners WHERE 馬コード IS NOT NULL GROUP BY 馬コード "
                    "ORDER BY count(*) DESC LIMIT 1");
        if (q.Ok() && q.Step() == SQLITE_ROW) code = q.Text(0);
    }
    Sqlite()->close_v2(db);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    TestSettingsFolder settings;
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    // Checked after QApplication is built, since that takes the Qt options it knows out of argc
    // and argv: what is left are the program's own arguments.
    if (argc < 3) {
        std::fprintf(stderr, "usage: history_screenshots INDEX OUTDIR [CODE]\n");
        return 2;
    }
    const std::string index = argv[1];
    const QString out = QString::fromLocal8Bit(argv[2]);
    const std::string code = argc > 3 ? argv[3] : MostRuns(index);

    SeasonDbReader reader;
    if (!reader.Open(index)) {
        std::fprintf(stderr, "%s\n", reader.Error().english.c_str());
        return 1;
    }
    BilingualText error;
    const auto history = ReadHorseHistory(code, {&reader}, &error);
    // Everything below reads runs[0], so an empty history has to end here.
    if (!history || history->runs.empty()) {
        std::fprintf(stderr, "no runs of %s\n", code.c_str());
        return 1;
    }
    MemoryUserStore store;
    const RunnerKey& last = history->runs[0].key;
    // The third run, or the last one of a shorter history: index 2 of five runs, 1 of two. With a
    // single run it is the same key as `last`, and the second entry below replaces the first.
    const RunnerKey& before = history->runs[std::min<std::size_t>(2, history->runs.size() - 1)].key;
    store.runners[last] = {last, history->runs[0].name, Mark::Honmei, "出遅れたが上がり最速"};
    store.runners[before] = {before, "", Mark::Tanana, "外を回った\n距離が長い"};
    MemoryUserStore::StoredFigure speed{1, "2027-01-01 10:00", {}};
    // Every other run gets a figure, so the column shows filled and empty cells: run 0 has 40.0,
    // run 2 45.0, run 6 55.0, and run 8 starts over at 42.5 (8 % 7 = 1).
    for (std::size_t i = 0; i < history->runs.size(); i += 2)
        speed.values[history->runs[i].key] = 40.0 + static_cast<double>(i % 7) * 2.5;
    // The added Figure column below asks for this same name, so the two must be changed together.
    store.figures["ｽﾋﾟｰﾄﾞ指数"] = speed;
    store.horseNotes[code] = {code, history->runs[0].name, "叩き二走目が狙い目。重馬場は苦手。",
                              ""};

    CDlgHorseHistory window(nullptr, store);
    window.SetIndexPath(QString::fromStdString(index));
    window.SetAddedColumns(
        {{HistorySource::Kind::Index, "IDM(TY)"}, {HistorySource::Kind::Figure, "ｽﾋﾟｰﾄﾞ指数"}});
    window.show();
    window.ShowHorse(code, history->runs[0].name);
    // Lets the pending layout and paint events run before the window is grabbed.
    QApplication::processEvents();
    QDir().mkpath(out);
    const QString path = QDir(out).filePath(QStringLiteral("horse-history.png"));
    // A failed save shows only in the printed word; the exit code stays 0.
    std::printf("%s %s (%zu runs, ratio %.1f)\n", window.grab().save(path) ? "saved" : "FAILED",
                qPrintable(path), history->runs.size(), window.devicePixelRatioF());
    // Brings the last column into view for the second picture, as the table can be wider than the
    // window.
    window.Table()->scrollTo(
        window.Table()->model()->index(2, window.Table()->model()->columnCount() - 1));
    QApplication::processEvents();
    const QString right = QDir(out).filePath(QStringLiteral("horse-history-right.png"));
    std::printf("%s %s\n", window.grab().save(right) ? "saved" : "FAILED", qPrintable(right));
    return 0;
}

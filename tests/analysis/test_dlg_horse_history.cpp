// The history window over an index the writer made of two small days: the runs newest first
// with the store's mark and memo, Enter asking for a run, a horse without a code, the files'
// faults, and an index that is missing at first or damaged.
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "QtTestSupport.h"
#include "analysis/DlgHorseHistory.h"
#include "data/UserStore.h"
#include "season/SeasonDbWriter.h"
#include "settings/DataFileNames.h"

namespace {

// The fields stay text because RaceLines joins number and code straight into a fixed-width line,
// so their lengths count: two and eight characters.
struct Runner {
    const char* number;
    const char* code;
    const char* name;
};

std::string RaceLines(const std::vector<Runner>& runners) {
    std::string out;
    // Eight fixed characters, two of number and eight of code make 18, so the name starts right
    // where they end. The " 45.0" at 54 is what the window later shows as IDM.
    for (const Runner& r : runners)
        out += Line(
            Put(Put(std::string("05265301") + r.number + r.code, 18, Sjis(r.name)), 54, " 45.0"),
            kRunnerWidth);
    return out;
}

// Day one as it should be; on day two the file gives 24100002 to two runners.
const std::vector<Runner> kDays[] = {{{"01", "24100001", "アカイウマ"},
                                      {"02", "24100002", "アオイウマ"},
                                      {"03", "24100003", "キイロウマ"}},
                                     {{"01", "24100001", "アカイウマ"},
                                      {"02", "24100002", "アオイウマ"},
                                      {"03", "24100003", "キイロウマ"},
                                      {"05", "24100002", "アオイウマ"}}};

// Returns an empty string on success and otherwise the reason. Callers compare it with an empty
// QString, so a failure prints that reason.
std::string WriteIndex(const TempDir& dir, const std::string& path) {
    SeasonDbWriter writer;
    if (!writer.Open(path)) return writer.Error().english;
    MemoryUserStore none;
    // The older day is written first, so rows shown newest first cannot simply be in the order of
    // writing.
    for (int d = 0; d < 2; ++d) {
        const std::string date = d ? "261220" : "261219";
        const std::string runners = dir.File("KYA" + date + ".txt", RaceLines(kDays[d]));
        // A new document for each day keeps day one's runners out of day two. The empty store is
        // declared outside the loop and so outlives each document that points to it.
        DocFixture day;
        day.doc.OnNewDocument();
        day.doc.SetUserStore(&none);
        if (!LoadDayFromRunnerFile(day.doc, runners)) return "cannot load " + runners;
        if (!writer.WriteDay(day.doc, "KYA" + date + ".txt", nullptr))
            return writer.Error().english;
    }
    return {};
}

QString Cell(const CDlgHorseHistory& window, std::size_t row, const char* heading) {
    const HistoryTable& t = window.Rows();
    for (std::size_t c = 0; c < t.headings.size(); ++c)
        if (t.headings[c] == heading && row < t.rows.size())
            return QString::fromStdString(t.rows[row][c].text);
    return QStringLiteral("<none>");
}

}  // namespace

// QtTest runs the tests in the order of declaration on this one object, so the index, store and
// settings are shared. A test that fills store_ empties it again at its end, while columns saved
// in settings_ stay. AddedColumnsAreKept comes last, and a window opened after it would start with
// its extra column.
class TestDlgHorseHistory : public QObject {
    Q_OBJECT

    TempDir dir_;
    // Initialised from dir_, which must therefore be declared above it.
    std::string index_ = dir_.Path("season.sqlite");
    MemoryUserStore store_;
    MemorySettingsStore settings_;

  private slots:
    void initTestCase() { QCOMPARE(QString::fromStdString(WriteIndex(dir_, index_)), QString()); }

    void ShowsTheRunsNewestFirstWithTheMarkAndMemo() {
        // The key is date, track, race and horse number: 5 is 東京, and 3 is the number キイロウマ has on
        // both days. The memo holds a line break to tell the stored text from the table's one-line
        // form.
        store_.runners[{"2026-12-19", 5, 1, 3}] = {
            {"2026-12-19", 5, 1, 3}, "キイロウマ", Mark::Honmei, "出遅れ\n外を回った"};
        CDlgHorseHistory window(nullptr, store_, &settings_);
        window.SetIndexPath(QString::fromStdString(index_));
        window.show();
        window.ShowHorse("24100003", "キイロウマ");
        QCOMPARE(window.windowTitle(), QStringLiteral("馬の履歴 - キイロウマ (24100003)"));
        QCOMPARE(window.StatusText(), QString());
        QCOMPARE(window.Rows().rows.size(), 2u);
        QCOMPARE(Cell(window, 0, "日付"), QStringLiteral("2026-12-20"));
        QCOMPARE(Cell(window, 1, "日付"), QStringLiteral("2026-12-19"));
        QCOMPARE(Cell(window, 1, "場"), QStringLiteral("東京"));
        QCOMPARE(Cell(window, 1, "IDM"), QStringLiteral("45.0"));
        QCOMPARE(Cell(window, 1, "印"), QStringLiteral("◎"));
        QCOMPARE(Cell(window, 1, "メモ"), QStringLiteral("出遅れ\n外を回った"));
        QCOMPARE(Cell(window, 0, "印"), QString());
        // The table shows a memo on one line.
        QCOMPARE(window.Table()
                     ->model()
                     ->index(1, window.Table()->model()->columnCount() - 1)
                     .data()
                     .toString(),
                 QStringLiteral("出遅れ 外を回った"));

        // A mark set since is shown only once the store is said to have changed.
        store_.runners[{"2026-12-20", 5, 1, 3}] = {
            {"2026-12-20", 5, 1, 3}, "キイロウマ", Mark::Taikou, ""};
        window.ShowHorse("24100003", "キイロウマ");
        QCOMPARE(Cell(window, 0, "印"), QString());
        window.NotesChanged();
        QCOMPARE(Cell(window, 0, "印"), QStringLiteral("○"));
        store_.runners.clear();
        QCOMPARE(Cell(window, 0, "着順"), QStringLiteral("<none>"));  // no results yet

        // With results, the finish and the payouts (a scratch as its text).
        RunnerResult won;
        won.key = {"2026-12-19", 5, 1, 3};
        won.finish = 1;
        won.winPayout = 1230;
        won.placePayout = 340;
        RunnerResult scratched;
        scratched.key = {"2026-12-20", 5, 1, 3};
        // No finish or payout is given for this run. The status alone yields 取消, and the payout
        // cell stays empty.
        scratched.status = FinishStatus::Scratched;
        store_.results[won.key] = won;
        store_.results[scratched.key] = scratched;
        window.NotesChanged();
        QCOMPARE(Cell(window, 1, "着順"), QStringLiteral("1"));
        QCOMPARE(Cell(window, 1, "単勝配当"), QStringLiteral("1230"));
        QCOMPARE(Cell(window, 1, "複勝配当"), QStringLiteral("340"));
        QCOMPARE(Cell(window, 0, "着順"), QStringLiteral("取消"));
        QCOMPARE(Cell(window, 0, "単勝配当"), QString());
        // The later tests share this store and expect no results in it.
        store_.results.clear();
    }

    void EnterAsksForTheRunAndCtrlCCopiesIt() {
        CDlgHorseHistory window(nullptr, store_, &settings_);
        window.SetIndexPath(QString::fromStdString(index_));
        window.show();
        window.ShowHorse("24100003", "キイロウマ");
        // The spy must be connected before the key is pressed, or the signal would go uncounted.
        QSignalSpy open(&window, &CDlgHorseHistory::openRunRequested);
        QTableView* table = window.Table();
        table->setFocus();
        // Row 1 is the older run, so the signal has to carry the 19th and not the first row's
        // date.
        table->selectRow(1);
        QTest::keyClick(table, Qt::Key_Return);
        QCOMPARE(open.count(), 1);
        QCOMPARE(open[0], (QList<QVariant>{QStringLiteral("2026-12-19"), 5, 1, 3}));
        // The copied text is a heading line and the one selected row, parted by tabs. Empty parts
        // are skipped so that a closing line break does not count as a third line.
        const QStringList lines = window.CopyText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].startsWith(QStringLiteral("日付\t場\tR\tレース名\t")),
                 qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(QStringLiteral("2026-12-19\t東京\t1\t")),
                 qPrintable(lines[1]));
        QVERIFY(window.isVisible());  // Enter did not close the window
    }

    void AHorseWithoutACodeShowsNoRows() {
        CDlgHorseHistory window(nullptr, store_, &settings_);
        window.SetIndexPath(QString::fromStdString(index_));
        window.show();
        for (const char* code : {"", "00000000"}) {
            // A horse with two runs is shown first on each turn, so the zero rows after it prove
            // that the table was emptied.
            window.ShowHorse("24100003", "キイロウマ");
            QCOMPARE(window.Rows().rows.size(), 2u);
            window.ShowHorse(code, "ナナシ");
            QCOMPARE(window.StatusText(), QStringLiteral("この馬には馬コードがありません"));
            QCOMPARE(window.Rows().rows.size(), 0u);
            QCOMPARE(window.windowTitle(), QStringLiteral("馬の履歴 - ナナシ"));
        }
    }

    void TheFilesFaultsAreSaid() {
        CDlgHorseHistory window(nullptr, store_, &settings_);
        window.SetIndexPath(QString::fromStdString(index_));
        window.show();
        window.ShowHorse("24100002", "アオイウマ");
        // The code has one run on the 19th and two on the 20th, as numbers 2 and 5. All three are
        // kept, and those of one day stand in order of number.
        QCOMPARE(window.Rows().rows.size(), 3u);
        QCOMPARE(Cell(window, 0, "馬番"), QStringLiteral("2"));
        QCOMPARE(Cell(window, 1, "馬番"), QStringLiteral("5"));
        QVERIFY2(window.FaultText().contains(QStringLiteral("2026-12-20 05:東京 01R (馬番 2, 5)")),
                 qPrintable(window.FaultText()));
    }

    // Missing, then damaged, then made: each said in the window's line, never a crash.
    void AnIndexMissingOrDamagedIsSaid() {
        const std::string path = dir_.Path("later.sqlite");
        CDlgHorseHistory window(nullptr, store_, &settings_);
        // The path is set only once. Each ShowHorse below has to try the file again, since it
        // changes from missing to damaged to good in between.
        window.SetIndexPath(QString::fromStdString(path));
        window.show();
        window.ShowHorse("24100003", "キイロウマ");
        QCOMPARE(window.StatusText(), QStringLiteral("開催日の索引がまだありません"));
        QCOMPARE(window.Rows().rows.size(), 0u);
        // These 15 characters are shorter than the 16 bytes with which a SQLite file begins, so
        // the file exists but cannot be read as a database.
        dir_.File("later.sqlite", "SQLite format 3");
        window.ShowHorse("24100003", "キイロウマ");
        QVERIFY2(window.StatusText().startsWith(QStringLiteral("開催日の索引を読めません")),
                 qPrintable(window.StatusText()));
        // The damaged file goes first, so the writer starts from an empty place.
        std::remove(path.c_str());
        QCOMPARE(QString::fromStdString(WriteIndex(dir_, path)), QString());
        window.ShowHorse("24100003", "キイロウマ");
        QCOMPARE(window.StatusText(), QString());
        QCOMPARE(window.Rows().rows.size(), 2u);
    }

    void AddedColumnsAreKept() {
        // The figure has a value for the 20th only, so the cell of the older run must be empty.
        store_.figures["ｽﾋﾟｰﾄﾞ"] = {1, "", {{{"2026-12-20", 5, 1, 3}, 61.5}}};
        {
            CDlgHorseHistory window(nullptr, store_, &settings_);
            window.SetIndexPath(QString::fromStdString(index_));
            window.show();
            window.ShowHorse("24100003", "キイロウマ");
            // The horse is already shown, and the new column has to fill without another
            // ShowHorse.
            window.SetAddedColumns({{HistorySource::Kind::Figure, "ｽﾋﾟｰﾄﾞ"}});
            QCOMPARE(Cell(window, 0, "ｽﾋﾟｰﾄﾞ"), QStringLiteral("61.5"));
            QCOMPARE(Cell(window, 1, "ｽﾋﾟｰﾄﾞ"), QString());
        }
        // The first window is gone by the end of the block above, so the columns can only come
        // from the settings both were given.
        CDlgHorseHistory again(nullptr, store_, &settings_);
        QCOMPARE(again.AddedColumns(),
                 (std::vector<HistorySource>{{HistorySource::Kind::Figure, "ｽﾋﾟｰﾄﾞ"}}));
        store_.figures.clear();
    }
};

KEBARIO_QTEST_MAIN(TestDlgHorseHistory)
#include "test_dlg_horse_history.moc"

// The scorecard's window over a two-day index (the sample day twice, results on the first):
// the table by mark with a small group greyed and its reason, the grouping and a filter
// counted again at once, the day without results named, and the page printed into a PDF.
#include <QComboBox>
#include <QDateEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "CoreTestSupport.h"
#include "PdfReading.h"
#include "QtTestSupport.h"
#include "analysis/DlgScorecard.h"
#include "analysis/ScorecardChart.h"
#include "data/UserStore.h"
#include "season/SeasonDbWriter.h"
#include "settings/DataFileNames.h"

namespace {

namespace fs = std::filesystem;

// Returns the English error text, or an empty string on success, so the caller can compare it with
// an empty string and a failure shows its reason. For both dates it links the sample files, loads
// the day from its runner file and writes it into the index.
std::string WriteIndex(const TempDir& dir, const std::string& path) {
    SeasonDbWriter writer;
    if (!writer.Open(path)) return writer.Error().english;
    // Empty, so the loaded days get no marks or results from here; those reach the window through
    // store_. It is declared outside the loop because the documents keep only its address.
    MemoryUserStore none;
    for (const char* date : {"261219", "261220"}) {
        // The link's target ends in 261219 for both days and only the link's name changes, so
        // KYB261220.txt has the content of the first day. create_symlink throws if the link is
        // already there, so a directory serves one call.
        for (const char* type : {"KYB", "JO", "TY", "OZ", "BA"})
            fs::create_symlink(std::string(KEBARIO_SAMPLES_DIR) + "/" + type + "261219.txt",
                               dir.Path(std::string(type) + date + ".txt"));
        DocFixture day;
        day.doc.OnNewDocument();
        day.doc.SetUserStore(&none);
        const std::string runners = dir.Path(std::string("KYB") + date + ".txt");
        if (!LoadDayFromRunnerFile(day.doc, runners)) return "cannot load " + runners;
        if (!writer.WriteDay(day.doc, std::string("KYB") + date + ".txt", nullptr))
            return writer.Error().english;
    }
    return {};
}

// An omitted payout stays an empty optional, which is not the same as a payout of 0. Every result
// belongs to the one race in the key: first day, venue 5, race 1.
RunnerResult Result(int horse, int finish, std::optional<int> win = {},
                    std::optional<int> place = {}) {
    RunnerResult r;
    r.key = {"2026-12-19", 5, 1, horse};
    r.finish = finish;
    r.winPayout = win;
    r.placePayout = place;
    return r;
}

// Gives the texts of the first row with that label in column 0. Without such a row the list is
// empty, so a comparison fails with a readable difference instead of reading a null item.
QStringList Row(QTreeWidget* table, const QString& label) {
    for (int i = 0; i < table->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = table->topLevelItem(i);
        if (item->text(0) != label) continue;
        QStringList texts;
        for (int c = 0; c < table->columnCount(); ++c) texts << item->text(c);
        return texts;
    }
    return {};
}

}  // namespace

class TestDlgScorecard : public QObject {
    Q_OBJECT

    TempDir dir_;
    // Built from dir_, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    std::string index_ = dir_.Path("season.sqlite");
    MemoryUserStore store_;

  private slots:
    // Qt Test runs this once before the other slots, and they are not run if it fails. They all
    // read the index and the store filled here.
    void initTestCase() {
        QCOMPARE(QString::fromStdString(WriteIndex(dir_, index_)), QString());
        // 東京 1R of the first day: horse 1 won, 2 second, 3 third, 4 scratched, the rest
        // placed behind; ◎ on 1 and on 5, ○ on 2.
        ResultsImport import{
            {"2026-12-19"}, {Result(1, 1, 330, 170), Result(2, 2, {}, 420), Result(3, 3, {}, 900)}};
        // Finish 0 goes with the status: this horse has a result but took no place.
        RunnerResult scratched = Result(4, 0);
        scratched.status = FinishStatus::Scratched;
        import.results.push_back(scratched);
        // The scratched horse takes no place, so horse 5 is fourth and horse 11 tenth. Horse 5 has
        // no payout and is the losing run that halves the figures of ◎: 330 / 2 = 165 and 170 / 2
        // = 85.
        for (int horse = 5; horse <= 11; ++horse)
            import.results.push_back(Result(horse, horse - 1));
        QVERIFY(store_.PutResults(import));
        for (auto [horse, mark] :
             {std::pair{1, Mark::Honmei}, {5, Mark::Honmei}, {2, Mark::Taikou}})
            store_.runners[{"2026-12-19", 5, 1, horse}] = {
                {"2026-12-19", 5, 1, horse}, "", mark, ""};
    }

    void countsByMarkAndAgainAtEachChange() {
        CDlgScorecard window(nullptr, store_);
        window.SetIndexPath(index_);
        window.Refresh();
        window.show();
        QVERIFY(window.Card());
        QTreeWidget* table = window.Table();
        // ◎: two runs, one win paying 330 and placing 170: 勝率 50%, 単回 165%, 複回 85%.
        QCOMPARE(Row(table, QStringLiteral("◎")),
                 QStringList({"◎", "2", "1", "0", "0", "50.0%", "50.0%", "50.0%", "165.0%", "85.0%",
                              "1", "30走未満 (少なくて当てになりません)"}));
        // Columns 1 to 4 hold the runs, then the firsts, seconds and thirds.
        QCOMPARE(Row(table, QStringLiteral("○")).mid(1, 4), QStringList({"1", "0", "1", "0"}));
        // 無印: 3 (third), 6 to 11 placed behind; 4 scratched is no run.
        QCOMPARE(Row(table, QStringLiteral("無印")).mid(1, 4), QStringList({"7", "0", "0", "1"}));
        // Two runs are under the limit of 30, so the row's text must have another colour than
        // plain black.
        QVERIFY(table->topLevelItem(0)->foreground(1).color() != QColor(Qt::black));
        QVERIFY2(window.StatusText().contains(QStringLiteral("成績のない日 1 日 (2026-12-20)")),
                 qPrintable(window.StatusText()));
        QVERIFY2(window.StatusText().contains(QStringLiteral("取消・除外 1 頭")),
                 qPrintable(window.StatusText()));

        // By IDM rank, and a surface the race is not run on: counted again at once.
        QComboBox* grouping = window.GroupingBox();
        // findText gives -1 for a text that is not in the list. The check for an index above 0
        // catches that, and also a box still on its first entry.
        grouping->setCurrentIndex(grouping->findText(QStringLiteral("順位: IDM(KYA)")));
        QVERIFY(grouping->currentIndex() > 0);
        QCOMPARE(table->topLevelItemCount(), 7);  // 1 … 5, 6-, なし
        QCOMPARE(table->topLevelItem(0)->text(0), QStringLiteral("1"));
        // The sum does not depend on the IDM values in the sample: however the horses are ranked,
        // each run falls into one row. Eleven results less the scratched one make 10.
        int runs = 0;
        for (int i = 0; i < table->topLevelItemCount(); ++i)
            runs += table->topLevelItem(i)->text(1).toInt();
        QCOMPARE(runs, 10);
        window.SurfaceBox()->setCurrentIndex(
            window.SurfaceBox()->findText(QStringLiteral("ダート")));
        runs = 0;
        for (int i = 0; i < table->topLevelItemCount(); ++i)
            runs += table->topLevelItem(i)->text(1).toInt();
        QCOMPARE(runs, 0);
        // A range after the day with results has none.
        window.SurfaceBox()->setCurrentIndex(0);
        // No Refresh follows: setting the date alone must make the window count again.
        window.FromEdit()->setDate(QDate(2026, 12, 20));
        QVERIFY2(window.StatusText().startsWith(QStringLiteral("期間内に成績のある日がありません")),
                 qPrintable(window.StatusText()));
    }

    void aMissingIndexIsSaid() {
        CDlgScorecard window(nullptr, store_);
        window.SetIndexPath(dir_.Path("none.sqlite"));
        window.Refresh();
        QVERIFY(!window.Card());
        QCOMPARE(window.StatusText(), QStringLiteral("開催日の索引がまだありません"));
    }

    void printsTheTableAndTheChartOnOnePage() {
        CDlgScorecard window(nullptr, store_);
        window.SetIndexPath(index_);
        window.Refresh();
        QVERIFY(window.Card());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("card.pdf"));
        {
            // The order and the inner block matter: the painter is destroyed before the writer,
            // and both are gone before the PDF is read back, when the file is complete.
            QPdfWriter pdf(path);
            pdf.setPageOrientation(QPageLayout::Landscape);
            QPainter painter(&pdf);
            // The page is laid out in units of 1/96 inch. At 1200 dpi the scale is 12.5, and the
            // page's width and height are divided by it to give the rectangle in those units.
            const double scale = pdf.logicalDpiX() / 96.0;
            painter.scale(scale, scale);
            PaintScorecardPage(painter, QRectF(0, 0, pdf.width() / scale, pdf.height() / scale),
                               *window.Card(), window.windowTitle(), window.ConditionsText());
        }
        const QString text = PdfText(path);
        if (const QString shots = qEnvironmentVariable("KEBARIO_SHOTS"); !shots.isEmpty())
            QFile::copy(path, shots + QStringLiteral("/scorecard.pdf"));
        for (const char* part : {"成績集計", "区分:印", "単勝回収率", "165.0%", "複勝率"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), part);
        QVERIFY(PdfText(path, 2).isEmpty());  // one page
    }
};

KEBARIO_QTEST_MAIN(TestDlgScorecard)
#include "test_dlg_scorecard.moc"

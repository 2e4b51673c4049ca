// The composite sort dialog as the main window keeps it: made at the first use of its command,
// hidden and shown again, its sort applied to the table's rows.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <array>
#include <memory>

#include "FrameFixture.h"
#include "QtTestSupport.h"
#include "SortDlgProbe.h"
#include "cli/HeadlessDay.h"
#include "data/UserStore.h"
#include "document/NuvraDoc.h"
#include "items/Columns.h"
#include "items/ItemTable.h"
#include "qt/FontSetup.h"
#include "qt/QtSettingsStore.h"
#include "qt/QtText.h"
#include "race/SortDlg.h"
#include "shell/MainFrame.h"
#include "table/DlgItemSelect.h"
#include "table/NuvraView.h"

namespace {

using SortItems = std::array<std::int16_t, 3>;

// The constructor opens the sample day, so each test that makes a Frame starts with its own window
// and the day already loaded.
struct Frame : FrameFixture {
    Frame() { OpenSampleDay(); }
    // Null means either that the action could not be triggered or that no CSortDlg hangs below the
    // window. findChild also finds hidden children, so the pointer alone does not tell that the
    // dialog is shown.
    CSortDlg* Open() {
        if (!TriggerAction(frame.get(), "actionCompositeSort")) return nullptr;
        return frame->findChild<CSortDlg*>();
    }
    std::vector<int> Column(int item) const { return SortKeyColumn(doc, item); }
    std::vector<int> Numbers() const { return Column(0); }
};

}  // namespace

// The command line's reading of --sort (its header clashes with the window's names).
BilingualText ParseSortKeys(std::string_view text, std::vector<SortLevel>& keys);

namespace {

QString LongName(int item) {
    return FromSjis(ItemLongName(item));
}

}  // namespace

class TestSortCommand : public QObject {
    Q_OBJECT
  private slots:
    void init() { ClearSettings(); }

    // Every kind of column (an item, a figure, a rank) as a level of the dialog, and as the
    // first heading click, gives the rows in the order of the command line's --sort.
    void figuresAndRanksSortAsTheCommandLine_data() {
        QTest::addColumn<QString>("keys");
        QTest::newRow("item") << QStringLiteral("5d");
        QTest::newRow("figure") << QStringLiteral("f:ｽﾋﾟｰﾄﾞd");
        QTest::newRow("figure ascending") << QStringLiteral("f:ｽﾋﾟｰﾄﾞa");
        QTest::newRow("rank of an item") << QStringLiteral("r:5a");
        QTest::newRow("rank of a figure") << QStringLiteral("r:f:ｽﾋﾟｰﾄﾞd");
        QTest::newRow("figure then item") << QStringLiteral("f:ｽﾋﾟｰﾄﾞd,5a");
        QTest::newRow("item, rank, figure") << QStringLiteral("2a,r:f:ｽﾋﾟｰﾄﾞa,f:ｽﾋﾟｰﾄﾞd");
    }
    void figuresAndRanksSortAsTheCommandLine() {
        QFETCH(QString, keys);
        Frame f;
        MemoryUserStore store;
        f.doc.SetUserStore(&store);
        // Ties and a horse without a value, so that the lower levels and the missing value
        // count.
        auto& speed = store.figures["ｽﾋﾟｰﾄﾞ"];
        speed.decimals = 1;
        for (int row = 0; row < int(f.doc.Rows().size()); ++row)
            if (row != 3) speed.values[f.doc.KeyOf(row)] = (row * 7) % 5 + 0.5;
        f.doc.ReloadFigures();
        const int figure = FigureColumn("ｽﾋﾟｰﾄﾞ");
        f.doc.SetColumnItems({0, 1, 2, 5, figure, RankColumnOf(figure), RankColumnOf(5)});
        const std::vector<RunnerEntry> start = RowsOf(f.doc);

        std::vector<SortLevel> levels;
        QVERIFY(ParseSortKeys(keys.toStdString(), levels).japanese.empty());
        f.doc.ApplySort(DescribeSort(levels));
        std::vector<int> expected;
        for (const RunnerEntry& e : f.doc.Rows()) expected.push_back(e.horseNumber);
        RowsOf(f.doc) = start;

        CSortDlg* d = f.Open();
        QVERIFY(d);
        for (std::size_t level = 0; level < levels.size(); ++level) {
            ChooseByKeys(List(d, int(level) + 1), LongName(levels[level].item));
            QTest::keyClick(List(d, int(level) + 1), Qt::Key_Tab);
            if (Tick(d, int(level) + 1)->isChecked() == levels[level].descending)
                QTest::mouseClick(Tick(d, int(level) + 1), Qt::LeftButton);
        }
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("startSortButton")),
                          Qt::LeftButton);
        std::vector<int> shown;
        for (const RunnerEntry& e : f.doc.Rows()) shown.push_back(e.horseNumber);
        QCOMPARE(shown, expected);

        // The first click on the heading of a one-level sort's column sorts high to low, after
        // the dialog's sort as after a click on another heading.
        if (levels.size() == 1 && levels[0].descending) {
            RowsOf(f.doc) = start;
            CNuvraView* view = f.View();
            const std::vector<int>& columns = f.doc.ColumnItems();
            const int j =
                int(std::find(columns.begin(), columns.end(), levels[0].item) - columns.begin());
            QVERIFY(view->SortsDescendingNext(levels[0].item));
            QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);  // another heading first
            QTest::keyClick(view, Qt::Key_Space);
            RowsOf(f.doc) = start;  // equal keys keep the order they had
            for (int i = 0; i < 20; ++i) QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier);
            for (int i = 0; i < j; ++i) QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
            QTest::keyClick(view, Qt::Key_Space);
            std::vector<int> clicked;
            for (const RunnerEntry& e : f.doc.Rows()) clicked.push_back(e.horseNumber);
            QCOMPARE(clicked, expected);
        }
        f.doc.SetUserStore(nullptr);
    }

    void oneLevelByKeysThenEnter() {
        Frame f;
        CSortDlg* d = f.Open();
        ChooseByKeys(List(d, 1), LongName(5));  // IDM(KYA), not ticked: high to low
        QTest::keyClick(List(d, 1), Qt::Key_Return);
        const std::vector<int> idm = f.Column(5);
        // Read from the last row up to the first, the keys must not fall; from top to bottom they
        // may drop or stay equal, so 70, 65, 65, 40 passes.
        QVERIFY(std::is_sorted(idm.rbegin(), idm.rend()));
        QCOMPARE(SortItemsOf(f.doc), (SortItems{5, -32768, -32768}));
        QVERIFY(d->isVisible());  // Enter sorts; it does not close
    }

    void hiddenByOkEscAndCloseAndShownAgainAsLeft() {
        Frame f;
        CSortDlg* d = f.Open();
        ChooseByKeys(List(d, 1), LongName(21));  // 蹄ｺｰﾄﾞ
        ChooseByKeys(List(d, 2), LongName(6));
        QTest::mouseClick(Tick(d, 2), Qt::LeftButton);
        const auto closers = std::array<std::function<void()>, 3>{
            [&] {
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("okButton")),
                                  Qt::LeftButton);
            },
            [&] { QTest::keyClick(d, Qt::Key_Escape); },
            [&] { d->close(); },
        };
        for (const auto& close : closers) {
            close();
            QVERIFY(d->isHidden());
            QCOMPARE(f.Open(), d);  // the same dialog
            QVERIFY(d->isVisible());
            QCOMPARE(List(d, 1)->currentText(), LongName(21));
            QCOMPARE(List(d, 2)->currentText(), LongName(6));
            // Nothing in this test clicks the first box: its tick came with the choice of item 21,
            // while level 2 got its tick from the mouse.
            QVERIFY(Tick(d, 1)->isChecked());
            QVERIFY(Tick(d, 2)->isChecked());
            QVERIFY(List(d, 3)->isEnabled());
        }
    }

    void keepsTheColumnsOfItsFirstOpening() {
        Frame f;
        CSortDlg* d = f.Open();
        const int offered = List(d, 1)->count();
        d->close();
        // The column dialog changes the shown columns to 0,1,2..16.
        QTimer::singleShot(0, [] {
            // Runs inside the modal dialog's own event loop, which is why the timer is armed
            // before the action that blocks until that dialog ends.
            auto* columns = qobject_cast<CDlgItemSelect*>(QApplication::activeModalWidget());
            if (!columns) return;
            QTest::mouseClick(columns->findChild<QPushButton*>(QStringLiteral("restoreButton")),
                              Qt::LeftButton);
            // Without this second click the modal loop would go on and the trigger below would not
            // return.
            QTest::mouseClick(columns->findChild<QPushButton*>(QStringLiteral("okButton")),
                              Qt::LeftButton);
        });
        QTRIGGER(f.frame.get(), "actionColumns");
        // Items 0 to 16 make 17 columns, which shows that the column dialog did its work before
        // the sort dialog is opened again.
        QCOMPARE(f.doc.ColumnItems().size(), 17u);
        QCOMPARE(f.Open(), d);
        QCOMPARE(List(d, 1)->count(), offered);
        QCOMPARE(List(d, 1)->findText(LongName(8)), -1);  // 人気指数 is shown now, not offered
        // Item 23 is no longer a shown column but must still be the last entry, at index offered -
        // 1 because indexes start at 0.
        QCOMPARE(List(d, 1)->findText(LongName(23)), offered - 1);
    }
};

KEBARIO_QTEST_MAIN(TestSortCommand)

#include "test_sort_command.moc"

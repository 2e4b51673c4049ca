// The composite sort dialog, opened from the main window on the sample day and driven by
// keys and clicks; what counts is the order of the table's rows and the recorded sortItems.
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
#include "document/NuvraDoc.h"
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

// Gives each test its own window and document with the sample day open, plus the readers that turn
// the table's present row order into plain vectors to compare.
struct Frame : FrameFixture {
    Frame() { OpenSampleDay(); }
    CSortDlg* Open() {
        if (!TriggerAction(frame.get(), "actionCompositeSort")) return nullptr;
        return frame->findChild<CSortDlg*>();
    }
    // Walks the rows in their present order and collects one sort key for each, so index r in two
    // columns read after the same sort means the same row.
    std::vector<int> Column(int item) const {
        std::vector<int> values;
        for (int row = 0; row < static_cast<int>(RowsOf(doc).size()); ++row)
            values.push_back(doc.ItemSortKey(row, item));
        return values;
    }
    // The column of item 0, used as a fingerprint of the row order: two equal results before and
    // after a click show that it moved no rows.
    std::vector<int> Numbers() const { return Column(0); }
};

// Finds the list by its object name, sortList1 to sortList3, so levels count from 1. A level
// without such a child gives null.
QComboBox* List(CSortDlg* d, int level) {
    return d->findChild<QComboBox*>(QStringLiteral("sortList%1").arg(level));
}
QCheckBox* Tick(CSortDlg* d, int level) {
    return d->findChild<QCheckBox*>(QStringLiteral("ascending%1").arg(level));
}
// Chooses an entry with the arrow keys, as a user without a mouse does.
void ChooseByKeys(QComboBox* list, const QString& text) {
    const int target = list->findText(text);
    // A text that is not in the list gives -1, and the loop below would then press Up for ever at
    // the top entry. The check leaves only this helper; the calling test goes on.
    QVERIFY2(target >= 0, qPrintable(text));
    list->setFocus();
    // Moves one entry per key press, from index 0 to 4 with four Downs. Each entry on the way is
    // current for a moment, so the dialog may react to those as well as to the target.
    while (list->currentIndex() != target)
        QTest::keyClick(list, list->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
}
QString LongName(int item) {
    return FromSjis(ItemLongName(item));
}

}  // namespace

class TestSortDlg : public QObject {
    Q_OBJECT
  private slots:
    void init() { ClearSettings(); }

    void offersTheShownColumnsAndOpensWithOneLevel() {
        Frame f;
        CSortDlg* d = f.Open();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        // Open returns while the dialog is still up, and the tests then work with it and the
        // document side by side; a dialog that blocked its caller would stop them here.
        QVERIFY(!d->isModal());
        QCOMPARE(d->windowTitle(), QStringLiteral("複合ｿｰﾄ"));
        QStringList expected = {QStringLiteral("なし")};
        const std::vector<int>& columns = f.doc.ColumnItems();
        // The first two shown columns are left out of the lists. With 17 columns shown, 15 names
        // would follow "なし", 16 entries in all.
        for (std::size_t i = 2; i < columns.size(); ++i) expected << LongName(columns[i]);
        for (int level = 1; level <= 3; ++level) {
            QStringList texts;
            for (int i = 0; i < List(d, level)->count(); ++i) texts << List(d, level)->itemText(i);
            QCOMPARE(texts, expected);
            QCOMPARE(List(d, level)->currentText(), QStringLiteral("なし"));
            // At the start only level 1 can be used; levels 2 and 3 wait until the level above
            // them has been given a choice.
            QCOMPARE(List(d, level)->isEnabled(), level == 1);
            QCOMPARE(Tick(d, level)->isEnabled(), level == 1);
            QVERIFY(!Tick(d, level)->isChecked());
        }
        // Choosing "なし" in the first list still opens the second level.
        List(d, 1)->setFocus();
        // Down and Up end on the entry the list started with, so it is the act of choosing, not
        // the value chosen, that opens level 2.
        QTest::keyClick(List(d, 1), Qt::Key_Down);
        QTest::keyClick(List(d, 1), Qt::Key_Up);
        QVERIFY(List(d, 2)->isEnabled());
        QVERIFY(Tick(d, 2)->isEnabled());
        QVERIFY(!List(d, 3)->isEnabled());
    }

    void oneLevelByKeysThenEnter() {
        Frame f;
        CSortDlg* d = f.Open();
        ChooseByKeys(List(d, 1), LongName(5));  // IDM(KYA), not ticked: high to low
        QTest::keyClick(List(d, 1), Qt::Key_Return);
        const std::vector<int> idm = f.Column(5);
        QVERIFY(std::is_sorted(idm.rbegin(), idm.rend()));
        // Level 2 still stands on "なし" here. It and the level below are recorded as -32768, unlike
        // the 32767 recorded when the first level is "なし".
        QCOMPARE(SortItemsOf(f.doc), (SortItems{5, -32768, -32768}));
        QVERIFY(d->isVisible());  // Enter sorts; it does not close
    }

    void codeEntriesTickTheirLevelAndThreeLevelsSort() {
        Frame f;
        CSortDlg* d = f.Open();
        ChooseByKeys(List(d, 1), LongName(17));  // 矢印ｺｰﾄﾞ ticks 昇順
        QVERIFY(Tick(d, 1)->isChecked());
        ChooseByKeys(List(d, 1), LongName(11));  // 上昇度 leaves the tick
        QVERIFY(Tick(d, 1)->isChecked());
        // The click is needed for a descending first level, because going from item 17 to item 11
        // did not take the tick away.
        QTest::mouseClick(Tick(d, 1), Qt::LeftButton);  // by hand: descending
        QVERIFY(!Tick(d, 1)->isChecked());
        ChooseByKeys(List(d, 2), LongName(5));
        QVERIFY(!Tick(d, 2)->isChecked());
        ChooseByKeys(List(d, 3), LongName(2));  // 基準単勝ｵｯｽﾞ(KYA)
        // Ticks level 3, the one ascending level of the three, so that both directions are tried
        // in a single sort.
        QTest::mouseClick(Tick(d, 3), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("startSortButton")),
                          Qt::LeftButton);
        // Only the items are recorded in sortItems: the directions, two descending and one
        // ascending, leave no trace in these numbers.
        QCOMPARE(SortItemsOf(f.doc), (SortItems{11, 5, 2}));
        const std::vector<int> rise = f.Column(11), idm = f.Column(5), odds = f.Column(2);
        // Compares each row with the one above it, hence the start at 1. A lower level is looked
        // at only where all the levels above it tie: with rise 3, 3 and idm 60, 60, odds 25 must
        // stand above 31.
        for (std::size_t r = 1; r < rise.size(); ++r) {
            QVERIFY(rise[r - 1] >= rise[r]);
            if (rise[r - 1] != rise[r]) continue;
            QVERIFY(idm[r - 1] >= idm[r]);
            if (idm[r - 1] == idm[r]) QVERIFY(odds[r - 1] <= odds[r]);
        }
    }

    void firstLevelNoneChangesNothing() {
        Frame f;
        CSortDlg* d = f.Open();
        ChooseByKeys(List(d, 1), LongName(5));
        ChooseByKeys(List(d, 2), LongName(2));
        ChooseByKeys(List(d, 3), LongName(3));
        // The first level goes back to "なし" last, since levels 2 and 3 could be filled only after
        // the levels above them had opened.
        ChooseByKeys(List(d, 1), QStringLiteral("なし"));
        // Taken after all the choices, so the comparison below sees only what the sort button
        // does.
        const std::vector<int> before = f.Numbers();
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("startSortButton")),
                          Qt::LeftButton);
        QCOMPARE(f.Numbers(), before);
        // Levels 2 and 3 still show items 2 and 3, yet they count for nothing once the first level
        // is "なし".
        QCOMPARE(SortItemsOf(f.doc), (SortItems{32767, 32767, 32767}));
    }

    void typedTextsThatMatchNothing() {
        Frame f;
        CSortDlg* d = f.Open();
        ChooseByKeys(List(d, 1), LongName(5));
        ChooseByKeys(List(d, 2), LongName(2));
        // An unknown third text stops levels 2 and 3; Enter in the field sorts.
        QLineEdit* third = List(d, 3)->lineEdit();
        third->setFocus();
        // With the old text selected, the typed letters replace it instead of being added to it.
        third->selectAll();
        QTest::keyClicks(third, QStringLiteral("zz"));
        QTest::keyClick(third, Qt::Key_Return);
        // By default an editable QComboBox appends a typed text to its entries on Return. The
        // untouched first list gives the count to expect.
        QCOMPARE(List(d, 3)->count(), List(d, 1)->count());  // nothing typed joins the list
        // Level 2 holds a valid item 2, but the unmatched text in level 3 drops it too; only the
        // first level sorts.
        QCOMPARE(SortItemsOf(f.doc), (SortItems{5, 32767, 32767}));
        // An unknown first text counts as "なし".
        List(d, 1)->lineEdit()->setText(QStringLiteral("IDM"));
        // setText changes the field without choosing an entry, and "IDM" is only the beginning of
        // an entry's name, which is not enough for a match.
        QTest::keyClick(List(d, 1)->lineEdit(), Qt::Key_Return);
        QCOMPARE(SortItemsOf(f.doc), (SortItems{32767, 32767, 32767}));
    }

    void hiddenByOkEscAndCloseAndShownAgainAsLeft() {
        Frame f;
        CSortDlg* d = f.Open();
        ChooseByKeys(List(d, 1), LongName(21));  // 蹄ｺｰﾄﾞ
        ChooseByKeys(List(d, 2), LongName(6));
        QTest::mouseClick(Tick(d, 2), Qt::LeftButton);
        // std::function lets three lambdas of different types share one array. They refer to d,
        // which stays the same object through all three turns.
        const auto closers = std::array<std::function<void()>, 3>{
            [&] {
                QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("okButton")),
                                  Qt::LeftButton);
            },
            [&] { QTest::keyClick(d, Qt::Key_Escape); },
            [&] { d->close(); },
        };
        // Each turn ends with the dialog shown again, so the next way of closing starts from an
        // open dialog with the same choices.
        for (const auto& close : closers) {
            close();
            QVERIFY(d->isHidden());
            QCOMPARE(f.Open(), d);  // the same dialog
            QVERIFY(d->isVisible());
            QCOMPARE(List(d, 1)->currentText(), LongName(21));
            QCOMPARE(List(d, 2)->currentText(), LongName(6));
            QVERIFY(Tick(d, 1)->isChecked());
            QVERIFY(Tick(d, 2)->isChecked());
            // Level 3 was opened by the choice in level 2; hiding and showing must not close it
            // again.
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
            auto* columns = qobject_cast<CDlgItemSelect*>(QApplication::activeModalWidget());
            // Without the expected dialog the clicks are skipped, and the column count below is
            // left to report it.
            if (!columns) return;
            QTest::mouseClick(columns->findChild<QPushButton*>(QStringLiteral("restoreButton")),
                              Qt::LeftButton);
            QTest::mouseClick(columns->findChild<QPushButton*>(QStringLiteral("okButton")),
                              Qt::LeftButton);
        });
        QTRIGGER(f.frame.get(), "actionColumns");
        QCOMPARE(f.doc.ColumnItems().size(), 17u);
        QCOMPARE(f.Open(), d);
        QCOMPARE(List(d, 1)->count(), offered);
        QCOMPARE(List(d, 1)->findText(LongName(8)), -1);  // 人気指数 is shown now, not offered
        QCOMPARE(List(d, 1)->findText(LongName(23)), offered - 1);
    }
};

// The settings folder is made before the application and, as locals end in reverse order, outlives
// it and the test object. qExec returns the number of failed tests, so the process ends with 0
// only when all pass.
int main(int argc, char** argv) {
    TestSettingsFolder settings;
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    TestSortDlg test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sort_dlg.moc"

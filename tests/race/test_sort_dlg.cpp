// The composite sort dialog over the sample day, driven by keys and clicks; what counts is the
// order of the document's rows and the recorded sortItems.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <array>
#include <memory>

#include "CoreTestSupport.h"
#include "QtTestSupport.h"
#include "SortDlgProbe.h"
#include "document/NuvraDoc.h"
#include "items/ItemTable.h"
#include "qt/QtText.h"
#include "race/RaceChoice.h"
#include "race/SortDlg.h"
#include "settings/DataFileNames.h"

namespace {

using SortItems = std::array<std::int16_t, 3>;

// The sample day at its first race, as opening it shows it, and the dialog over the shown
// columns, its sort requests applied to the document as the main window applies them.
struct Sorting : DocFixture {
    std::unique_ptr<CSortDlg> dialog;

    Sorting() {
        doc.OnNewDocument();
        LoadDayFromRunnerFile(doc, KEBARIO_SAMPLES_DIR "/KYB261219.txt");
        doc.ChooseVenue(VenueListOrder(doc.Day().venueNames).front());
        dialog = std::make_unique<CSortDlg>(doc.ColumnItems());
        QObject::connect(dialog.get(), &CSortDlg::sortRequested,
                         [this](const SortDescription& sort) { doc.ApplySort(sort); });
        dialog->show();
        dialog->activateWindow();
    }
    std::vector<int> Column(int item) const { return SortKeyColumn(doc, item); }
    std::vector<int> Numbers() const { return Column(0); }
};

QString LongName(int item) {
    return FromSjis(ItemLongName(item));
}

}  // namespace

class TestSortDlg : public QObject {
    Q_OBJECT
  private slots:
    void offersTheShownColumnsAndOpensWithOneLevel() {
        Sorting f;
        CSortDlg* d = f.dialog.get();
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QVERIFY(!d->isModal());
        QCOMPARE(d->windowTitle(), QStringLiteral("複合ｿｰﾄ"));
        QStringList expected = {QStringLiteral("なし")};
        const std::vector<int>& columns = f.doc.ColumnItems();
        for (std::size_t i = 2; i < columns.size(); ++i) expected << LongName(columns[i]);
        for (int level = 1; level <= 3; ++level) {
            QStringList texts;
            for (int i = 0; i < List(d, level)->count(); ++i) texts << List(d, level)->itemText(i);
            QCOMPARE(texts, expected);
            QCOMPARE(List(d, level)->currentText(), QStringLiteral("なし"));
            QCOMPARE(List(d, level)->isEnabled(), level == 1);
            QCOMPARE(Tick(d, level)->isEnabled(), level == 1);
            QVERIFY(!Tick(d, level)->isChecked());
        }
        // Choosing "なし" in the first list still opens the second level.
        List(d, 1)->setFocus();
        QTest::keyClick(List(d, 1), Qt::Key_Down);
        QTest::keyClick(List(d, 1), Qt::Key_Up);
        QVERIFY(List(d, 2)->isEnabled());
        QVERIFY(Tick(d, 2)->isEnabled());
        QVERIFY(!List(d, 3)->isEnabled());
    }

    // The fields are narrow; the opened lists show whole names, many at a time, while the
    // fields keep their place and size.
    void openedListsShowWholeNamesAndManyEntries() {
        Sorting f;
        CSortDlg* d = f.dialog.get();
        for (int level = 1; level <= 3; ++level) {
            QComboBox* list = List(d, level);
            list->setEnabled(true);
            const QRect field = list->geometry();
            const QFontMetrics metrics(list->view()->font());
            int widest = 0;
            for (int i = 0; i < list->count(); ++i)
                widest = std::max(widest, metrics.horizontalAdvance(list->itemText(i)));
            QVERIFY(widest > list->lineEdit()->width());  // else this case proves nothing
            QVERIFY(list->count() > 15);
            list->showPopup();
            QWidget* popup = list->view()->window();
            QTRY_VERIFY(popup->isVisible());
            QVERIFY2(
                list->view()->viewport()->width() >= widest,
                qPrintable(
                    QStringLiteral("%1 < %2").arg(list->view()->viewport()->width()).arg(widest)));
            const int rowHeight = list->view()->sizeHintForRow(0);
            QVERIFY(list->view()->viewport()->height() >= 15 * rowHeight);
            list->hidePopup();
            QCOMPARE(list->geometry(), field);
        }
    }

    void codeEntriesTickTheirLevelAndThreeLevelsSort() {
        Sorting f;
        CSortDlg* d = f.dialog.get();
        ChooseByKeys(List(d, 1), LongName(17));  // 矢印ｺｰﾄﾞ ticks 昇順
        QVERIFY(Tick(d, 1)->isChecked());
        ChooseByKeys(List(d, 1), LongName(11));  // 上昇度 leaves the tick
        QVERIFY(Tick(d, 1)->isChecked());
        QTest::mouseClick(Tick(d, 1), Qt::LeftButton);  // by hand: descending
        QVERIFY(!Tick(d, 1)->isChecked());
        ChooseByKeys(List(d, 2), LongName(5));
        QVERIFY(!Tick(d, 2)->isChecked());
        ChooseByKeys(List(d, 3), LongName(2));  // 基準単勝ｵｯｽﾞ(KYA)
        QTest::mouseClick(Tick(d, 3), Qt::LeftButton);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("startSortButton")),
                          Qt::LeftButton);
        QCOMPARE(SortItemsOf(f.doc), (SortItems{11, 5, 2}));
        const std::vector<int> rise = f.Column(11), idm = f.Column(5), odds = f.Column(2);
        for (std::size_t r = 1; r < rise.size(); ++r) {
            QVERIFY(rise[r - 1] >= rise[r]);
            if (rise[r - 1] != rise[r]) continue;
            QVERIFY(idm[r - 1] >= idm[r]);
            if (idm[r - 1] == idm[r]) QVERIFY(odds[r - 1] <= odds[r]);
        }
    }

    // A chosen name longer than the field shows from its first character: the field's text is
    // the entry's whole name and its start is the part in view.
    void aChosenNameShowsFromItsStart() {
        Sorting f;
        CSortDlg* d = f.dialog.get();
        QComboBox* list = List(d, 1);
        for (int i = list->count() - 1; i >= 0; --i) {
            ChooseByKeys(list, list->itemText(i));
            QLineEdit* field = list->lineEdit();
            QCOMPARE(field->text(), list->itemText(i));
            QCOMPARE(field->cursorPosition(), 0);
            QVERIFY2(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() <
                         field->fontMetrics().horizontalAdvance(field->text().left(1)),
                     qPrintable(field->text()));
        }
        // Also a choice in the opened list.
        list->setCurrentIndex(0);
        list->showPopup();
        QTRY_VERIFY(list->view()->window()->isVisible());
        const QModelIndex odds = list->model()->index(list->findText(LongName(2)), 0);
        list->view()->setCurrentIndex(odds);
        QTest::keyClick(list->view(), Qt::Key_Return);
        QTRY_VERIFY(!list->view()->window()->isVisible());
        QCOMPARE(list->lineEdit()->text(), LongName(2));
        QCOMPARE(list->lineEdit()->cursorPosition(), 0);
    }

    void firstLevelNoneChangesNothing() {
        Sorting f;
        CSortDlg* d = f.dialog.get();
        ChooseByKeys(List(d, 1), LongName(5));
        ChooseByKeys(List(d, 2), LongName(2));
        ChooseByKeys(List(d, 3), LongName(3));
        ChooseByKeys(List(d, 1), QStringLiteral("なし"));
        const std::vector<int> before = f.Numbers();
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("startSortButton")),
                          Qt::LeftButton);
        QCOMPARE(f.Numbers(), before);
        QCOMPARE(SortItemsOf(f.doc), (SortItems{32767, 32767, 32767}));
    }

    void typedTextsThatMatchNothing() {
        Sorting f;
        CSortDlg* d = f.dialog.get();
        ChooseByKeys(List(d, 1), LongName(5));
        ChooseByKeys(List(d, 2), LongName(2));
        // An unknown third text stops levels 2 and 3; Enter in the field sorts.
        QLineEdit* third = List(d, 3)->lineEdit();
        third->setFocus();
        third->selectAll();
        QTest::keyClicks(third, QStringLiteral("zz"));
        QTest::keyClick(third, Qt::Key_Return);
        QCOMPARE(List(d, 3)->count(), List(d, 1)->count());  // nothing typed joins the list
        QCOMPARE(SortItemsOf(f.doc), (SortItems{5, 32767, 32767}));
        // An unknown first text counts as "なし".
        List(d, 1)->lineEdit()->setText(QStringLiteral("IDM"));
        QTest::keyClick(List(d, 1)->lineEdit(), Qt::Key_Return);
        QCOMPARE(SortItemsOf(f.doc), (SortItems{32767, 32767, 32767}));
    }
};

KEBARIO_QTEST_MAIN(TestSortDlg)
#include "test_sort_dlg.moc"

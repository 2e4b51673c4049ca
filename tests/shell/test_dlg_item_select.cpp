// The column dialog, opened from the main window on the sample day and driven by clicks and
// keys; what counts is what the table shows afterwards and what the settings store keeps.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "FrameFixture.h"
#include "QtTestSupport.h"
#include "document/NuvraDoc.h"
#include "items/ItemTable.h"
#include "qt/FontSetup.h"
#include "qt/QtSettingsStore.h"
#include "qt/QtText.h"
#include "shell/MainFrame.h"
#include "table/DlgItemSelect.h"
#include "table/NuvraView.h"

namespace {

// Columns of the table when no setting is stored, in table order. Items 0 and 1 do not appear in
// the dialog's shown list, which leaves 17 - 2 = 15 entries there, the most it takes. Item 6 is in
// the set twice, so code that treated the items as unique would lose a column.
const std::vector<int> kDefaultSet = {0, 1, 2, 3, 4, 5, 6, 11, 14, 17, 6, 7, 19, 21, 18, 10, 23};

struct Frame : FrameFixture {
    Frame() { OpenSampleDay(); }
    std::vector<int> Columns() const { return doc.ColumnItems(); }

    // Opens the dialog through the command and runs `act` on it while it is modal; whatever
    // `act` leaves open is cancelled, so a failed check cannot leave the test waiting.
    void WithDialog(const std::function<void(CDlgItemSelect&)>& act) {
        // The zero timer is queued before the command runs, because the command does not return
        // until the dialog closes; the timer then fires inside the dialog's own event loop. The
        // flag stays false when no such dialog came up, and the last check reports that. A failed
        // check inside act returns from act alone, so the checks after this call still run.
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CDlgItemSelect*>(QApplication::activeModalWidget());
            if (!dialog) return;
            ran = true;
            act(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        QTRIGGER(frame.get(), "actionColumns");
        QVERIFY(ran);
    }
};

QListWidget* List(CDlgItemSelect& d, const char* name) {
    return d.findChild<QListWidget*>(QString::fromLatin1(name));
}
QPushButton* Button(CDlgItemSelect& d, const char* name) {
    return d.findChild<QPushButton*>(QString::fromLatin1(name));
}
QStringList Texts(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}
QString LongName(int item) {
    return FromSjis(ItemLongName(item));
}
void ClickRow(QListWidget* list, int row, bool twice = false) {
    QListWidgetItem* item = list->item(row);
    // The row is scrolled into view before its rectangle is taken, or the point could lie outside
    // the viewport, which is the widget that gets the mouse events. With twice set, a double-click
    // follows the single one at the same point.
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}
void Click(CDlgItemSelect& d, const char* name) {
    QPushButton* b = Button(d, name);
    // A disabled button ignores a click without any sign, so its state is checked first and the
    // failure names the button.
    QVERIFY2(b->isEnabled(), name);
    QTest::mouseClick(b, Qt::LeftButton);
}
// The six buttons' enabled states as in the core tests: OK, 選択>>, 解除<<, 全て解除, ↑, ↓.
QString Buttons(CDlgItemSelect& d) {
    // A button gives its letter when enabled and a dash when not, in a fixed order: "--RA-D" means
    // that remove, remove all and down can be pressed.
    QString out;
    const std::pair<const char*, char> buttons[] = {{"okButton", 'O'},     {"addButton", 'S'},
                                                    {"removeButton", 'R'}, {"removeAllButton", 'A'},
                                                    {"upButton", 'U'},     {"downButton", 'D'}};
    for (auto [name, letter] : buttons) out += Button(d, name)->isEnabled() ? letter : '-';
    return out;
}

}  // namespace

class TestDlgItemSelect : public QObject {
    Q_OBJECT
  private slots:
    // QtTest runs this before each test function, so columns stored by one test do not reach the
    // next one's frame.
    void init() { ClearSettings(); }

    void opensOnTheShownColumnsAndCancelChangesNothing() {
        Frame f;
        f.WithDialog([&](CDlgItemSelect& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("表示項目の選択"));
            QVERIFY(d.isModal());
            QStringList shown;
            for (std::size_t i = 2; i < kDefaultSet.size(); ++i) shown << LongName(kDefaultSet[i]);
            QCOMPARE(Texts(List(d, "shownList")), shown);
            QCOMPARE(Texts(List(d, "shownList")).count(QStringLiteral("騎手指数(KYA)")), 2);
            // Items that are shown stay in this list too: its first row is item 2, which also
            // heads the shown list.
            QCOMPARE(List(d, "availableList")->count(), 54);
            QCOMPARE(List(d, "availableList")->item(0)->text(), LongName(2));
            // The lists taking the focus pick nothing.
            QApplication::setActiveWindow(&d);
            List(d, "availableList")->setFocus();
            QTest::keyClick(&d, Qt::Key_Tab, Qt::ShiftModifier);
            List(d, "shownList")->setFocus();
            QCOMPARE(List(d, "shownList")->selectedItems().size(), 0);
            // Fifteen entries are shown, yet OK is off because nothing has changed; remove, up and
            // down wait for a selection.
            QCOMPARE(Buttons(d), QStringLiteral("---A--"));
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("helpText"))->text(),
                     QStringLiteral("★ワンポイント★\n表示できる項目数は最大１５項目です。"));
            // A change, then Esc: nothing of it reaches the table or the store.
            Click(d, "removeAllButton");
            QTest::keyClick(&d, Qt::Key_Escape);
            QVERIFY(!d.isVisible());
        });
        QCOMPARE(f.Columns(), kDefaultSet);
        // The fallback text comes back when the key holds no value, so cancelling wrote nothing at
        // all.
        QCOMPARE(QString::fromStdString(f.store.GetText("Top", "Key", "absent")),
                 QStringLiteral("absent"));
    }

    void chosenColumnsReachTheTableAndSurviveARestart() {
        Frame f;
        f.WithDialog([&](CDlgItemSelect& d) {
            QListWidget* available = List(d, "availableList");
            Click(d, "removeAllButton");
            QCOMPARE(Buttons(d), QStringLiteral("------"));
            // At the top of this list the row is the item number less two: row 3 is item 5, and
            // row 0 below is item 2.
            ClickRow(available, 3);  // IDM(KYA)
            QCOMPARE(d.findChild<QLabel*>(QStringLiteral("helpText"))->text(),
                     FromSjis(ItemHelpText(5)));
            QCOMPARE(Buttons(d), QStringLiteral("-S----"));
            Click(d, "addButton");
            ClickRow(available, 0, true);  // 基準単勝ｵｯｽﾞ(KYA), double-clicked
            QCOMPARE(Texts(List(d, "shownList")), QStringList({LongName(5), LongName(2)}));
            QCOMPARE(Buttons(d), QStringLiteral("O--A--"));
            // Enter presses the default button, OK.
            QTest::keyClick(List(d, "shownList"), Qt::Key_Return);
            QVERIFY(!d.isVisible());
        });
        // Items 0 and 1 stay in front although the dialog does not list them. The chosen ones
        // follow in the order they were added, 5 before 2, and the same order goes to the headings
        // and, joined by commas, to the store.
        QCOMPARE(f.Columns(), (std::vector<int>{0, 1, 5, 2}));
        QCOMPARE(f.frame->View()->DisplayList(),
                 (std::vector<std::string>{ItemHeading(0), ItemHeading(1), ItemHeading(5),
                                           ItemHeading(2)}));
        QCOMPARE(QString::fromStdString(f.store.GetText("Top", "Key", "")),
                 QStringLiteral("0,1,5,2"));
        f.Restart();
        QCOMPARE(f.Columns(), (std::vector<int>{0, 1, 5, 2}));
    }

    void arrowKeysSelectAndTheMoveButtonsReorder() {
        Frame f;
        f.WithDialog([&](CDlgItemSelect& d) {
            QListWidget* shown = List(d, "shownList");
            shown->setFocus();
            ClickRow(shown, 0);
            // On the first row up is off, on a middle row both moves work, and on the last row
            // down is off. OK comes on once a move has changed the list.
            QCOMPARE(Buttons(d), QStringLiteral("--RA-D"));
            QTest::keyClick(shown, Qt::Key_Down);
            QCOMPARE(shown->currentRow(), 1);
            QCOMPARE(Buttons(d), QStringLiteral("--RAUD"));
            Click(d, "upButton");  // 基準複勝ｵｯｽﾞ(KYA) moves to the top
            QCOMPARE(shown->currentRow(), 0);
            QCOMPARE(shown->item(0)->text(), LongName(3));
            QTest::keyClick(shown, Qt::Key_End);
            QCOMPARE(Buttons(d), QStringLiteral("O-RAU-"));
            // The last row is item 23. Of the 17 columns 16 are left, with items 2 and 3 swapped
            // by the move above.
            Click(d, "removeButton");  // クラスｺｰﾄﾞ goes
            QCOMPARE(shown->count(), 14);
            Click(d, "okButton");
        });
        QCOMPARE(f.Columns(),
                 (std::vector<int>{0, 1, 3, 2, 4, 5, 6, 11, 14, 17, 6, 7, 19, 21, 18, 10}));
    }

    void fifteenShownThenTheStandardSet() {
        Frame f;
        f.WithDialog([&](CDlgItemSelect& d) {
            QListWidget* available = List(d, "availableList");
            ClickRow(available, 40);  // 基準複勝ｵｯｽﾞ(JO) is not shown, but 15 are
            QVERIFY(!Button(d, "addButton")->isEnabled());
            ClickRow(available, 40, true);
            QCOMPARE(List(d, "shownList")->count(), 15);
            // Row 9 is item 11, which is kDefaultSet[7]; less the two items that are not listed,
            // that is shown row 5.
            ClickRow(available, 9);  // 上昇度 is shown: it is highlighted there
            QCOMPARE(List(d, "shownList")->currentRow(), 5);
            // A shown entry removed by a double-click, then the standard set.
            ClickRow(List(d, "shownList"), 2, true);
            QCOMPARE(List(d, "shownList")->count(), 14);
            // The standard set is items 2 to 16 in order, again 15 entries, and is not the same as
            // kDefaultSet. With 0 and 1 in front the table gets 17 columns.
            Click(d, "restoreButton");
            QStringList standard;
            for (int item = 2; item <= 16; ++item) standard << LongName(item);
            QCOMPARE(Texts(List(d, "shownList")), standard);
            Click(d, "okButton");
        });
        QCOMPARE(QString::fromStdString(f.store.GetText("Top", "Key", "")),
                 QStringLiteral("0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16"));
        QCOMPARE(f.frame->View()->DisplayList().size(), 17u);
    }

    void anEmptyListDoesNotConfirm() {
        Frame f;
        f.WithDialog([&](CDlgItemSelect& d) {
            QListWidget* shown = List(d, "shownList");
            ClickRow(shown, 0);
            Click(d, "removeAllButton");
            QVERIFY(!Button(d, "okButton")->isEnabled());
            // Emptied one by one, OK is enabled, yet pressing it keeps the dialog open.
            ClickRow(List(d, "availableList"), 10, true);
            // Takes out the entry just added. Remove all turns OK off, whereas emptying the list
            // this way leaves it on, so the press itself has to be refused. The dialog is still
            // open when the lambda ends and WithDialog cancels it, hence the default columns
            // below.
            ClickRow(shown, 0, true);
            QCOMPARE(shown->count(), 0);
            Click(d, "okButton");
            QVERIFY(d.isVisible());
        });
        QCOMPARE(f.Columns(), kDefaultSet);
    }
};

int main(int argc, char** argv) {
    // Made before the application object and therefore destroyed after it, so the settings folder
    // is there for the whole run.
    TestSettingsFolder settings;
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    TestDlgItemSelect test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_dlg_item_select.moc"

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

QString LongName(int item) {
    return FromSjis(ItemLongName(item));
}

}  // namespace

class TestSortCommand : public QObject {
    Q_OBJECT
  private slots:
    void init() { ClearSettings(); }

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

// The column command: the dialog opened from the main window on the sample day; what counts is
// what the table shows afterwards and what the settings store keeps.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "FrameFixture.h"
#include "ItemSelectProbe.h"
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

const std::vector<int> kDefaultSet = {0, 1, 2, 3, 4, 5, 6, 11, 14, 17, 6, 7, 19, 21, 18, 10, 23};

struct Frame : FrameFixture {
    Frame() { OpenSampleDay(); }
    std::vector<int> Columns() const { return doc.ColumnItems(); }

    // Opens the dialog through the command and runs `act` on it while it is modal; whatever
    // `act` leaves open is cancelled, so a failed check cannot leave the test waiting.
    void WithDialog(const std::function<void(CDlgItemSelect&)>& act) {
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

}  // namespace

class TestColumnsCommand : public QObject {
    Q_OBJECT
  private slots:
    void init() { ClearSettings(); }

    void opensOnTheShownColumnsAndCancelChangesNothing() {
        Frame f;
        f.WithDialog([&](CDlgItemSelect& d) {
            QStringList shown;
            for (std::size_t i = 2; i < kDefaultSet.size(); ++i) shown << LongName(kDefaultSet[i]);
            QCOMPARE(Texts(List(d, "shownList")), shown);
            // A change, then Esc: nothing of it reaches the table or the store.
            Click(d, "removeAllButton");
            QTest::keyClick(&d, Qt::Key_Escape);
            QVERIFY(!d.isVisible());
        });
        QCOMPARE(f.Columns(), kDefaultSet);
        QCOMPARE(QString::fromStdString(f.store.GetText("Top", "Key", "absent")),
                 QStringLiteral("absent"));
    }

    void chosenColumnsReachTheTableAndSurviveARestart() {
        Frame f;
        f.WithDialog([&](CDlgItemSelect& d) {
            QListWidget* available = List(d, "availableList");
            Click(d, "removeAllButton");
            QCOMPARE(Buttons(d), QStringLiteral("------"));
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
        QCOMPARE(f.Columns(), (std::vector<int>{0, 1, 5, 2}));
        QCOMPARE(f.View()->DisplayList(),
                 (std::vector<std::string>{ItemHeading(0), ItemHeading(1), ItemHeading(5),
                                           ItemHeading(2)}));
        QCOMPARE(QString::fromStdString(f.store.GetText("Top", "Key", "")),
                 QStringLiteral("0,1,5,2"));
        f.Restart();
        QCOMPARE(f.Columns(), (std::vector<int>{0, 1, 5, 2}));
    }

    // A set named and saved in the dialog is in the settings file at once: the command line
    // of another process finds it while the window stays open.
    void aNamedSetIsThereForTheCommandLineAtOnce() {
        Frame f;
        f.WithDialog([&](CDlgItemSelect& d) {
            Click(d, "removeAllButton");
            ClickRow(List(d, "availableList"), 3);  // IDM(KYA)
            Click(d, "addButton");
            d.findChild<QComboBox*>(QStringLiteral("setNameBox"))
                ->setEditText(QStringLiteral("芝の中距離"));
            QTest::keyClick(List(d, "shownList"), Qt::Key_Return);  // OK
        });
        QProcess table;
        table.start(QStringLiteral(KEBARIO_EXE),
                    {QStringLiteral("--table"), QStringLiteral("05"), QStringLiteral("01R"),
                     QStringLiteral("--column-set"), QStringLiteral("芝の中距離"),
                     QStringLiteral(KEBARIO_SAMPLES_DIR "/KYB261219.txt")});
        QVERIFY(table.waitForFinished(20000));
        const QString err = QString::fromUtf8(table.readAllStandardError());
        QVERIFY2(table.exitCode() == 0, qPrintable(err));
        const QString out = QString::fromUtf8(table.readAllStandardOutput());
        QCOMPARE(out.section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("枠番,馬番/枠,馬名,IDM(KYA)"));
    }
};

KEBARIO_QTEST_MAIN(TestColumnsCommand)

#include "test_columns_command.moc"

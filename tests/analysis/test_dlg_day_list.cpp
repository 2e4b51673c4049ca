// The day list window names each day's runner file on its row, in Japanese where a folder's
// name is Shift-JIS.
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>

#include "CoreTestSupport.h"
#include "QtTestSupport.h"
#include "analysis/DlgDayList.h"
#include "season/ArchiveDays.h"
#include "season/DayList.h"

class TestDlgDayList : public QObject {
    Q_OBJECT
  private slots:
    void rowsNameTheirFileInJapanese() {
        TempDir dir;
        namespace fs = std::filesystem;
        // The folder's name is given as raw bytes, not as UTF-8, so the tool tip can show it as 競馬
        // only if the path is converted on its way to the row.
        const std::string keiba = dir.Path("\x8B\xA3\x94\x6E");
        fs::create_directories(keiba);
        fs::create_symlink(std::string(KEBARIO_SAMPLES_DIR) + "/KYB261219.txt",
                           keiba + "/KYB261219.txt");
        // Both links lead to the same sample file, and the second one's name carries the next day.
        // One sample thus yields the two rows expected below, the later day first.
        fs::create_symlink(std::string(KEBARIO_SAMPLES_DIR) + "/KYB261219.txt",
                           dir.Path("KYB261220.txt"));
        CDlgDayList dialog;
        dialog.SetRows(DayListRows(ScanArchive({dir.Root()})), "");
        QTreeWidget* list = dialog.List();
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->toolTip(0),
                 QString::fromStdString(dir.Root()) + QStringLiteral("/KYB261220.txt"));
        // The tool tip has to be the same on each column, so the whole row answers to the pointer.
        for (int column = 0; column < list->columnCount(); ++column)
            QCOMPARE(list->topLevelItem(1)->toolTip(column),
                     QString::fromStdString(dir.Root()) + QStringLiteral("/競馬/KYB261219.txt"));
    }
};

KEBARIO_QTEST_MAIN(TestDlgDayList)
#include "test_dlg_day_list.moc"

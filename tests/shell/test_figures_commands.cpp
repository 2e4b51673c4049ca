// The fan's figures in the main window: reading a CSV through the file menu (the report, a
// file that matches nothing), the figures as columns, named column sets on the race-info band,
// and taking a figure out from its list.
#include <QComboBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "FrameFixture.h"
#include "data/Sjis.h"
#include "data/UserStore.h"
#include "items/ColumnCatalog.h"
#include "items/Columns.h"
#include "qt/FileDialogs.h"
#include "qt/QtText.h"
#include "shell/CommandIds.h"
#include "shell/DlgFigureList.h"
#include "shell/RaceInfoBar.h"
#include "table/CellFormat.h"
#include "table/TableCsv.h"

namespace {

struct OpenAnswer : FileDialogs {
    QString path;
    std::string native;   // where the path's name is not UTF-8
    std::string initial;  // where the dialog was to open
    std::optional<OpenChoice> ChooseOpenFile(QWidget*, const QString&, const QString&,
                                             const std::string& initialFile) override {
        initial = initialFile;
        if (path.isEmpty()) return {};
        return OpenChoice{path, native};
    }
};

struct FiguresFixture : FrameFixture {
    MemoryUserStore figures;
    OpenAnswer answer;
    QTemporaryDir dir;
    FiguresFixture() {
        OpenSampleDay(false);
        doc.SetUserStore(&figures);
        frame->SetFileDialogs(&answer);
    }
    ~FiguresFixture() {
        frame->SetFileDialogs(nullptr);
        // Qt's removal leaves names that are not UTF-8.
        std::error_code error;
        std::filesystem::remove_all(dir.path().toStdString(), error);
    }
    void Import(const QByteArray& csv) {
        answer.path = dir.filePath(QStringLiteral("figures.csv"));
        answer.native.clear();
        QFile file(answer.path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(csv);
        file.close();
        Trigger();
    }
    // The file in a folder of these bytes, chosen as the dialog gives it: shown with U+FFFD,
    // and its bytes.
    void ImportFrom(const std::string& folder, const std::string& csv) {
        const std::string native = dir.path().toStdString() + "/" + folder;
        std::filesystem::create_directory(native);
        std::ofstream(native + "/figures.csv", std::ios::binary) << csv;
        answer.native = native + "/figures.csv";
        answer.path = PathFromNative(answer.native);
        Trigger();
    }
    // A file of these bytes dropped on the window, as the window system gives it.
    void Drop(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        notifier.messages.clear();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(frame.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame.get(), &drop);
        frame->OnIdle();
    }
    void Trigger(int id = kIdImportFigures) {
        notifier.messages.clear();
        frame->Action(id)->trigger();
        frame->OnIdle();
    }
};

}  // namespace

class TestFiguresCommands : public QObject {
    Q_OBJECT
  private slots:
    void init() { ClearSettings(); }

    void ImportReportsAndShowsTheFigures() {
        FiguresFixture f;
        // Without 日付 the open day is meant; one row names a horse the race lacks.
        f.Import("場,R,馬番,スピード,ペース\n05,11R,1,55.5,x\n05,11,2,61,40\n05,11,99,1,1\n");
        QCOMPARE(f.notifier.messages.size(), 1);
        const QString report = Messages(f.notifier).front();
        QVERIFY2(report.contains(QStringLiteral("2")), qPrintable(report));
        QVERIFY(f.figures.figures.count("スピード"));
        QCOMPARE(f.figures.figures["スピード"].values.size(), std::size_t(2));
        // The figure as a column of 05 11R.
        f.doc.ChooseVenue(std::string("05:") + "\x93\x8c\x8b\x9e");
        f.doc.ChooseRace("11R");
        const int speed = FigureColumn("スピード");
        f.doc.SetColumnItems({0, 1, speed, RankColumnOf(speed)});
        int row = -1;
        for (int i = 0; i < int(f.doc.Rows().size()); ++i)
            if (f.doc.Rows()[i].horseNumber == 10) row = i;
        QVERIFY(row >= 0);
        QCOMPARE(QString::fromStdString(FormatItem(f.doc, row, speed).text),
                 QStringLiteral("55.5"));
        QCOMPARE(QString::fromStdString(FormatItem(f.doc, row, RankColumnOf(speed)).text),
                 QStringLiteral("2"));
        // The CSV save carries them under their names.
        const QString csv =
            QString::fromStdString(Utf8FromSjis(BuildTableCsv(f.doc, f.doc.ColumnItems(), false)));
        QVERIFY2(csv.contains(QStringLiteral(",スピード,スピード順位")), qPrintable(csv));
        QVERIFY2(csv.contains(QStringLiteral(",55.5,2")), qPrintable(csv));
    }

    // The import's dialog opens where the last import took its file, while that folder is there.
    void ImportOpensInTheFolderLastUsed() {
        QString folder;
        {
            FiguresFixture f;
            f.Trigger();
            QCOMPARE(f.answer.initial, std::string());
            f.Import("場,R,馬番,スピード\n05,11,2,61\n");
            QCOMPARE(f.notifier.messages.size(), 1);
            f.answer.path.clear();  // cancelled
            f.Trigger();
            QCOMPARE(QString::fromStdString(f.answer.initial), f.dir.path());
            folder = f.dir.path();
        }
        FiguresFixture again;  // the next session; the folder is gone by now
        again.Trigger();
        QVERIFY(!QFileInfo::exists(folder));
        QCOMPARE(again.answer.initial, std::string());
    }

    // A CSV dropped on the window is imported by its heading, with the import's report; a
    // marks file merges into the store, all rows or none.
    void DroppedCsvIsImportedByItsHeading() {
        const QByteArray figures = "場,R,馬番,スピード\n05,11,2,61\n05,11,3,58\n";
        QString menuReport;
        {
            FiguresFixture f;
            f.Import(figures);
            menuReport = Messages(f.notifier).value(0);
        }
        FiguresFixture f;
        f.Drop(QStringLiteral("speed.CSV"), figures);
        QCOMPARE(Messages(f.notifier), QStringList({menuReport}));
        QCOMPARE(f.figures.figures["スピード"].values.size(), std::size_t(2));
        QVERIFY(f.frame->DataLoaded());  // the day stays open

        const QByteArray heading = "日付,開催場所,レース番号,馬番,馬名,馬コード,印,メモ\n";
        f.Drop(QStringLiteral("marks.csv"), heading + "2026-12-19,05:東京,11R,1,,,◎,逃げ\n" +
                                                "2026-12-19,05:東京,11R,2,,,×,\n" +
                                                "2026-12-19,05:東京,11R,,,,,スロー\n");
        QCOMPARE(f.notifier.messages.size(), 1);
        QVERIFY2(
            Messages(f.notifier)
                .front()
                .contains(QStringLiteral("3 行を取りこみました (馬の印・メモ 2、レースのメモ 1)")),
            qPrintable(Messages(f.notifier).front()));
        QCOMPARE(f.figures.runners.size(), std::size_t(2));
        const RunnerKey first{"2026-12-19", 5, 11, 1};
        QCOMPARE(f.figures.runners[first].mark, Mark::Honmei);
        QCOMPARE(f.figures.races.size(), std::size_t(1));
        // The old heading (no 馬コード) is a marks file too; a bad row refuses the file.
        f.Drop(QStringLiteral("old.csv"),
               QByteArray("日付,開催場所,レース番号,馬番,馬名,印,メモ\n") +
                   "2026-12-19,05:東京,11R,3,,△,\n" + "2026-12-19,05:東京,11R,4,,?,\n");
        QCOMPARE(f.notifier.messages.size(), 1);
        QVERIFY2(Messages(f.notifier).front().contains(QStringLiteral("2 行中 1 行を取りこめない")),
                 qPrintable(Messages(f.notifier).front()));
        QCOMPARE(f.figures.runners.size(), std::size_t(2));
        // A CSV of neither says what a figures' file needs; nothing is written.
        const int writes = f.figures.writes;
        f.Drop(QStringLiteral("other.csv"), "a,b\n1,2\n");
        QCOMPARE(f.notifier.messages.size(), 1);
        QCOMPARE(f.figures.writes, writes);
    }

    void ImportReadsAFileInAFolderNotInUtf8() {
        FiguresFixture f;
        // A neighbour that shows alike: only the bytes the dialog gave name the file.
        std::filesystem::create_directory(f.dir.path().toStdString() + "/n_\xFE\xFF");
        f.ImportFrom("n_\xFF\xFE", "場,R,馬番,スピード\n05,11,2,61\n");
        QVERIFY(f.answer.path.contains(QChar::ReplacementCharacter));
        QCOMPARE(f.notifier.messages.size(), 1);
        QVERIFY(f.figures.figures.count("スピード"));
        QCOMPARE(f.figures.figures["スピード"].values.size(), std::size_t(1));
        // A file that is gone by then is said so.
        std::filesystem::remove(f.answer.native);
        f.Trigger();
        QCOMPARE(f.notifier.messages.size(), 1);
        QVERIFY(Messages(f.notifier)
                    .front()
                    .endsWith(QStringLiteral("/figures.csv を読みこめませんでした。")));
    }

    // The races' results through the file menu: written with the day's notes read again, and a
    // file with a row that cannot be taken writes nothing.
    void ImportResultsThroughTheFileMenu() {
        FiguresFixture f;
        // Another program's mark, which the window learns of with the import.
        const RunnerKey key{f.doc.RaceDate(), 5, 11, 10};
        f.figures.runners[key] = {key, "", Mark::Honmei, "", ""};
        f.answer.path = f.dir.filePath(QStringLiteral("results.csv"));
        auto write = [&](const QByteArray& csv) {
            QFile file(f.answer.path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(csv);
        };
        write("場,R,馬番,着順,単勝,騎手\n05,11,10,1,\"1,230\",x\n05,11,2,2,,y\n");
        f.Trigger(kIdImportResults);
        QCOMPARE(f.notifier.messages.size(), 1);
        const QString report = Messages(f.notifier).front();
        QVERIFY2(report.contains(QStringLiteral("読まなかった列: 騎手")), qPrintable(report));
        QVERIFY2(report.contains(QStringLiteral("成績 2 頭分を書きこみました")),
                 qPrintable(report));
        QCOMPARE(f.figures.results.size(), std::size_t(2));
        QCOMPARE(f.figures.results[key].winPayout, std::optional<int>(1230));
        QVERIFY(f.doc.RunnerNotes().count(key));
        const int writes = f.figures.writes;

        write("場,R,馬番,着順\n05,11,10,3\n05,11,2,2着\n05,11,3,x\n");
        f.Trigger(kIdImportResults);
        QCOMPARE(f.notifier.messages.size(), 1);
        const QString refused = Messages(f.notifier).front();
        QVERIFY2(refused.contains(QStringLiteral("4 行目: 着順「x」は着順ではありません")),
                 qPrintable(refused));
        QVERIFY2(refused.endsWith(QStringLiteral("何も書きこみませんでした。")),
                 qPrintable(refused));
        QCOMPARE(f.figures.writes, writes);
        QCOMPARE(f.figures.results[key].finish, 1);
    }

    void AFileThatMatchesNothingWritesNothing() {
        FiguresFixture f;
        f.Import("場,R,馬番,スピード\n05,11R,99,1\n");
        QCOMPARE(f.notifier.messages.size(), 1);
        QVERIFY(f.figures.figures.empty());
        QCOMPARE(f.figures.writes, 0);
        f.Import("no figures here\n");
        QVERIFY(f.figures.figures.empty());
    }

    void ColumnSetsSwitchFromTheRaceInfoBand() {
        FiguresFixture f;
        SaveColumnSets(f.store, {{"短い", "0,1,5"}, {"長い", "0,1,5,6,7,8"}});
        f.Restart();
        QComboBox* box = f.frame->findChild<CRaceInfoBar*>()->ColumnSetBox();
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemText(0), QStringLiteral("標準"));
        QCOMPARE(box->currentIndex(), 0);  // the default set is shown
        box->setCurrentIndex(1);
        emit box->activated(1);
        QCOMPARE(f.doc.ColumnItems(), (std::vector<int>{0, 1, 5}));
        QCOMPARE(f.store.GetText("Top", "Key", ""), std::string("0,1,5"));
        emit box->activated(0);
        QCOMPARE(f.doc.ColumnItems(), ParseColumnString(kDefaultColumnString));
        // A set chosen another way is named when it is one of them, and none is otherwise.
        f.doc.SetColumnItems({0, 1, 5, 6, 7, 8});
        QCOMPARE(box->currentText(), QStringLiteral("長い"));
        f.doc.SetColumnItems({0, 1, 9});
        QCOMPARE(box->currentIndex(), -1);
    }

    void AFigureIsTakenOutFromItsList() {
        FiguresFixture f;
        f.figures.figures["スピード"].values[{"2026-12-19", 5, 11, 1}] = 1;
        f.figures.figures["ペース"].values[{"2026-12-19", 5, 11, 1}] = 2;
        CDlgFigureList list(f.doc, f.frame.get());
        QCOMPARE(list.List()->topLevelItemCount(), 2);
        QVERIFY(!list.DeleteSelected(false));  // nothing selected
        list.List()->setCurrentItem(list.List()->topLevelItem(0));
        const QString name = list.List()->topLevelItem(0)->text(0);
        QVERIFY(list.DeleteSelected(false));
        QCOMPARE(f.figures.figures.size(), std::size_t(1));
        QVERIFY(!f.figures.figures.count(name.toStdString()));
        QCOMPARE(list.List()->topLevelItemCount(), 1);
    }
};

KEBARIO_QTEST_MAIN(TestFiguresCommands)
#include "test_figures_commands.moc"

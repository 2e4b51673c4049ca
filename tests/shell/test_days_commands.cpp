// The fan's archive in the main window: the day list over a folder of three days (newest
// first, type-ahead, filters, Enter opens the day), the index's child process completing it
// (and a damaged index made anew), the previous and next day, the recent days, the last day
// and race opened again at start, and the archive folders' dialog.
#include <sys/stat.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "ArchiveWriters.h"
#include "DaysFixture.h"
#include "FrameFixture.h"
#include "analysis/DlgDayList.h"
#include "data/UserStore.h"
#include "qt/AppIdentity.h"
#include "qt/FileDialogs.h"
#include "qt/QtText.h"
#include "season/SeasonDbReader.h"
#include "season/SeasonSchema.h"
#include "settings/ArchiveSettings.h"
#include "settings/DlgArchiveFolders.h"
#include "shell/CommandIds.h"
#include "shell/RaceChoiceBar.h"
#include "shell/SeasonIndexChild.h"
#include "store/SqliteLibrary.h"

namespace {

// Answers the folder dialog with one folder.
struct FolderAnswer : FileDialogs {
    std::string folder;
    int asked = 0;
    std::optional<OpenChoice> ChooseFolder(QWidget*, const QString&, const std::string&) override {
        ++asked;
        if (folder.empty()) return {};
        return OpenChoice{PathFromNative(folder), folder};
    }
};

}  // namespace

class TestDaysCommands : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        ClearSettings();
        RemoveIndex();
    }

    void theDayListShowsTheDaysAndEnterOpensOne() {
        DaysFolder days;
        DaysFixture f({days.path});
        MemoryUserStore notes;
        notes.runners[{"2026-12-19", 5, 1, 1}] = {{"2026-12-19", 5, 1, 1}, "A", Mark::Honmei, ""};
        notes.races[{"2026-12-20", 5, 1}] = {{"2026-12-20", 5, 1}, "スロー"};
        f.doc.SetUserStore(&notes);
        QSignalSpy statuses(&f.frame->IndexChild(), &CSeasonIndexChild::statusChanged);
        f.frame->show();
        f.Trigger(kIdDayList);
        CDlgDayList* list = f.frame->DayList();
        QVERIFY(list && list->isVisible());
        // From the files' names at once: newest first, with weekday and the files there.
        QCOMPARE(f.Column(0),
                 QStringList({"2027-01-05 (火)", "2026-12-20 (日)", "2026-12-19 (土)"}));
        QCOMPARE(f.Column(4), QStringList({"KYB JO TY", "KYB JO TY OZ BA", "KYB JO TY OZ BA"}));
        QCOMPARE(f.Column(5), QStringList({"", "ﾒﾓ", "印"}));
        QCOMPARE(f.Current(), QStringLiteral("2027-01-05 (火)"));
        // The child's index completes the venues and counts.
        QTRY_VERIFY_WITH_TIMEOUT(f.Completed(), 20000);
        QCOMPARE(f.Column(2), QStringList(3, QStringLiteral("36")));
        QCOMPARE(f.Column(3), QStringList(3, QStringLiteral("504")));
        QVERIFY2(f.frame->statusBar()->currentMessage().startsWith(
                     QStringLiteral("開催日の索引を更新しました")),
                 qPrintable(f.frame->statusBar()->currentMessage()));
        // The child's progress went to the status bar day by day.
        QStringList shown;
        for (const QList<QVariant>& status : statuses) shown << status.at(0).toString();
        QVERIFY2(
            shown.contains(QStringLiteral("開催日の索引を更新中 1/3 2026-12-19 KYB261219.txt")),
            qPrintable(shown.join(QLatin1Char('\n'))));
        SeasonDbReader index;
        QVERIFY(index.Open(IndexPath()));
        QCOMPARE(index.Days()->size(), std::size_t(3));
        SaveShot(list, "day_list");

        // Typing a date's digits chooses it; Enter opens it in the main window.
        QTest::keyClicks(f.List(), QStringLiteral("1220"));
        QCOMPARE(f.Current(), QStringLiteral("2026-12-20 (日)"));
        QTest::keyClick(f.List(), Qt::Key_Return);
        QVERIFY(f.frame->DataLoaded());
        QCOMPARE(QString::fromStdString(f.doc.RaceDate()), QStringLiteral("2026-12-20"));
        QCOMPARE(f.Venues()->currentText(), QStringLiteral("05:東京"));
        QCOMPARE(f.Races()->currentText(), QStringLiteral("01R"));
        QVERIFY(f.notifier.messages.empty());
        // The day opened again goes to the race last shown on it.
        f.ChooseRace(QStringLiteral("06:中山"), QStringLiteral("07R"));
        QTest::keyClicks(f.List(), QStringLiteral("2027"));
        QTest::keyClick(f.List(), Qt::Key_Return);
        QCOMPARE(QString::fromStdString(f.doc.RaceDate()), QStringLiteral("2027-01-05"));
        QVERIFY(!f.doc.Day().fileEnabled[kOz]);  // that day has none
        QTest::keyClicks(f.List(), QStringLiteral("261220"));
        QTest::keyClick(f.List(), Qt::Key_Enter);
        QCOMPARE(QString::fromStdString(f.doc.RaceDate()), QStringLiteral("2026-12-20"));
        QCOMPARE(f.Venues()->currentText(), QStringLiteral("06:中山"));
        QCOMPARE(f.Races()->currentText(), QStringLiteral("07R"));
        QCOMPARE(f.Current(), QStringLiteral("2026-12-20 (日)"));
        f.doc.SetUserStore(nullptr);
    }

    void theFiltersAndTheKeyboardReachEverything() {
        DaysFolder days;
        DaysFixture f({days.path});
        f.frame->show();
        f.Trigger(kIdDayList);
        QTRY_VERIFY_WITH_TIMEOUT(f.Completed(), 20000);
        CDlgDayList* list = f.frame->DayList();
        QComboBox* months = list->MonthBox();
        QComboBox* venues = list->VenueBox();
        QCOMPARE(months->count(), 3);  // すべて, 2027-01, 2026-12
        QCOMPARE(months->itemText(1), QStringLiteral("2027-01"));
        QCOMPARE(venues->itemText(1), QStringLiteral("05:東京"));
        months->setCurrentIndex(2);
        QCOMPARE(f.Column(0), QStringList({"2026-12-20 (日)", "2026-12-19 (土)"}));
        QCOMPARE(f.Current(), QStringLiteral("2026-12-20 (日)"));
        venues->setCurrentIndex(venues->findText(QStringLiteral("09:阪神")));
        QCOMPARE(f.Column(0).size(), 2);
        months->setCurrentIndex(0);
        QCOMPARE(f.Column(0).size(), 3);
        venues->setCurrentIndex(0);
        // Each control has its mnemonic and its place in the tab order.
        for (const char* text : {"年月(&M):", "開催場所(&V):", "開催日(&D):"}) {
            bool found = false;
            for (QLabel* label : list->findChildren<QLabel*>())
                found = found || (label->text() == QString::fromUtf8(text) && label->buddy());
            QVERIFY2(found, text);
        }
        QVERIFY(QTest::qWaitForWindowActive(list));
        months->setFocus();
        for (const char* next : {"venueFilter", "dayList", "openDayButton", "closeButton"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
        }
        f.List()->setFocus();

        // A day whose runner file went after the list was filled is greyed and not opened.
        fs::remove(days.Runner("261219"));
        QTest::keyClicks(f.List(), QStringLiteral("1219"));
        QCOMPARE(f.Current(), QStringLiteral("2026-12-19 (土)"));
        QTest::keyClick(f.List(), Qt::Key_Return);
        QVERIFY(!f.frame->DataLoaded());
        QCOMPARE(f.frame->statusBar()->currentMessage(),
                 QStringLiteral("2026-12-19 (土) のﾌｧｲﾙが見つかりません"));
        QCOMPARE(f.List()->currentItem()->toolTip(0),
                 QStringLiteral("この日のﾌｧｲﾙが見つかりません"));
        QVERIFY(f.notifier.messages.empty());
        // Filled again, it is gone from the list.
        f.Trigger(kIdDayList);
        QCOMPARE(f.Column(0), QStringList({"2027-01-05 (火)", "2026-12-20 (日)"}));
    }

    void theChildsFaultsAndADamagedIndex_data() {
        QTest::addColumn<bool>("sqlite");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not a database") << false << QByteArray(5000, 'x');
        QTest::newRow("another version")
            << true << QByteArray("PRAGMA user_version = 99; CREATE TABLE t (x);");
        QTest::newRow("another program's") << true << QByteArray("CREATE TABLE days (x);");
    }
    // An index the writer or the reader refuses is taken away and made anew.
    void theChildsFaultsAndADamagedIndex() {
        QFETCH(bool, sqlite);
        QFETCH(QByteArray, content);
        DaysFolder days;
        QVERIFY(QDir().mkpath(QFileInfo(SeasonIndexPath()).path()));
        if (sqlite) {
            QVERIFY(Sqlite());
            sqlite3* db = nullptr;
            QCOMPARE(Sqlite()->open_v2(IndexPath().c_str(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                     SQLITE_OK);
            QCOMPARE(Sqlite()->exec(db, content.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            Sqlite()->close_v2(db);
        } else {
            QFile file(SeasonIndexPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        DaysFixture f({days.path});
        f.frame->show();
        f.Trigger(kIdDayList);
        QTRY_VERIFY_WITH_TIMEOUT(f.Completed(), 20000);
        SeasonDbReader reader;
        QVERIFY2(reader.Open(IndexPath()), reader.Error().english.c_str());
        QCOMPARE(reader.Version(), kSeasonSchemaVersion);
        QVERIFY(f.notifier.messages.empty());
    }

    // An index whose header is whole but whose pages are not: the child cannot write it, and
    // what the window reads of it does not read; it is made anew.
    void anIndexDamagedInsideIsMadeAnew() {
        DaysFolder days;
        {
            DaysFixture first({days.path});
            first.frame->show();
            first.Trigger(kIdDayList);
            QTRY_VERIFY_WITH_TIMEOUT(first.Completed(), 20000);
        }
        // The pages of where the days' files were found, and nothing else.
        std::vector<int> pages;
        {
            sqlite3* db = nullptr;
            QCOMPARE(Sqlite()->open_v2(IndexPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                     SQLITE_OK);
            sqlite3_stmt* query = nullptr;
            const char* sql = "SELECT pageno, pgsize FROM dbstat WHERE name = 'day_files'";
            if (Sqlite()->prepare_v2(db, sql, -1, &query, nullptr) == SQLITE_OK)
                while (Sqlite()->step(query) == SQLITE_ROW)
                    pages.push_back(Sqlite()->column_int(query, 0));
            Sqlite()->finalize(query);
            Sqlite()->close_v2(db);
        }
        if (pages.empty()) QSKIP("this SQLite has no dbstat table");
        std::ifstream in(IndexPath(), std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        in.close();
        for (int page : pages) bytes.replace(std::size_t(page - 1) * 4096, 64, 64, 'x');
        std::ofstream(IndexPath(), std::ios::binary | std::ios::trunc) << bytes;
        {
            SeasonDbReader damaged;
            QVERIFY(damaged.Open(IndexPath()));
            QVERIFY(damaged.Days());
            QVERIFY(!damaged.IndexedFiles());
        }
        DaysFixture f({days.path});
        f.frame->show();
        f.Trigger(kIdDayList);
        QTRY_VERIFY_WITH_TIMEOUT(f.Completed(), 20000);
        SeasonDbReader reader;
        QVERIFY(reader.Open(IndexPath()));
        QVERIFY(reader.Days() && reader.IndexedFiles() && reader.DayVenues());
        QCOMPARE(reader.Days()->size(), std::size_t(3));
    }

    void aChildThatCannotStartIsSaidInTheStatusBar() {
        DaysFolder days;
        DaysFixture f({days.path});
        f.frame->IndexChild().SetProgram(QStringLiteral("/nonexistent/kebario"));
        f.frame->show();
        f.Trigger(kIdDayList);
        QTRY_VERIFY_WITH_TIMEOUT(!f.frame->IndexChild().Running(), 5000);
        QVERIFY2(f.frame->statusBar()->currentMessage().contains(QStringLiteral("起動できません")),
                 qPrintable(f.frame->statusBar()->currentMessage()));
        // The list has what the names tell.
        QCOMPARE(f.Column(0).size(), 3);
        QCOMPARE(f.Column(1), QStringList(3, QString()));
        QVERIFY(f.notifier.messages.empty());
    }

    void theNextAndThePreviousDay() {
        DaysFolder days;
        DaysFixture f({days.path});
        f.frame->show();
        f.frame->OnIdle();
        QVERIFY(!f.frame->Action(kIdNextDay)->isEnabled());  // no day open
        QCOMPARE(f.frame->Action(kIdPreviousDay)->shortcut(),
                 QKeySequence(Qt::ALT | Qt::Key_PageUp));
        QCOMPARE(f.frame->Action(kIdNextDay)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_PageDown));
        QVERIFY(f.frame->OpenDay(PathFromNative(days.Runner("261220"))));
        f.frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.frame.get()));
        f.frame->OnIdle();
        QTest::keyClick(f.frame.get(), Qt::Key_PageDown, Qt::AltModifier);
        QCOMPARE(QString::fromStdString(f.doc.RaceDate()), QStringLiteral("2027-01-05"));
        QVERIFY(!f.doc.Day().fileEnabled[kOz]);
        QTest::keyClick(f.frame.get(), Qt::Key_PageDown, Qt::AltModifier);
        QCOMPARE(QString::fromStdString(f.doc.RaceDate()), QStringLiteral("2027-01-05"));
        QCOMPARE(f.frame->statusBar()->currentMessage(), QStringLiteral("次の開催日はありません"));
        for (int i = 0; i < 2; ++i) QTest::keyClick(f.frame.get(), Qt::Key_PageUp, Qt::AltModifier);
        QCOMPARE(QString::fromStdString(f.doc.RaceDate()), QStringLiteral("2026-12-19"));
        QVERIFY(f.doc.Day().fileEnabled[kOz]);
        QCOMPARE(f.Venues()->currentText(), QStringLiteral("05:東京"));
        // A day whose runner file has gone since is not opened; the day shown stays.
        fs::remove(days.Runner("261220"));
        f.Trigger(kIdNextDay);
        QCOMPARE(QString::fromStdString(f.doc.RaceDate()), QStringLiteral("2027-01-05"));
        QVERIFY(f.notifier.messages.empty());
    }

    void keysDoNotClash() {
        DaysFixture f;
        QSet<QString> keys;
        for (QAction* a : f.frame->findChildren<QAction*>()) {
            for (const QKeySequence& key : a->shortcuts()) {
                const QString text = key.toString(QKeySequence::PortableText);
                QVERIFY2(!keys.contains(text), qPrintable(text));
                keys << text;
            }
        }
        QCOMPARE(f.frame->Action(kIdDayList)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    }

    void recentDaysAreListedNewestFirst() {
        DaysFolder days;
        DaysFixture f;
        QMenu* recent = f.frame->RecentDaysMenu();
        QCOMPARE(recent->actions().size(), 1);
        QVERIFY(!recent->actions()[0]->isEnabled());  // (なし)
        for (const char* date : {"261219", "270105", "261220"})
            QVERIFY(f.frame->OpenDay(PathFromNative(days.Runner(date))));
        QStringList texts;
        for (QAction* a : recent->actions()) texts << a->text();
        QCOMPARE(texts, QStringList({"&1 2026-12-20 (日)  KYB261220.txt",
                                     "&2 2027-01-05 (火)  KYB270105.txt",
                                     "&3 2026-12-19 (土)  KYB261219.txt"}));
        QCOMPARE(recent->actions()[2]->statusTip(), PathFromNative(days.Runner("261219")));
        recent->actions()[2]->trigger();
        QCOMPARE(QString::fromStdString(f.doc.RaceDate()), QStringLiteral("2026-12-19"));
        QCOMPARE(recent->actions()[0]->text(), QStringLiteral("&1 2026-12-19 (土)  KYB261219.txt"));
        QCOMPARE(recent->actions().size(), 3);
        // One whose file is gone says so in the status bar and leaves the day shown.
        fs::remove(days.Runner("270105"));
        recent->actions()[2]->trigger();
        QCOMPARE(QString::fromStdString(f.doc.RaceDate()), QStringLiteral("2026-12-19"));
        QVERIFY2(f.frame->statusBar()->currentMessage().startsWith(
                     QStringLiteral("2027-01-05 (火) のﾌｧｲﾙが見つかりません")),
                 qPrintable(f.frame->statusBar()->currentMessage()));
        QVERIFY(f.notifier.messages.empty());
        // Kept in the settings: a new window lists them.
        f.Restart();
        QCOMPARE(f.frame->RecentDaysMenu()->actions().size(), 3);
    }

    // A second window after the first is gone opens the day and race the first showed last,
    // unless the fan turned it off; a day whose files are gone is said in the status bar.
    void theLastDayAndRaceOpenAgainAtStart() {
        DaysFolder days;
        {
            DaysFixture first;
            QVERIFY(first.frame->OpenDay(PathFromNative(days.Runner("270105"))));
            first.ChooseRace(QStringLiteral("09:阪神"), QStringLiteral("11R"));
            QVERIFY(first.frame->OpenDay(PathFromNative(days.Runner("261220"))));
            first.ChooseRace(QStringLiteral("06:中山"), QStringLiteral("05R"));
        }
        {
            DaysFixture second;
            QVERIFY(!second.frame->DataLoaded());
            QVERIFY(second.frame->Action(kIdReopenAtStart)->isChecked());
            second.frame->StartUp(false);
            QVERIFY(second.frame->DataLoaded());
            QCOMPARE(QString::fromStdString(second.doc.RaceDate()), QStringLiteral("2026-12-20"));
            QCOMPARE(second.Venues()->currentText(), QStringLiteral("06:中山"));
            QCOMPARE(second.Races()->currentText(), QStringLiteral("05R"));
            // No archive folders stored: nothing walked, no child at start.
            QVERIFY(!second.frame->IndexChild().Running());
            // Turned off, it stays off.
            second.Trigger(kIdReopenAtStart);
            QVERIFY(!second.frame->Action(kIdReopenAtStart)->isChecked());
        }
        {
            DaysFixture third;
            QVERIFY(!third.frame->Action(kIdReopenAtStart)->isChecked());
            third.frame->StartUp(false);
            QVERIFY(!third.frame->DataLoaded());
            third.Trigger(kIdReopenAtStart);
        }
        fs::remove(days.Runner("261220"));
        {
            DaysFixture fourth;
            fourth.frame->show();
            fourth.frame->StartUp(false);
            QVERIFY(!fourth.frame->DataLoaded());
            QVERIFY(fourth.notifier.messages.empty());
            QVERIFY2(fourth.frame->statusBar()->currentMessage().contains(
                         QStringLiteral("2026-12-20 (日) のﾌｧｲﾙが見つかりません")),
                     qPrintable(fourth.frame->statusBar()->currentMessage()));
        }
    }

    // Without archive folders the start walks nothing and starts no child; a day named at
    // start is not replaced by the last one.
    void startUpWithoutFoldersWalksNothing() {
        DaysFolder days;
        {
            DaysFixture first;
            QVERIFY(first.frame->OpenDay(PathFromNative(days.Runner("261220"))));
        }
        DaysFixture f;
        f.frame->StartUp(true);
        QVERIFY(!f.frame->DataLoaded());
        QVERIFY(!f.frame->IndexChild().Running());
        QVERIFY(!QFile::exists(SeasonIndexPath()));
    }

    // A day read out of an archive opens again at start from it, at its race, and the days
    // beside it are found as if it had been opened from the archive.
    void aDayInAnArchiveOpensAgainAtStart() {
        QTemporaryDir dir;
        const std::string folder = NativeFromPath(dir.path());
        std::vector<ZipMember> members;
        for (const char* type : {"KYB", "JO", "TY", "OZ", "BA"})
            for (const char* date : {"261219", "261220"}) {
                std::ifstream in(std::string(KEBARIO_SAMPLES_DIR) + "/" + type + "261219.txt",
                                 std::ios::binary);
                members.push_back({.name = std::string(type) + date + ".txt",
                                   .data = std::string(std::istreambuf_iterator<char>(in), {}),
                                   .deflated = true});
            }
        const std::string zip = folder + "/JRD2612.zip";
        std::ofstream(zip, std::ios::binary) << ZipArchive(members);
        {
            DaysFixture first({folder});
            QVERIFY(first.frame->OpenDay(PathFromNative(zip)));
            first.Trigger(kIdNextDay);
            QCOMPARE(QString::fromStdString(first.doc.RaceDate()), QStringLiteral("2026-12-20"));
            first.ChooseRace(QStringLiteral("09:阪神"), QStringLiteral("11R"));
        }
        {
            DaysFixture second;
            second.frame->StartUp(false);
            QVERIFY(second.frame->DataLoaded());
            QCOMPARE(second.doc.Day().dataPaths[PathSlot::Kya], zip + "/KYB261220.txt");
            QVERIFY(second.doc.Day().fileEnabled[kBa]);
            QCOMPARE(second.Venues()->currentText(), QStringLiteral("09:阪神"));
            QCOMPARE(second.Races()->currentText(), QStringLiteral("11R"));
            QVERIFY(second.notifier.messages.empty());
            second.Trigger(kIdPreviousDay);
            QCOMPARE(QString::fromStdString(second.doc.RaceDate()), QStringLiteral("2026-12-19"));
            QCOMPARE(second.doc.Day().dataPaths[PathSlot::Kya], zip + "/KYB261219.txt");
        }
        // Gone since: said in the status bar, nothing opened.
        fs::remove(zip);
        DaysFixture third;
        third.frame->StartUp(false);
        QVERIFY(!third.frame->DataLoaded());
        QVERIFY(third.notifier.messages.empty());
        QVERIFY2(third.frame->statusBar()->currentMessage().startsWith(
                     QStringLiteral("2026-12-19 (土) のﾌｧｲﾙが見つかりません")),
                 qPrintable(third.frame->statusBar()->currentMessage()));
    }

    // With archive folders stored the last day opens at start without a walk of them; the
    // index's child waits for the window's first paint, and the day list and the previous day
    // walk the folders when they are asked for.
    void theIndexWaitsForTheFirstPaintAtStart() {
        DaysFolder days;
        {
            DaysFixture first;
            QVERIFY(first.frame->OpenDay(PathFromNative(days.Runner("261220"))));
            first.ChooseRace(QStringLiteral("06:中山"), QStringLiteral("05R"));
        }
        DaysFixture f({days.path});
        f.frame->StartUp(false);
        QVERIFY(f.frame->DataLoaded());
        QCOMPARE(QString::fromStdString(f.doc.RaceDate()), QStringLiteral("2026-12-20"));
        QCOMPARE(f.Races()->currentText(), QStringLiteral("05R"));
        QVERIFY(!f.frame->IndexChild().Running());
        QVERIFY(!QFile::exists(SeasonIndexPath()));
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        QTRY_VERIFY(f.frame->IndexChild().Running() || QFile::exists(SeasonIndexPath()));
        QTRY_VERIFY_WITH_TIMEOUT(!f.frame->IndexChild().Running(), 20000);
        QVERIFY(QFile::exists(SeasonIndexPath()));
        f.Trigger(kIdDayList);
        QCOMPARE(f.Column(0),
                 QStringList({"2027-01-05 (火)", "2026-12-20 (日)", "2026-12-19 (土)"}));
        QCOMPARE(f.Current(), QStringLiteral("2026-12-20 (日)"));
        QTRY_VERIFY_WITH_TIMEOUT(f.Completed(), 20000);
        f.frame->DayList()->hide();
        f.Trigger(kIdPreviousDay);
        QCOMPARE(QString::fromStdString(f.doc.RaceDate()), QStringLiteral("2026-12-19"));
    }

    // The folders' dialog: the last runner file's folder when none is stored; a folder added
    // by its bytes, moved and taken out; on OK kept, and the index made from it.
    void theArchiveFoldersDialog() {
        DaysFolder days("n_\xFF\xFE");  // a name that is not UTF-8
        DaysFixture f;
        FolderAnswer answer;
        f.frame->SetFileDialogs(&answer);
        f.frame->show();
        QVERIFY(f.frame->OpenDay(PathFromNative(days.Runner("261219"))));
        {
            CDlgArchiveFolders dialog(f.frame->ArchiveFolders(), answer);
            QCOMPARE(dialog.Folders(), std::vector<std::string>{days.path});
            const std::string root(1, '/');
            answer.folder = root;
            // (The offscreen platform keeps no mnemonics: the buttons are clicked.)
            auto* add = dialog.findChild<QPushButton*>(QStringLiteral("addFolderButton"));
            QCOMPARE(add->text(), QStringLiteral("追加(&A)..."));
            add->click();
            QCOMPARE(answer.asked, 1);
            dialog.AddFolder();  // the same folder again is not listed twice
            QCOMPARE(dialog.Folders(), (std::vector<std::string>{days.path, "/"}));
            QTest::keyClick(dialog.List(), Qt::Key_Up, Qt::AltModifier);
            QCOMPARE(dialog.Folders(), (std::vector<std::string>{"/", days.path}));
            dialog.List()->setCurrentRow(0);
            QTest::keyClick(dialog.List(), Qt::Key_Delete);
            QCOMPARE(dialog.Folders(), std::vector<std::string>{days.path});
            QVERIFY(dialog.List()->item(0)->text().contains(QChar::ReplacementCharacter));
            SaveShot(&dialog, "archive_folders");
        }
        answer.folder = days.path;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CDlgArchiveFolders*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->List()->setCurrentRow(0);
            dialog->RemoveSelected();
            dialog->AddFolder();
            dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
        f.Trigger(kIdArchiveFolders);
        QCOMPARE(LoadArchiveFolders(f.store), std::vector<std::string>{days.path});
        // The child reads the folder through a link to it; the list completes all the same.
        QVERIFY(f.frame->IndexChild().Running());
        f.Trigger(kIdDayList);
        QTRY_VERIFY_WITH_TIMEOUT(f.Completed(), 20000);
        QCOMPARE(f.Column(0).size(), 3);
        f.frame->SetFileDialogs(nullptr);
    }
};

KEBARIO_QTEST_MAIN(TestDaysCommands)
#include "test_days_commands.moc"

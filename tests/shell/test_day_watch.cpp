// The open day's files watched by the main window: a file rewritten by the service is read
// again within two seconds of its last write, where the user is, its changed cells marked and
// the status bar saying what was read; a file that cannot be read says so there and leaves the
// day; a file of the day that comes later is taken in; the setting turns it all off.
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ArchiveWriters.h"
#include "CoreTestSupport.h"
#include "FrameFixture.h"
#include "analysis/DlgBaseOdds.h"
#include "data/Sjis.h"
#include "data/UserStore.h"
#include "qt/QtText.h"
#include "race/SortDescription.h"
#include "shell/CommandIds.h"
#include "shell/DayWatcher.h"
#include "shell/RaceChoiceBar.h"
#include "table/CellChanges.h"
#include "table/RaceSheetPainter.h"

namespace fs = std::filesystem;

namespace {

constexpr int kTyIdm = 49, kTyJockey = 50, kWinOdds = 2;
const char* const kNames[] = {"ケバリオ", "ハヤテ",   "ミナミカゼ", "アサヒ",
                              "ツキミ",   "ホシゾラ", "ユキ",       "サクラ"};

// 東京 (05) races 01R and 02R, eight runners each, with names and base odds.
std::string Runners() {
    std::string out;
    for (const char* race : {"265301", "265302"})
        for (int horse = 1; horse <= 8; ++horse) {
            char head[16], odds[8];
            std::snprintf(head, sizeof head, "05%s%02d", race, horse);
            std::snprintf(odds, sizeof odds, "%5.1f", 2.0 + horse * 1.7);
            std::string line = Put(Padded(head, kRunnerWidth), 18, Sjis(kNames[horse - 1]));
            out += Put(line, 95, odds) + "\r\n";
        }
    return out;
}

// The just-before lines of both races: each horse's IDM and jockey index (tenths).
std::string Late(const std::vector<int>& idms) {
    std::string out;
    for (const char* race : {"265301", "265302"})
        for (std::size_t k = 0; k < idms.size(); ++k) {
            char text[32];
            std::snprintf(text, sizeof text, "05%s%02d%5.1f%5.1f", race, int(k + 1), idms[k] / 10.0,
                          30.0 + k);
            out += Line(text, kLateWidth);
        }
    return out;
}

const std::vector<int> kIdms = {500, 520, 480, 610, 530, 470, 590, 505};

// The base odds of 01R, eight runners: horse 1's win odds as given, the others k + 0.5.
std::string Odds(int firstWinTenths) {
    auto piece = [](int tenths) {
        char text[8];
        std::snprintf(text, sizeof text, "%5.1f", tenths / 10.0);
        return std::string(text);
    };
    std::string line =
        "052653010"
        "8";
    for (int k = 1; k <= 18; ++k) line += piece(k == 1 ? firstWinTenths : k * 10 + 5);
    for (int k = 1; k <= 18; ++k) line += piece(k * 10 + 2);
    for (int q = 0; q < 153; ++q) line += piece(q * 10 + 10);
    return line + "\r\n";
}

// Written as downloaders do: beside it, then renamed over it.
void Replace(const std::string& path, const std::string& content) {
    const std::string part = path + ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
    fs::rename(part, path);
}

struct WatchFixture : FrameFixture {
    TempDir dir;
    MemoryUserStore notes;
    std::string runnerPath, latePath;

    std::string oddsPath;

    explicit WatchFixture(bool withLate = true, const std::string& odds = {}) {
        runnerPath = dir.File("KYA261219.txt", Runners());
        latePath = dir.Path("TY261219.txt");
        oddsPath = dir.Path("OZ261219.txt");
        if (withLate) dir.File("TY261219.txt", Late(kIdms));
        if (!odds.empty()) dir.File("OZ261219.txt", odds);
        doc.SetUserStore(&notes);
        frame->resize(700, 420);
        frame->show();
        frame->OpenDay(QPath(runnerPath));
        frame->OnIdle();
        doc.SetColumnItems({0, 1, kWinOdds, 3, kTyIdm, kTyJockey, 4, 5, 6, 7});
    }
    QComboBox* Races() const { return frame->RaceChoiceBar()->RaceList(); }
    QLabel* ReloadLabel() const { return frame->findChild<QLabel*>(QStringLiteral("reloadLabel")); }
    QString Venue() const { return FromSjis(doc.SelectedVenueText()); }
    QString Race() const { return QString::fromStdString(doc.SelectedRaceText()); }
    int RowOf(int horse) const {
        for (std::size_t r = 0; r < doc.Rows().size(); ++r)
            if (doc.Rows()[r].horseNumber == horse * 10) return int(r);
        return -1;
    }
    // Every text the pointer shows over a changed cell of the table as it is in sight.
    QSet<QString> ChangeTips() const {
        QSet<QString> tips;
        QWidget* viewport = View()->viewport();
        for (int y = 0; y < viewport->height(); y += 3)
            for (int x = 0; x < viewport->width(); x += 3) {
                const QString tip = View()->ChangeToolTipAt(QPoint(x, y));
                if (!tip.isEmpty()) tips << tip;
            }
        return tips;
    }
};

// The pixels of the colour in the picture.
int CountColour(const QImage& image, QRgb colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour;
    return count;
}
const QRgb kSignColour = qRgb(0, 255, 255);

}  // namespace

class TestDayWatch : public QObject {
    Q_OBJECT
  private slots:
    void init() { ClearSettings(); }

    void aRewrittenFileIsReadAgainWhereTheUserIs() {
        WatchFixture f;
        QVERIFY(f.frame->DayWatcher());
        QVERIFY(f.A(kIdWatchFiles)->isChecked());
        // The user's place: 02R, sorted by the base odds, a mark, scrolled right a little.
        f.Races()->setCurrentIndex(1);
        f.frame->OnIdle();
        QCOMPARE(f.Race(), QStringLiteral("02R"));
        f.doc.ApplySort(SortDescription::ByItem(kWinOdds, true));
        const std::vector<RunnerEntry> rowsBefore = f.doc.Rows();
        QVERIFY(f.doc.SetMark(f.RowOf(4), Mark::Honmei));
        QScrollBar* across = f.View()->horizontalScrollBar();
        QVERIFY(across->maximum() > 20);
        across->setValue(20);
        const int scrolledDown = f.View()->verticalScrollBar()->value();
        QVERIFY(f.ReloadLabel()->text().isEmpty());

        // Horse 3's IDM 48.0 -> 51.5, horse 6's 47.0 -> 46.0.
        QElapsedTimer clock;
        clock.start();
        Replace(f.latePath, Late({500, 520, 515, 610, 530, 460, 590, 505}));
        QTRY_VERIFY_WITH_TIMEOUT(!f.ReloadLabel()->text().isEmpty(), 3000);
        const qint64 took = clock.elapsed();
        QVERIFY2(took < 2000, qPrintable(QString::number(took)));
        QVERIFY2(f.ReloadLabel()->text().endsWith(
                     QStringLiteral("TY261219.txt を読みなおしました (2 か所が変わりました)")),
                 qPrintable(f.ReloadLabel()->text()));

        // Where the user was.
        QCOMPARE(f.Venue(), QStringLiteral("05:東京"));
        QCOMPARE(f.Race(), QStringLiteral("02R"));
        QCOMPARE(f.Races()->currentText(), QStringLiteral("02R"));
        QCOMPARE(f.doc.SortItems()[0], kWinOdds);
        QCOMPARE(f.doc.Rows().size(), rowsBefore.size());
        for (std::size_t r = 0; r < rowsBefore.size(); ++r)
            QCOMPARE(f.doc.Rows()[r].horseNumber, rowsBefore[r].horseNumber);
        QCOMPARE(f.doc.MarkOf(f.RowOf(4)), Mark::Honmei);
        QCOMPARE(across->value(), 20);
        QCOMPARE(f.View()->verticalScrollBar()->value(), scrolledDown);
        QCOMPARE(f.doc.Rows()[f.RowOf(3)].idmTy, std::int16_t(515));
        QVERIFY(f.notifier.messages.empty());

        // The two cells, and no other, carry the sign and the earlier value.
        const std::vector<RunnerSlot> rowSlots = RowSlots(f.doc);
        for (std::size_t r = 0; r < rowSlots.size(); ++r)
            for (int item : f.doc.ColumnItems()) {
                const int horse = rowSlots[r].horseNumber / 10;
                QCOMPARE(f.View()->Changes().Changed(rowSlots[r], item),
                         item == kTyIdm && (horse == 3 || horse == 6));
            }
        QCOMPARE(f.ChangeTips(), QSet<QString>({"前回: 48.0", "前回: 47.0"}));
        QTRY_VERIFY(CountColour(f.View()->Picture(), kSignColour) > 0);
        const QString pictures = qEnvironmentVariable("KEBARIO_PICTURE_DIR");
        if (!pictures.isEmpty()) {
            f.frame->grab().save(pictures + QStringLiteral("/day_watch_main.png"));
            f.View()
                ->grab()
                .scaled(f.View()->size() * 2)
                .save(pictures + QStringLiteral("/day_watch_table.png"));
        }

        // The sheet is the page as printed: no sign there.
        QImage sheet(1500, 1000, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        {
            QPainter painter(&sheet);
            painter.setWindow(0, 0, 3000, 2000);
            painter.setViewport(0, 0, 1500, 1000);
            DrawRaceSheet(painter, f.doc, f.doc.ColumnItems());
        }
        QCOMPARE(CountColour(sheet, kSignColour), 0);

        // Another race drops the marks; coming back does not bring them back.
        f.Races()->setCurrentIndex(0);
        f.frame->OnIdle();
        QVERIFY(f.View()->Changes().Empty());
        QCOMPARE(CountColour(f.View()->Picture(), kSignColour), 0);
        f.Races()->setCurrentIndex(1);
        f.frame->OnIdle();
        QVERIFY(f.View()->Changes().Empty());
    }

    // A day opened from its archive: the archive written again (a download of the day's new
    // TY) is read again as a plain file is.
    void aDayInAnArchiveFollowsItsArchive() {
        TempDir dir;
        const std::string zip = dir.Path("DAY261219.zip");
        auto write = [&](const std::vector<int>& idms) {
            Replace(zip, ZipArchive({{"KYA261219.txt", Runners()}, {"TY261219.txt", Late(idms)}}));
        };
        write(kIdms);
        FrameFixture f;
        f.frame->resize(700, 420);
        f.frame->show();
        f.frame->OpenDay(QPath(zip));
        f.frame->OnIdle();
        QCOMPARE(f.doc.Day().dataPaths.ForType(kTy), zip + "/TY261219.txt");
        QCOMPARE(f.frame->DayWatcher()->PathOf(kTy), zip);
        f.doc.SetColumnItems({0, 1, kWinOdds, kTyIdm});
        write({500, 520, 515, 610, 530, 470, 590, 505});
        QLabel* label = f.frame->findChild<QLabel*>(QStringLiteral("reloadLabel"));
        QTRY_VERIFY_WITH_TIMEOUT(
            label->text().contains(QStringLiteral("TY261219.txt を読みなおしました")), 3000);
        QVERIFY2(label->text().contains(QStringLiteral("1 か所が変わりました")),
                 qPrintable(label->text()));
        QVERIFY(f.notifier.messages.empty());
    }

    void aFileRewrittenInPlaceAndReadUnchanged() {
        WatchFixture f;
        // Written in place, twice in a row: one reading, once it has settled.
        int readings = 0;
        connect(f.frame->DayWatcher(), &CDayWatcher::fileSettled, [&] { ++readings; });
        f.dir.File("TY261219.txt", Late({500, 520, 480, 610, 530, 470, 590, 999}));
        QTest::qWait(100);
        f.dir.File("TY261219.txt", Late(kIdms));
        QTRY_VERIFY_WITH_TIMEOUT(!f.ReloadLabel()->text().isEmpty(), 3000);
        QCOMPARE(readings, 1);
        QVERIFY(f.ReloadLabel()->text().endsWith(
            QStringLiteral("TY261219.txt を読みなおしました (変わった値はありません)")));
        QVERIFY(f.View()->Changes().Empty());
    }

    void aFileThatCannotBeReadSaysSoAndKeepsTheDay() {
        WatchFixture f;
        const int row = f.RowOf(4);
        const int narrowest = f.frame->statusBar()->minimumSizeHint().width();
        fs::remove(f.latePath);
        QTRY_VERIFY_WITH_TIMEOUT(!f.ReloadLabel()->text().isEmpty(), 3000);
        QVERIFY2(f.ReloadLabel()->text().endsWith(QStringLiteral(
                     "TY261219.txt が見つかりませんでした。読みこんであったﾃﾞｰﾀのままです。")),
                 qPrintable(f.ReloadLabel()->text()));
        QCOMPARE(f.doc.Rows()[row].idmTy, std::int16_t(610));
        QVERIFY(f.notifier.messages.empty());
        // The long text does not widen the status bar.
        QVERIFY(f.frame->statusBar()->minimumSizeHint().width() <= narrowest + 1);
        const QString pictures = qEnvironmentVariable("KEBARIO_PICTURE_DIR");
        if (!pictures.isEmpty())
            f.frame->grab().save(pictures + QStringLiteral("/day_watch_failed.png"));

        // Emptied: not read either. Then back, changed: read, and the watcher took it again
        // after it had gone.
        f.ReloadLabel()->clear();
        f.dir.File("TY261219.txt", "");
        QTRY_VERIFY_WITH_TIMEOUT(!f.ReloadLabel()->text().isEmpty(), 3000);
        QVERIFY(f.ReloadLabel()->text().endsWith(
            QStringLiteral("TY261219.txt にﾃﾞｰﾀがありません。読みこんであったﾃﾞｰﾀのままです。")));
        QCOMPARE(f.doc.Rows()[row].idmTy, std::int16_t(610));
        f.ReloadLabel()->clear();
        Replace(f.latePath, Late({500, 520, 480, 640, 530, 470, 590, 505}));
        QTRY_VERIFY_WITH_TIMEOUT(!f.ReloadLabel()->text().isEmpty(), 3000);
        QVERIFY(f.ReloadLabel()->text().endsWith(QStringLiteral("(1 か所が変わりました)")));
        QCOMPARE(f.doc.Rows()[row].idmTy, std::int16_t(640));
        QVERIFY(f.notifier.messages.empty());
    }

    void aFileOfTheDayThatComesLaterIsTakenIn() {
        WatchFixture f(false);
        QVERIFY(!f.doc.Day().fileEnabled[kTy]);
        Replace(f.latePath, Late(kIdms));
        QTRY_VERIFY_WITH_TIMEOUT(f.doc.Day().fileEnabled[kTy], 3000);
        QVERIFY(f.ReloadLabel()->text().endsWith(
            QStringLiteral("TY261219.txt を読みなおしました (16 か所が変わりました)")));
        QCOMPARE(f.doc.Rows()[f.RowOf(4)].idmTy, std::int16_t(610));
        QCOMPARE(f.doc.Day().dataPaths[PathSlot::Ty], f.latePath);
        // Watched as the others from now on.
        f.ReloadLabel()->clear();
        Replace(f.latePath, Late({500, 520, 480, 620, 530, 470, 590, 505}));
        QTRY_VERIFY_WITH_TIMEOUT(!f.ReloadLabel()->text().isEmpty(), 3000);
        QCOMPARE(f.doc.Rows()[f.RowOf(4)].idmTy, std::int16_t(620));
    }

    void theOddsWindowFollows() {
        WatchFixture f(true, Odds(15));
        QTRIGGER(f.frame.get(), "actionOdds");
        auto* odds = f.frame->findChild<CDlgBaseOdds*>();
        QVERIFY(odds && odds->isVisible());
        QCOMPARE(odds->Odds().winOdds[0], std::int16_t(15));
        Replace(f.oddsPath, Odds(99));
        QTRY_COMPARE_WITH_TIMEOUT(odds->Odds().winOdds[0], std::int16_t(99), 3000);
        QVERIFY(f.ReloadLabel()->text().endsWith(
            QStringLiteral("OZ261219.txt を読みなおしました (変わった値はありません)")));
        QVERIFY(f.notifier.messages.empty());
    }

    void noReadingUnderADialog() {
        WatchFixture f;
        QDialog dialog(f.frame.get());
        bool readMeanwhile = true;
        QTimer::singleShot(0, [&] {
            Replace(f.latePath, Late({500, 520, 480, 630, 530, 470, 590, 505}));
            QTest::qWait(CDayWatcher::kSettleMilliseconds + 400);
            readMeanwhile = !f.ReloadLabel()->text().isEmpty();
            dialog.accept();
        });
        dialog.exec();
        QVERIFY(!readMeanwhile);
        // The next idle moment of the event loop reads it.
        f.frame->OnIdle();
        QVERIFY(!f.ReloadLabel()->text().isEmpty());
        QCOMPARE(f.doc.Rows()[f.RowOf(4)].idmTy, std::int16_t(630));
    }

    void theSettingTurnsTheWatchingOff() {
        {
            WatchFixture f;
            QTRIGGER(f.frame.get(), "actionWatchFiles");
            f.frame->OnIdle();
            QVERIFY(!f.A(kIdWatchFiles)->isChecked());
            QVERIFY(!f.frame->WatchesFiles());
            Replace(f.latePath, Late({500, 520, 480, 650, 530, 470, 590, 505}));
            QTest::qWait(CDayWatcher::kSettleMilliseconds + 400);
            QVERIFY(f.ReloadLabel()->text().isEmpty());
            QCOMPARE(f.doc.Rows()[f.RowOf(4)].idmTy, std::int16_t(610));
            // On again: what changed meanwhile is read.
            QTRIGGER(f.frame.get(), "actionWatchFiles");
            QTRY_VERIFY_WITH_TIMEOUT(!f.ReloadLabel()->text().isEmpty(), 3000);
            QCOMPARE(f.doc.Rows()[f.RowOf(4)].idmTy, std::int16_t(650));
            QTRIGGER(f.frame.get(), "actionWatchFiles");  // off, and kept so
        }
        // Kept with the settings: the next start does not watch.
        WatchFixture g;
        QVERIFY(!g.frame->WatchesFiles());
        g.frame->OnIdle();
        QVERIFY(!g.A(kIdWatchFiles)->isChecked());
        Replace(g.latePath, Late({500, 520, 480, 660, 530, 470, 590, 505}));
        QTest::qWait(CDayWatcher::kSettleMilliseconds + 400);
        QVERIFY(g.ReloadLabel()->text().isEmpty());
    }
};

// The watcher by itself: when it tells, and when not.
class TestDayWatcher : public QObject {
    Q_OBJECT

    TempDir dir;
    std::string runner, late;

    static void Write(const std::string& path, const std::string& content) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }

  private slots:
    void init() {
        runner = dir.File("KYA261219.txt", "runners\n");
        late = dir.File("TY261219.txt", "late 1\n");
    }

    void toldOnceWhenStillForAMoment() {
        CDayWatcher watcher;
        QSignalSpy told(&watcher, &CDayWatcher::fileSettled);
        watcher.Watch({{kKya, runner}, {kTy, late}}, true);
        // Written in bursts for most of a second: nothing until it stops.
        for (int k = 0; k < 8; ++k) {
            Write(late, "late " + std::string(k + 1, '*') + "\n");
            QTest::qWait(100);
            QCOMPARE(told.count(), 0);
        }
        QElapsedTimer still;
        still.start();
        QTRY_COMPARE_WITH_TIMEOUT(told.count(), 1, 3000);
        QVERIFY2(
            still.elapsed() >= CDayWatcher::kSettleMilliseconds - 150 && still.elapsed() < 2000,
            qPrintable(QString::number(still.elapsed())));
        QCOMPARE(told.first().first().toInt(), int(kTy));
        QTest::qWait(CDayWatcher::kSettleMilliseconds + 200);
        QCOMPARE(told.count(), 1);
    }

    void otherFilesOfTheFolderSayNothing() {
        CDayWatcher watcher;
        QSignalSpy told(&watcher, &CDayWatcher::fileSettled);
        watcher.Watch({{kKya, runner}, {kTy, late}}, true);
        Write(dir.Path("TY261220.txt"), "another day\n");
        fs::rename(dir.Path("TY261220.txt"), dir.Path("TY261221.txt"));
        Write(dir.Path("TY261221.txt"), "written again\n");
        fs::remove(dir.Path("TY261221.txt"));
        QTest::qWait(CDayWatcher::kSettleMilliseconds + 400);
        QCOMPARE(told.count(), 0);
    }

    void aReplacedRemovedOrReturningFileIsFollowed() {
        CDayWatcher watcher;
        QSignalSpy told(&watcher, &CDayWatcher::fileSettled);
        watcher.Watch({{kTy, late}}, true);
        // Renamed over while another program still holds the old file open: told; then
        // written in place, the new file is the one watched.
        std::FILE* held = std::fopen(late.c_str(), "rb");
        Write(late + ".part", "late 2\n");
        fs::rename(late + ".part", late);
        QTRY_COMPARE_WITH_TIMEOUT(told.count(), 1, 3000);
        Write(late, "late 3\n");
        QTRY_COMPARE_WITH_TIMEOUT(told.count(), 2, 3000);
        std::fclose(held);
        // Gone, and back.
        fs::remove(late);
        QTRY_COMPARE_WITH_TIMEOUT(told.count(), 3, 3000);
        Write(late, "late 4\n");
        QTRY_COMPARE_WITH_TIMEOUT(told.count(), 4, 3000);
        Write(late, "late 5\n");
        QTRY_COMPARE_WITH_TIMEOUT(told.count(), 5, 3000);
    }

    void aRetryIsOncePerChange() {
        CDayWatcher watcher;
        QSignalSpy told(&watcher, &CDayWatcher::fileSettled);
        watcher.Watch({{kTy, late}}, true);
        QVERIFY(watcher.Retry(kTy));
        QVERIFY(!watcher.Retry(kTy));
        QVERIFY(!watcher.Retry(kOz));  // not watched
        QTRY_COMPARE_WITH_TIMEOUT(told.count(), 1, 3000);
        QVERIFY(!watcher.Retry(kTy));
        Write(late, "late 6\n");
        QTRY_COMPARE_WITH_TIMEOUT(told.count(), 2, 3000);
        QVERIFY(watcher.Retry(kTy));  // a new change, a new retry
        QTRY_COMPARE_WITH_TIMEOUT(told.count(), 3, 3000);
    }

    void pausedItSaysNothingAndResumedItTellsTheChange() {
        CDayWatcher watcher;
        QSignalSpy told(&watcher, &CDayWatcher::fileSettled);
        watcher.Pause();
        watcher.Watch({{kKya, runner}, {kTy, late}}, true);
        Write(late, "late 7\n");
        QTest::qWait(CDayWatcher::kSettleMilliseconds + 400);
        QCOMPARE(told.count(), 0);
        QVERIFY(!watcher.Retry(kTy));
        watcher.Resume();
        QTRY_COMPARE_WITH_TIMEOUT(told.count(), 1, 3000);
        QCOMPARE(told.first().first().toInt(), int(kTy));
        // A load afterwards counts its files as read.
        Write(runner, "runners 2\n");
        watcher.Watch({{kKya, runner}, {kTy, late}}, true);
        QTest::qWait(CDayWatcher::kSettleMilliseconds + 400);
        QCOMPARE(told.count(), 1);
    }
};

KEBARIO_QTEST_MAIN(TestDayWatch, TestDayWatcher)

#include "test_day_watch.moc"

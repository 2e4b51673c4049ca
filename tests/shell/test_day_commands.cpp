// Moving through the day as the main window does it: the bands in the tab order, the next and
// previous venue, the next start across the venues, a horse found by its name, one ◎ per race,
// and the list of the day's marks with its printing of every race.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "FrameFixture.h"
#include "PdfReading.h"
#include "analysis/DlgFindHorse.h"
#include "analysis/DlgMarkList.h"
#include "data/UserStore.h"
#include "document/DayRaces.h"
#include "qt/QtText.h"
#include "shell/CommandIds.h"
#include "shell/RaceChoiceBar.h"
#include "shell/RaceInfoBar.h"
#include "table/DlgNoteEdit.h"
#include "table/RaceSheetPainter.h"

namespace {

QString ShotDir() {
    return qEnvironmentVariable("KEBARIO_SHOT_DIR");
}

struct DayFixture : FrameFixture {
    MemoryUserStore notes;
    DayFixture() {
        frame->resize(1500, 800);
        OpenSampleDay();
        doc.SetUserStore(&notes);
        frame->activateWindow();
        View()->setFocus();
        frame->OnIdle();
    }
    bool Active() { return QTest::qWaitForWindowActive(frame.get()); }
    QString Shown() const {
        return FromSjis(SelectedVenueTextOf(doc)) + " " + FromSjis(SelectedRaceTextOf(doc));
    }
    // Chooses a race as the lists do.
    void Show(const QString& venue, const QString& race) {
        QComboBox* venues = frame->RaceChoiceBar()->VenueList();
        venues->setCurrentIndex(venues->findText(venue));
        frame->OnIdle();
        QComboBox* races = frame->RaceChoiceBar()->RaceList();
        races->setCurrentIndex(races->findText(race));
        frame->OnIdle();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : frame->focusWidget(), key, modifiers);
        frame->OnIdle();
    }
    int RowOf(int horse) const {
        for (std::size_t i = 0; i < doc.Rows().size(); ++i)
            if (doc.Rows()[i].horseNumber == horse * 10) return int(i);
        return -1;
    }
};

}  // namespace

class TestDayCommands : public QObject {
    Q_OBJECT
  private slots:
    void init() { ClearSettings(); }

    // Without a day nothing moves; at the day's first race only forward.
    void rulesBeforeAndAfterADay() {
        const struct {
            int id;
            bool before, after;
        } rows[] = {
            {kIdNextVenue, false, true}, {kIdPreviousVenue, false, false},
            {kIdNextPost, false, true},  {kIdPreviousPost, false, false},
            {kIdFindHorse, false, true}, {kIdMarkList, false, true},
            {kIdOneHonmei, true, true},
        };
        FrameFixture f;
        f.frame->OnIdle();
        for (const auto& r : rows)
            QVERIFY2(f.A(r.id)->isEnabled() == r.before, qPrintable(f.A(r.id)->objectName()));
        f.OpenSampleDay();
        for (const auto& r : rows)
            QVERIFY2(f.A(r.id)->isEnabled() == r.after, qPrintable(f.A(r.id)->objectName()));
    }

    // Tab goes from the table through every control of the two bands and back; Shift+Tab the
    // other way. The race memo, reached so, opens at Enter.
    void tabOrderReachesTheBands() {
        DayFixture f;
        QVERIFY(f.Active());
        QVERIFY(f.frame->RaceInfoShown());
        const QStringList chain{"venueList",     "raceList",    "raceName",     "trackBox",
                                "conditionsBox", "raceMemoBox", "columnSetBox", "nuvraView"};
        QStringList reached;
        for (int i = 0; i < chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(reached, chain);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("columnSetBox"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("raceMemoBox"));
        if (!ShotDir().isEmpty()) {
            f.frame->RaceInfoBar()->SetRaceMemo(QStringLiteral("前残り"));
            f.frame->RaceInfoBar()->RaceMemoBox()->grab().save(ShotDir() +
                                                               "/guiday-memo-focus.png");
            f.frame->RaceInfoBar()->ColumnSetBox()->grab().save(ShotDir() +
                                                                "/guiday-columnset.png");
        }
        QTimer::singleShot(0, [] {
            auto* dialog = qobject_cast<CDlgNoteEdit*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->findChild<QPlainTextEdit*>(QStringLiteral("noteText"))
                ->setPlainText("逃げ有利");
            dialog->accept();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.doc.RaceMemo(), std::string("逃げ有利"));
        // レースメモ and the program's end stand in the menus with their keys.
        auto* analysis = f.frame->findChild<QMenu*>(QStringLiteral("analysisMenu"));
        auto* file = f.frame->findChild<QMenu*>(QStringLiteral("fileMenu"));
        QVERIFY(analysis->actions().contains(f.A(kIdRaceMemo)));
        QCOMPARE(f.A(kIdRaceMemo)->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_M));
        QVERIFY(file->actions().contains(f.A(kIdExit)));
        QCOMPARE(f.A(kIdExit)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    }

    // F9 follows the post times across the venues (東京 09:50, 中山 10:00, 阪神 10:10, 東京
    // 10:20 ...); at the day's last start it is disabled and says so.
    void nextStartFollowsThePostTimes() {
        DayFixture f;
        QVERIFY(f.Active());
        QCOMPARE(f.Shown(), QStringLiteral("05:東京 01R"));
        QVERIFY(!f.A(kIdPreviousPost)->isEnabled());
        const QStringList expected{"06:中山 01R", "09:阪神 01R", "05:東京 02R", "06:中山 02R"};
        for (const QString& race : expected) {
            f.Key(Qt::Key_F9);
            QCOMPARE(f.Shown(), race);
        }
        QVERIFY(f.frame->statusBar()->currentMessage().contains(QStringLiteral("10:30発走")));
        if (!ShotDir().isEmpty()) {
            f.frame->grab().save(ShotDir() + "/guiday-next-start.png");
            auto* move = f.frame->findChild<QMenu*>(QStringLiteral("moveMenu"));
            move->popup(f.frame->mapToGlobal(QPoint(200, 20)));
            move->grab().save(ShotDir() + "/guiday-move-menu.png");
            move->hide();
        }
        f.Key(Qt::Key_F9, Qt::ShiftModifier);
        QCOMPARE(f.Shown(), QStringLiteral("05:東京 02R"));
        f.Show(QStringLiteral("05:東京"), QStringLiteral("12R"));
        f.Key(Qt::Key_F9);
        QCOMPARE(f.Shown(), QStringLiteral("06:中山 12R"));
        f.Key(Qt::Key_F9);
        QCOMPARE(f.Shown(), QStringLiteral("09:阪神 12R"));
        QVERIFY(!f.A(kIdNextPost)->isEnabled());
        f.frame->Action(kIdNextPost)->setEnabled(true);  // as a key pressed before the rules ran
        f.A(kIdNextPost)->trigger();
        QCOMPARE(f.Shown(), QStringLiteral("09:阪神 12R"));
        QCOMPARE(f.frame->statusBar()->currentMessage(), QStringLiteral("この日の最後の発走です"));
    }

    // Ctrl+Shift+PgDown and PgUp: the same race number at the next venue.
    void nextVenueKeepsTheRaceNumber() {
        DayFixture f;
        QVERIFY(f.Active());
        f.Show(QStringLiteral("05:東京"), QStringLiteral("11R"));
        QVERIFY(!f.A(kIdPreviousVenue)->isEnabled());
        f.Key(Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.Shown(), QStringLiteral("06:中山 11R"));
        f.Key(Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.Shown(), QStringLiteral("09:阪神 11R"));
        QVERIFY(!f.A(kIdNextVenue)->isEnabled());
        f.Key(Qt::Key_PageUp, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.Shown(), QStringLiteral("06:中山 11R"));
    }

    // Ctrl+F: part of a name, in hiragana too, lists the day's horses that hold it; Enter shows
    // the chosen one's race with its row current. A text no horse holds lists none and Enter
    // keeps the dialog.
    void findAHorseByPartOfItsName() {
        DayFixture f;
        QVERIFY(f.Active());
        f.Show(QStringLiteral("09:阪神"), QStringLiteral("11R"));
        const int row = 4;
        const std::string name = f.doc.HorseNameOf(row);
        const int horse = f.doc.Rows()[row].horseNumber / 10;
        const QString part = FromUtf8(name).mid(1, 3);
        f.Show(QStringLiteral("05:東京"), QStringLiteral("01R"));
        const std::vector<HorseMatch> expected = FindHorses(f.doc, ToUtf8(part));
        QVERIFY(!expected.empty());
        bool listed = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CDlgFindHorse*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->Line()->insert(part);  // as an input method commits it
            QTreeWidget* list = dialog->List();
            QCOMPARE(list->topLevelItemCount(), int(expected.size()));
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                if (list->topLevelItem(i)->text(3) == FromUtf8(name) &&
                    list->topLevelItem(i)->text(0) == QStringLiteral("09:阪神")) {
                    // Chosen with ↓ from the line, as the keyboard does.
                    for (int k = 0; k < i; ++k) QTest::keyClick(dialog->Line(), Qt::Key_Down);
                    listed = true;
                }
            QCOMPARE(list->currentItem()->text(2), QString::number(horse));
            if (!ShotDir().isEmpty()) dialog->grab().save(ShotDir() + "/guiday-find.png");
            QTest::keyClick(dialog->Line(), Qt::Key_Return);
        });
        f.Key(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(listed);
        QCOMPARE(f.Shown(), QStringLiteral("09:阪神 11R"));
        QCOMPARE(f.View()->CurrentRow(), row);
        QCOMPARE(f.frame->focusWidget(), f.View());
        f.frame->activateWindow();
        QVERIFY(f.Active());

        bool kept = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CDlgFindHorse*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->Line()->text(), part);  // the last text, offered again
            if (!ShotDir().isEmpty()) {
                dialog->Line()->setText(QStringLiteral("ロー"));
                dialog->grab().save(ShotDir() + "/guiday-find-many.png");
            }
            dialog->Line()->setText(QStringLiteral("ありえないうま"));
            QCOMPARE(dialog->List()->topLevelItemCount(), 0);
            QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("findStatus"))
                        ->text()
                        .contains(QStringLiteral("ありません")));
            QTest::keyClick(dialog->Line(), Qt::Key_Return);
            kept = dialog->isVisible();
            dialog->reject();
        });
        f.Key(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(kept);
        QCOMPARE(f.Shown(), QStringLiteral("09:阪神 11R"));
    }

    // 1 on a second horse moves ◎ there; one Ctrl+Z brings both back. Turned off in the
    // settings menu (and so after a restart), a race may hold two.
    void oneHonmeiPerRaceThroughTheKeys() {
        DayFixture f;
        QVERIFY(f.Active());
        QVERIFY(f.A(kIdOneHonmei)->isChecked());
        CNuvraView* view = f.View();
        QTest::keyClick(view, Qt::Key_1);
        QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_2);
        QTest::keyClick(view, Qt::Key_1);
        QCOMPARE(f.doc.MarkOf(0), Mark::None);
        QCOMPARE(f.doc.MarkOf(1), Mark::Honmei);
        f.frame->OnIdle();
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.doc.MarkOf(0), Mark::Honmei);
        QCOMPARE(f.doc.MarkOf(1), Mark::Taikou);

        f.A(kIdOneHonmei)->trigger();
        f.frame->OnIdle();
        QVERIFY(!f.A(kIdOneHonmei)->isChecked());
        QTest::keyClick(view, Qt::Key_1);
        QCOMPARE(f.doc.MarkOf(0), Mark::Honmei);
        QCOMPARE(f.doc.MarkOf(1), Mark::Honmei);
        f.Restart();
        f.frame->OnIdle();
        QVERIFY(!f.A(kIdOneHonmei)->isChecked());
        QVERIFY(!f.doc.OneHonmeiPerRace());
    }

    // 印の一覧: every race in post-time order with its marks and memo, following the notes;
    // Enter opens the chosen race.
    void markListShowsTheDayAndOpensARace() {
        DayFixture f;
        QVERIFY(f.Active());
        f.Show(QStringLiteral("09:阪神"), QStringLiteral("01R"));
        QVERIFY(f.doc.SetMark(f.RowOf(3), Mark::Honmei));
        QVERIFY(f.doc.SetMark(f.RowOf(5), Mark::Keshi));
        const QString name = FromUtf8(f.doc.HorseNameOf(f.RowOf(3)));
        f.Show(QStringLiteral("05:東京"), QStringLiteral("11R"));
        QVERIFY(f.doc.SetRaceMemo("先行有利\n内枠"));
        f.A(kIdMarkList)->trigger();
        CDlgMarkList* window = f.frame->MarkList();
        QVERIFY(window && window->isVisible());
        QTreeWidget* list = window->List();
        QCOMPARE(list->topLevelItemCount(), 36);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("09:50"));
        QCOMPARE(list->topLevelItem(2)->text(1), QStringLiteral("09:阪神"));
        QVERIFY(list->topLevelItem(2)->text(3).startsWith(QStringLiteral("◎ 3 ") + name));
        QVERIFY(list->topLevelItem(2)->text(3).contains(QStringLiteral("× 5 ")));
        QCOMPARE(list->currentItem()->text(1) + list->currentItem()->text(2),
                 QStringLiteral("05:東京11R"));  // the race shown
        QCOMPARE(list->currentItem()->text(4), QStringLiteral("先行有利 内枠"));
        // A mark set in the window shows at once.
        QVERIFY(f.doc.SetMark(0, Mark::Tanana));
        QVERIFY(list->currentItem()->text(3).startsWith(QStringLiteral("▲ ")));
        if (!ShotDir().isEmpty()) window->grab().save(ShotDir() + "/guiday-marklist.png");

        list->setFocus();
        list->setCurrentItem(list->topLevelItem(2));
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(f.Shown(), QStringLiteral("09:阪神 01R"));
    }

    // 全レース印刷: the preview has a page per race (or per race with marks), the print the
    // same pages in post-time order, and the race shown comes back with its order.
    void everyRaceIsPrintedAndPreviewed() {
        DayFixture f;
        QVERIFY(f.Active());
        f.Show(QStringLiteral("09:阪神"), QStringLiteral("01R"));
        QVERIFY(f.doc.SetMark(0, Mark::Honmei));
        f.Show(QStringLiteral("05:東京"), QStringLiteral("11R"));
        QVERIFY(f.doc.SetMark(2, Mark::Taikou));
        QVERIFY(f.doc.ApplySort(SortDescription::ByItem(5, true)));
        f.View()->SetCurrentRow(3);
        const auto before = f.doc.Rows()[3].horseNumber;
        f.A(kIdMarkList)->trigger();
        CDlgMarkList* window = f.frame->MarkList();
        QVERIFY(window);

        auto previewPages = [&](bool onlyMarked) {
            int pages = -1;
            window->OnlyMarkedBox()->setChecked(onlyMarked);
            QTimer::singleShot(0, [&] {
                auto* dialog =
                    qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                auto* preview = dialog->findChild<QPrintPreviewWidget*>();
                preview->updatePreview();
                pages = preview->pageCount();
                dialog->reject();
            });
            window->findChild<QPushButton*>(QStringLiteral("previewAllButton"))->click();
            return pages;
        };
        QCOMPARE(previewPages(true), 2);
        QCOMPARE(previewPages(false), 36);
        QCOMPARE(f.Shown(), QStringLiteral("05:東京 11R"));
        QCOMPARE(f.doc.Rows()[3].horseNumber, before);
        QCOMPARE(f.View()->CurrentRow(), 3);

        // What the print button then draws, into a PDF file.
        QTemporaryDir dir;
        QPrinter& printer = f.frame->Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("day.pdf"));
        std::vector<DayRaceEntry> marked;
        for (const RaceMarks& race : DayMarks(f.doc))
            if (!race.horses.empty()) marked.push_back(race.race);
        QCOMPARE(marked.size(), std::size_t(2));
        QString error;
        QVERIFY(f.frame->PrintSheet(printer, RaceSheetFonts(), &error, &marked));
        QCOMPARE(PdfPages(dir.filePath("day.pdf")), 2);
        const QString first = PdfText(dir.filePath("day.pdf"), 1);
        const QString second = PdfText(dir.filePath("day.pdf"), 2);
        QVERIFY(first.contains(QStringLiteral("阪神01R")) && first.contains("発走10:10"));
        QVERIFY(second.contains(QStringLiteral("東京11R")) && second.contains("発走15:25"));
        QCOMPARE(f.Shown(), QStringLiteral("05:東京 11R"));
        QCOMPARE(f.doc.Rows()[3].horseNumber, before);
    }
};

QTEST_MAIN(TestDayCommands)
#include "test_day_commands.moc"

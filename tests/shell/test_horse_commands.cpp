// The horse across days in the main window: the note on a horse and the watch list written on
// one day and shown on another where it runs (the 印 strip, the name's tooltip, the race list),
// and the watch list's window opening the horse's next run.
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "DaysFixture.h"
#include "analysis/DlgHorseHistory.h"
#include "analysis/DlgScorecard.h"
#include "analysis/DlgWatch.h"
#include "analysis/DlgWatchList.h"
#include "data/UserStore.h"
#include "shell/CommandIds.h"
#include "table/DlgNoteEdit.h"
#include "table/MarkStrip.h"

namespace {

// Answers the next modal dialog.
template <class Dialog, class Answer>
void AnswerDialog(Answer answer) {
    // The timer only fires once an event loop runs, and the next one to run is the dialog's own.
    // So this has to be called before the command that opens the dialog: Trigger does not return
    // while a modal dialog is up, and code placed after it would come too late. The answer must
    // also close the dialog, as both accept() and a button's click do in the tests below.
    QTimer::singleShot(0, [answer] {
        // The cast gives null when no modal dialog is open or when it is of another class, so an
        // answer never runs on a dialog it was not written for.
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        answer(*dialog);
    });
}

// Joins the archive folders with a store held in memory, so a test can put records in directly and
// read back what the window's commands wrote.
struct HorseFixture : DaysFixture {
    // A member of the derived struct, so it is destroyed before the document in the base. The
    // tests therefore end with SetUserStore(nullptr), which keeps the document from holding a
    // pointer to a store that is gone.
    MemoryUserStore notes;
    explicit HorseFixture(const std::vector<std::string>& folders) : DaysFixture(folders) {
        doc.SetUserStore(&notes);
        frame->show();
    }
    QString Tip(int row) const { return View()->MarkStrip()->RowToolTip(row); }
    // False both for a race without an icon and for one that is not in the list, so the venue has
    // to be chosen first for the answer to mean anything.
    bool RaceMarked(const QString& race) const {
        const int at = Races()->findText(race);
        return at >= 0 && !Races()->itemIcon(at).isNull();
    }
};

}  // namespace

// Each slot builds its own folder of days and its own fixture, so records in the store do not pass
// from one test to the next.
class TestHorseCommands : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before each test function, so settings and an index left by one do not
    // change what the next one sees.
    void init() {
        ClearSettings();
        RemoveIndex();
    }

    void aHorsesNoteAndItsPlaceOnTheWatchListFollowItToAnotherDay() {
        // Declared before the fixture, and so destroyed after it: the folder outlasts the window
        // that reads from it.
        DaysFolder days;
        HorseFixture f({days.path});
        QVERIFY(f.frame->OpenArchiveDate("2026-12-19"));
        f.ChooseRace(QStringLiteral("05:東京"), QStringLiteral("01R"));
        f.View()->SetCurrentRow(1);  // ミズフラワー, 24100001
        f.frame->OnIdle();
        // Everything below is keyed by this code, so the sample row is checked first. Rows count
        // from 0, so row 1 is the second one.
        QCOMPARE(QString::fromStdString(f.doc.HorseCodeOf(1)), QStringLiteral("24100001"));

        AnswerDialog<CDlgNoteEdit>([](CDlgNoteEdit& d) {
            d.findChild<QPlainTextEdit*>(QStringLiteral("noteText"))
                ->setPlainText(QStringLiteral("出遅れ、直線で不利"));
            d.accept();
        });
        f.Trigger(kIdHorseNote);
        AnswerDialog<CDlgWatchHorse>([](CDlgWatchHorse& d) {
            // Chosen by its label, not by position; the store is then expected to hold kind 2 for
            // it.
            d.KindBox()->setCurrentIndex(d.KindBox()->findText(QStringLiteral("狙い")));
            d.NoteEdit()->setText(QStringLiteral("重馬場で"));
            d.findChild<QPushButton*>(QStringLiteral("putButton"))->click();
        });
        f.Trigger(kIdWatchHorse);
        // The note and the watch entry are stored under the horse's code alone, with no date or
        // race in the key. That is what lets them turn up on another day.
        QCOMPARE(f.notes.horseNotes.at("24100001").text, std::string("出遅れ、直線で不利"));
        QCOMPARE(f.notes.watched.at("24100001").kind, 2);
        QCOMPARE(f.notes.watched.at("24100001").horseName, std::string("ミズフラワー"));

        // Another day where it runs: its signs, its race marked and no other.
        QVERIFY(f.frame->OpenArchiveDate("2026-12-20"));
        f.ChooseRace(QStringLiteral("05:東京"), QStringLiteral("01R"));
        QVERIFY(f.RaceMarked(QStringLiteral("01R")));
        QVERIFY(!f.RaceMarked(QStringLiteral("02R")));
        QCOMPARE(f.Races()
                     ->itemData(f.Races()->findText(QStringLiteral("01R")), Qt::ToolTipRole)
                     .toString(),
                 QStringLiteral("注目馬: ミズフラワー (狙い)"));
        QCOMPARE(f.Tip(1),
                 QStringLiteral("注目馬: 狙い - 重馬場で\n馬の覚え書き: 出遅れ、直線で不利"));
        QCOMPARE(f.Tip(0), QString());
        QVERIFY(f.doc.WatchKindOf(1) && !f.doc.WatchKindOf(0));
        SaveShot(f.frame.get(), "watched_horse_table");

        // Taken off the list, the race is no longer marked; the note stays.
        QVERIFY(f.doc.RemoveWatched("24100001"));
        // Nothing is reopened or chosen again after the removal, so the race list has to refresh
        // from the document's change alone.
        QVERIFY(!f.RaceMarked(QStringLiteral("01R")));
        QCOMPARE(f.Tip(1), QStringLiteral("馬の覚え書き: 出遅れ、直線で不利"));
        f.doc.SetUserStore(nullptr);
    }

    void theWatchListOpensTheHorsesNextRun() {
        DaysFolder days;
        HorseFixture f({days.path});
        // Kinds 1 and 3, so the order by kind is fixed: this horse comes at index 0 and the one
        // without runs at index 1.
        f.notes.watched["24100002"] = {"24100002", "ロイヤルファイア", 1, "", "2026-12-19 10:00"};
        f.notes.watched["99999999"] = {"99999999", "ダレデモナイ", 3, "", "2026-12-19 10:00"};
        QVERIFY(f.frame->OpenArchiveDate("2026-12-20"));
        f.frame->UpdateArchiveIndex();
        // The index is made in the background and the list's runs are looked up in it, so the
        // window is opened only after that has ended, within 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!f.frame->IndexChild().Running(), 20000);
        f.Trigger(kIdWatchList);
        auto* list = f.frame->findChild<CDlgWatchList*>();
        QVERIFY(list && list->isVisible());
        QTreeWidget* tree = list->List();
        QCOMPARE(tree->topLevelItemCount(), 2);
        // By kind: 注目 first; the last run before the open day, the next from it on.
        QCOMPARE(tree->topLevelItem(0)->text(1), QStringLiteral("ロイヤルファイア"));
        QVERIFY2(
            tree->topLevelItem(0)->text(4).startsWith(QStringLiteral("12/19 東京 1R")) ||
                tree->topLevelItem(0)->text(4).startsWith(QStringLiteral("2026-12-19 東京 1R")),
            qPrintable(tree->topLevelItem(0)->text(4)));
        QVERIFY2(tree->topLevelItem(0)->text(5).contains(QStringLiteral("12-20 東京 1R")) ||
                     tree->topLevelItem(0)->text(5).contains(QStringLiteral("12/20 東京 1R")),
                 qPrintable(tree->topLevelItem(0)->text(5)));
        QCOMPARE(tree->topLevelItem(1)->text(4), QString());  // no runs found
        SaveShot(list, "watch_list");

        // A move to another race, then Enter on the horse: its next run, its row current.
        f.ChooseRace(QStringLiteral("09:阪神"), QStringLiteral("05R"));
        QVERIFY(list->ChooseCode("24100002"));
        QSignalSpy chosen(list, &CDlgWatchList::runChosen);
        list->activateWindow();
        // Keyboard focus only takes effect in an active window, so this comes before setFocus and
        // the key.
        QVERIFY(QTest::qWaitForWindowActive(list));
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(QString::fromStdString(f.doc.RaceDate()), QStringLiteral("2026-12-20"));
        QCOMPARE(f.Venues()->currentText(), QStringLiteral("05:東京"));
        QCOMPARE(f.Races()->currentText(), QStringLiteral("01R"));
        QCOMPARE(QString::fromStdString(f.doc.HorseCodeOf(f.View()->CurrentRow())),
                 QStringLiteral("24100002"));

        // The kind changed from the list; a horse taken off, once confirmed.
        list->ChooseCode("24100002");
        // Emitted directly, without the list's own controls, to test what the window does with the
        // request.
        emit list->kindChangeRequested({QStringLiteral("24100002")}, 2);
        QCOMPARE(f.notes.watched.at("24100002").kind, 2);
        // Queued before the click, since removing asks first and click() does not return until the
        // question is answered.
        AnswerDialog<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
        QVERIFY(list->ChooseCode("99999999"));
        QCOMPARE(list->ChosenCodes(), QStringList({QStringLiteral("99999999")}));
        list->findChild<QPushButton*>(QStringLiteral("removeButton"))->click();
        QCOMPARE(f.notes.watched.size(), std::size_t(1));
        QCOMPARE(tree->topLevelItemCount(), 1);
        f.doc.SetUserStore(nullptr);
    }

    // H opens the history of the current row's horse; it follows the row, and Enter on an
    // earlier run opens that day at that race with the horse current.
    void theHistoryFollowsTheRowAndOpensAnEarlierRun() {
        DaysFolder days;
        HorseFixture f({days.path});
        // The key reads date, venue 5, race 1, horse number 2. The mark belongs to that one run,
        // so it is looked for in the row of 2026-12-19.
        f.notes.runners[{"2026-12-19", 5, 1, 2}] = {
            {"2026-12-19", 5, 1, 2}, "ミズフラワー", Mark::Honmei, "出遅れ", "24100001"};
        f.frame->UpdateArchiveIndex();
        QTRY_VERIFY_WITH_TIMEOUT(!f.frame->IndexChild().Running(), 20000);
        QVERIFY(f.frame->OpenArchiveDate("2027-01-05"));
        f.ChooseRace(QStringLiteral("05:東京"), QStringLiteral("01R"));
        f.View()->SetCurrentRow(1);
        f.Trigger(kIdHorseHistory);
        CDlgHorseHistory* history = f.frame->HorseHistory();
        QVERIFY(history && history->isVisible());
        const HistoryTable& rows = history->Rows();
        // Newest first: row 0 is the open day, 2027-01-05, and row 2 the oldest, 2026-12-19.
        QCOMPARE(rows.rows.size(), std::size_t(3));
        QCOMPARE(QString::fromStdString(rows.rows[0][0].text).left(10),
                 QStringLiteral("2027-01-05"));
        QCOMPARE(QString::fromStdString(rows.rows[2][0].text).left(10),
                 QStringLiteral("2026-12-19"));
        // The column is found by its heading, and the same offset is then used in the row, since
        // cells and headings run in parallel.
        const auto mark = std::find(rows.headings.begin(), rows.headings.end(), "印");
        QVERIFY(mark != rows.headings.end());
        QCOMPARE(rows.rows[2][mark - rows.headings.begin()].text, std::string("◎"));
        SaveShot(history, "horse_history");

        // Another row: another horse.
        f.View()->SetCurrentRow(2);
        QVERIFY2(history->windowTitle().contains(QStringLiteral("24100002")),
                 qPrintable(history->windowTitle()));
        // Its oldest run, opened.
        QSignalSpy open(history, &CDlgHorseHistory::openRunRequested);
        history->Table()->setCurrentIndex(history->Table()->model()->index(2, 0));
        QTest::keyClick(history->Table(), Qt::Key_Return);
        QCOMPARE(open.count(), 1);
        QCOMPARE(QString::fromStdString(f.doc.RaceDate()), QStringLiteral("2026-12-19"));
        QCOMPARE(f.Races()->currentText(), QStringLiteral("01R"));
        QCOMPARE(QString::fromStdString(f.doc.HorseCodeOf(f.View()->CurrentRow())),
                 QStringLiteral("24100002"));
        f.doc.SetUserStore(nullptr);
    }

    // 分析 → 成績集計 counts over the archive's index, once it is made, with the store's
    // results and marks.
    void theScorecardCountsTheArchivesDays() {
        DaysFolder days;
        HorseFixture f({days.path});
        // One runner marked ◎, which won and paid 330. With no other mark in the store, the return
        // for ◎ is 330 over a single runner, shown as 330.0%.
        RunnerResult won;
        won.key = {"2026-12-20", 5, 1, 1};
        won.finish = 1;
        won.winPayout = 330;
        f.notes.results[won.key] = won;
        f.notes.runners[won.key] = {won.key, "ヨルキング", Mark::Honmei, ""};
        // No day is opened and no index update is asked for here; the command itself has to get
        // the index made.
        f.Trigger(kIdScorecard);
        CDlgScorecard* card = f.frame->Scorecard();
        QVERIFY(card && card->isVisible());
        // The end of the indexing is not enough, as the card may still be empty. The pointer is
        // tested before its days are read.
        QTRY_VERIFY_WITH_TIMEOUT(
            !f.frame->IndexChild().Running() && card->Card() && !card->Card()->days.empty(), 20000);
        QCOMPARE(card->Table()->topLevelItem(0)->text(0), QStringLiteral("◎"));
        QCOMPARE(card->Table()->topLevelItem(0)->text(8), QStringLiteral("330.0%"));
        // The only stored result is for 2026-12-20, so the archive's other two days count as days
        // without results.
        QVERIFY2(card->StatusText().contains(QStringLiteral("成績のない日 2 日")),
                 qPrintable(card->StatusText()));
        SaveShot(card, "scorecard");
        f.doc.SetUserStore(nullptr);
    }
};

KEBARIO_QTEST_MAIN(TestHorseCommands)
#include "test_horse_commands.moc"

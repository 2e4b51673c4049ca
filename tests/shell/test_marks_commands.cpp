// The fan's marks and memos as the main window sets them: the table's keys at the current row,
// the 印 submenu, the mark cell's menu, undo, the race memo in the race-info band, and a store
// that is read-only or fails to write.
#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "FrameFixture.h"
#include "data/Sjis.h"
#include "data/UserStore.h"
#include "shell/CommandIds.h"
#include "shell/RaceInfoBar.h"
#include "store/SqliteUserStore.h"
#include "table/DlgNoteEdit.h"
#include "table/MarkStrip.h"

// Triggers the action by its object name, then runs one idle pass so that what depends on OnIdle,
// such as the commands' enabled state, is up to date for the next line. The do/while makes both
// steps a single statement.
#define TRIGGER(f, name)                   \
    do {                                   \
        QTRIGGER((f).frame.get(), (name)); \
        (f).frame->OnIdle();               \
    } while (false)

namespace {

// A frame on the sample day with an in-memory store behind it, so that a test can look straight
// into what was written and choose how the store behaves.
struct MarksFixture : FrameFixture {
    MemoryUserStore notes;
    explicit MarksFixture(StoreState state = StoreState::Ready) {
        // Set before the document gets the store, so the document never sees another state.
        notes.state = state;
        OpenSampleDay();
        doc.SetUserStore(&notes);
        frame->activateWindow();
        View()->setFocus();
        // The idle pass comes last: the commands' rules must see both the store and the table's
        // focus before the first key arrives.
        frame->OnIdle();
    }
    // Window activation is asynchronous, and shortcuts reach their actions only in the active
    // window. Tests that send keys wait for this first.
    bool Active() { return QTest::qWaitForWindowActive(frame.get()); }
};

// Answers the next note dialog with a text (or cancels it).
void AnswerNoteDialog(const QString& text, bool ok = true) {
    // Call this before the command that opens the dialog: that command does not return until the
    // dialog is closed, and the zero timer fires inside the dialog's own event loop. The captures
    // are by value because this function has returned by then.
    QTimer::singleShot(0, [text, ok] {
        auto* dialog = qobject_cast<CDlgNoteEdit*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // The text goes in before a cancel too, so the cancel case shows that typed text is
        // dropped.
        dialog->findChild<QPlainTextEdit*>(QStringLiteral("noteText"))->setPlainText(text);
        ok ? dialog->accept() : dialog->reject();
    });
}

}  // namespace

class TestMarksCommands : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before each test function and each data row, so no settings carry over
    // from one to the next.
    void init() { ClearSettings(); }

    void keysSetTheMarkAtTheCurrentRow_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mark");
        const struct {
            Qt::Key key;
            Mark mark;
        } rows[] = {{Qt::Key_1, Mark::Honmei}, {Qt::Key_2, Mark::Taikou}, {Qt::Key_3, Mark::Tanana},
                    {Qt::Key_4, Mark::Renka},  {Qt::Key_5, Mark::Hoshi},  {Qt::Key_6, Mark::Chuui},
                    {Qt::Key_7, Mark::Keshi}};
        // The row is named by the mark's symbol, which then stands in a failure message. Key and
        // mark travel as int and are cast back in the test.
        for (const auto& r : rows)
            QTest::addRow("%s", MarkSymbol(r.mark)) << int(r.key) << int(r.mark);
    }
    void keysSetTheMarkAtTheCurrentRow() {
        QFETCH(int, key);
        QFETCH(int, mark);
        MarksFixture f;
        QVERIFY(f.Active());
        CNuvraView* view = f.View();
        // Two steps down from row 0 make row 2 current. The checks on row 0 and on the number of
        // notes then show that the key touched that one horse only.
        QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key(key));
        QCOMPARE(f.doc.MarkOf(2), Mark(mark));
        QCOMPARE(f.doc.MarkOf(0), Mark::None);
        QCOMPARE(f.notes.runners.size(), std::size_t(1));
        // 0 and Delete clear it.
        for (Qt::Key clear : {Qt::Key_0, Qt::Key_Delete}) {
            // In the first round the mark is already set, so this also shows that pressing the
            // same key again keeps the mark rather than toggling it off.
            QTest::keyClick(view, Qt::Key(key));
            QCOMPARE(f.doc.MarkOf(2), Mark(mark));
            QTest::keyClick(view, clear);
            QCOMPARE(f.doc.MarkOf(2), Mark::None);
        }
        // Clearing the only mark removes the horse's record; no record with Mark::None stays
        // behind.
        QVERIFY(f.notes.runners.empty());
    }

    // Five horses of two races and a race memo, in the store on disk: all there when the
    // program starts again.
    void marksSurviveARestart() {
        // Declared outside the inner block so that the file outlives the first store and is there
        // for the second.
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("notes.sqlite")).toStdString();
        {
            // The store is declared before the fixture, so it is destroyed after the document that
            // points to it. The end of the block closes both before the file is opened again.
            SqliteUserStore store(path);
            FrameFixture f;
            f.OpenSampleDay();
            f.doc.SetUserStore(&store);
            f.frame->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(f.frame.get()));
            CNuvraView* view = f.View();
            view->setFocus();
            f.frame->OnIdle();  // the commands' rules see the store
            // Marks rows 0, 1 and 2, stepping down after each, which leaves row 3 current.
            for (Qt::Key key : {Qt::Key_1, Qt::Key_2, Qt::Key_7}) {
                QTest::keyClick(view, key);
                QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
            }
            f.A(kIdNextRace)->trigger();
            f.frame->OnIdle();
            // Row 3 is still current in the next race, so these two marks land on rows 3 and 4
            // there.
            QTest::keyClick(view, Qt::Key_3);
            QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
            QTest::keyClick(view, Qt::Key_5);
            QVERIFY(f.doc.SetRaceMemo("逃げ馬不在"));
            // Three marks in the first race and two in the second; the race memo is not among the
            // runner notes.
            QCOMPARE(store.RunnerNotesOf("2026-12-19").size(), std::size_t(5));
        }
        SqliteUserStore store(path);
        FrameFixture f;
        f.OpenSampleDay();
        f.doc.SetUserStore(&store);
        QCOMPARE(f.doc.MarkOf(0), Mark::Honmei);
        QCOMPARE(f.doc.MarkOf(1), Mark::Taikou);
        QCOMPARE(f.doc.MarkOf(2), Mark::Keshi);
        f.A(kIdNextRace)->trigger();
        f.frame->OnIdle();
        // The current row stayed where it was when the race changed.
        QCOMPARE(f.doc.MarkOf(3), Mark::Tanana);
        QCOMPARE(f.doc.MarkOf(4), Mark::Hoshi);
        QCOMPARE(QString::fromStdString(f.doc.RaceMemo()), QStringLiteral("逃げ馬不在"));
    }

    void keysOnlyWhileTheTableHasTheFocus() {
        MarksFixture f;
        QVERIFY(f.Active());
        QWidget* list = f.frame->findChild<QWidget*>(QStringLiteral("raceList"));
        // Focus moves only after the window is active, so the missing mark is due to the focus and
        // not to an inactive window.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_1);
        QCOMPARE(f.doc.MarkOf(0), Mark::None);
    }

    void ctrlZTakesBackSeveralChanges() {
        MarksFixture f;
        QVERIFY(f.Active());
        CNuvraView* view = f.View();
        QTest::keyClick(view, Qt::Key_1);
        QTest::keyClick(view, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_2);
        QTest::keyClick(view, Qt::Key_3);
        // Undo is enabled by the idle pass, and a disabled action would ignore Ctrl+Z.
        f.frame->OnIdle();
        QVERIFY(f.A(kIdUndoNote)->isEnabled());
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        // The changes were ◎ on row 0, then ○ and ▲ on row 1. Undo walks back one at a time: ▲ to
        // ○, ○ to none, then ◎ to none.
        QCOMPARE(f.doc.MarkOf(1), Mark::Taikou);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.doc.MarkOf(1), Mark::None);
        QCOMPARE(f.doc.MarkOf(0), Mark::Honmei);
        // Row 1 is still current here: undo goes to the horse that was changed, not to the current
        // row.
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.doc.MarkOf(0), Mark::None);
        f.frame->OnIdle();
        QVERIFY(!f.A(kIdUndoNote)->isEnabled());
        QVERIFY(f.notes.runners.empty());
    }

    void markMenuShowsEachMarkWithItsKey() {
        MarksFixture f;
        QMenu* marks = f.frame->findChild<QMenu*>(QStringLiteral("markMenu"));
        QVERIFY(marks);
        QStringList texts, keys;
        for (QAction* a : marks->actions()) {
            if (a->isSeparator()) continue;
            texts << a->text();
            keys << a->shortcut().toString();
        }
        QCOMPARE(texts, QStringList({"◎ 本命", "○ 対抗", "▲ 単穴", "△ 連下", "☆ 穴", "注 注意",
                                     "× 消し", "印なし", "元に戻す"}));
        // shortcut() gives only the first key of an action. Clearing has two, 0 and Delete, so 0
        // must stay first to be the one shown.
        QCOMPARE(keys, QStringList({"1", "2", "3", "4", "5", "6", "7", "0", "Ctrl+Z"}));
        QCOMPARE(f.A(kIdMarkNone)->shortcuts().size(), 2);
        QCOMPARE(f.A(kIdHorseMemo)->shortcut().toString(), QStringLiteral("M"));
        // The submenu entry sets the mark at the current row.
        f.View()->SetCurrentRow(4);
        // The index counts separators as well, so this relies on the first three entries being
        // marks: 0 is ◎, 1 is ○, 2 is ▲.
        marks->actions()[2]->trigger();
        QCOMPARE(f.doc.MarkOf(4), Mark::Tanana);
    }

    void clickOnTheMarkCellOpensTheMarks() {
        MarksFixture f;
        CMarkStrip* strip = f.View()->MarkStrip();
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->RowRect(3).center());
        QMenu* marks = f.frame->findChild<QMenu*>(QStringLiteral("markMenu"));
        QTRY_VERIFY(marks->isVisible());
        // The click also makes the clicked row current, which is how the mark chosen next finds
        // its horse.
        QCOMPARE(f.View()->CurrentRow(), 3);
        f.A(kIdMarkHoshi)->trigger();
        marks->close();
        QCOMPARE(f.doc.MarkOf(3), Mark::Hoshi);
    }

    // A mark chosen by its key while the cell's menu is open closes the menu, as a click on its
    // entry does: left open, it took the next click on a cell, which opened no menu.
    void keyInTheMarkMenuClosesIt_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("mark");
        // Each row expects something other than the ○ the horse has when the menu opens: 7
        // replaces it, 0 clears it, and Ctrl+Z brings back the ◎ from before.
        QTest::newRow("×") << int(Qt::Key_7) << 0 << int(Mark::Keshi);
        QTest::newRow("印なし") << int(Qt::Key_0) << 0 << int(Mark::None);
        QTest::newRow("元に戻す") << int(Qt::Key_Z) << int(Qt::ControlModifier)
                                  << int(Mark::Honmei);
    }
    void keyInTheMarkMenuClosesIt() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, mark);
        MarksFixture f;
        QVERIFY(f.Active());
        f.View()->SetCurrentRow(3);
        // Two marks in a row, so that undo has an earlier mark to return to.
        QTest::keyClick(f.View(), Qt::Key_1);
        QTest::keyClick(f.View(), Qt::Key_2);
        f.frame->OnIdle();
        QCOMPARE(f.doc.MarkOf(3), Mark::Taikou);
        CMarkStrip* strip = f.View()->MarkStrip();
        QMenu* marks = f.frame->findChild<QMenu*>(QStringLiteral("markMenu"));
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->RowRect(3).center());
        QTRY_VERIFY(marks->isVisible());
        // The key goes to the menu and not to the table, since an open popup holds the keyboard.
        QTest::keyClick(marks, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.doc.MarkOf(3), Mark(mark));
        QTRY_VERIFY(!marks->isVisible());
        // The next click on a cell opens the menu there.
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->RowRect(5).center());
        QTRY_VERIFY(marks->isVisible());
        QCOMPARE(f.View()->CurrentRow(), 5);
        marks->close();
    }

    // On a day with notes the copy carries the memos, as the CSV save does: the last column.
    void copyCarriesTheMemos() {
        MarksFixture f;
        QVERIFY(f.Active());
        // With these two items the heading row has four columns, and the memo makes the fifth.
        f.doc.SetColumnItems({0, 1});
        QVERIFY(f.doc.SetHorseMemo(2, "内で<我慢>\n直線&伸びる"));
        QVERIFY(f.doc.SetMark(2, Mark::Taikou));
        // Emptied first, so that text left by something else cannot pass for the copy.
        QApplication::clipboard()->clear();
        QTest::keyClick(f.View(), Qt::Key_C, Qt::ControlModifier);
        // The last line ends in a newline too. Without chopped(1) the split would give an extra
        // empty line and the count of rows plus heading would be one too high.
        const QStringList lines =
            QApplication::clipboard()->text().chopped(1).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), qsizetype(f.doc.Rows().size() + 1));
        QCOMPARE(lines[0].split(QLatin1Char('\t')),
                 QStringList({"印", "枠番", "馬枠", "馬\u3000\u3000名", "メモ"}));
        const QStringList third = lines[3].split(QLatin1Char('\t'));
        QCOMPARE(third.size(), 5);
        QCOMPARE(third.first(), QStringLiteral("○"));
        // A newline inside a memo would break the tab-separated row, so the plain text has a space
        // there. The HTML below keeps it as a br and escapes the angle brackets and the ampersand.
        QCOMPARE(third.last(), QStringLiteral("内で<我慢> 直線&伸びる"));
        // A horse without a memo still gets its last, empty column, which keeps the rows equally
        // wide.
        QCOMPARE(lines[1].split(QLatin1Char('\t')).last(), QString());
        const QString html = QApplication::clipboard()->mimeData()->html();
        QVERIFY(html.contains(QStringLiteral("<th>メモ</th>")));
        QVERIFY(html.contains(QStringLiteral("<td>内で&lt;我慢&gt;<br>直線&amp;伸びる</td>")));
    }

    void storeStates_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("writable");
        QTest::newRow("ready") << int(StoreState::Ready) << true;
        QTest::newRow("read-only") << int(StoreState::ReadOnly) << false;
        QTest::newRow("unavailable") << int(StoreState::Unavailable) << false;
    }
    void storeStates() {
        QFETCH(int, state);
        QFETCH(bool, writable);
        MarksFixture f(static_cast<StoreState>(state));
        QVERIFY(f.Active());
        // The ids from kIdMarkHonmei to kIdRaceMemo must stay consecutive. A command placed
        // between them must be enabled exactly when the store is writable; undo, which also needs
        // something to undo, would fail here.
        for (int id = kIdMarkHonmei; id <= kIdRaceMemo; ++id)
            QCOMPARE(f.A(id)->isEnabled(), writable);
        QTest::keyClick(f.View(), Qt::Key_1);
        QCOMPARE(f.doc.MarkOf(0), writable ? Mark::Honmei : Mark::None);
        // One key makes one write. In the other states the store is not even asked.
        QCOMPARE(f.notes.writes, writable ? 1 : 0);
    }

    void failedWriteSaysSoAndKeepsTheEarlierMark() {
        MarksFixture f;
        QVERIFY(f.Active());
        QTest::keyClick(f.View(), Qt::Key_1);
        // Turned on after the first mark went through, so there is an earlier mark to keep, both
        // in the document and in the store.
        f.notes.failWrites = true;
        f.notes.error = "disk full";
        const std::size_t before = f.notifier.messages.size();
        QTest::keyClick(f.View(), Qt::Key_7);
        QCOMPARE(f.doc.MarkOf(0), Mark::Honmei);
        QCOMPARE(f.notes.runners.begin()->second.mark, Mark::Honmei);
        QCOMPARE(f.notifier.messages.size(), before + 1);
        // The notifier gets its text in Shift-JIS, so it is converted before the search for the
        // UTF-8 literal. Only this part of the wording is fixed.
        QVERIFY(Utf8FromSjis(f.notifier.messages.back()).find("保存できません") !=
                std::string::npos);
    }

    void memosThroughTheirDialog() {
        MarksFixture f;
        f.View()->SetCurrentRow(1);
        AnswerNoteDialog(QStringLiteral("外枠から\n差し"));
        QTRIGGER(f.frame.get(), "actionHorseMemo");
        QCOMPARE(f.doc.HorseMemoOf(1), std::string("外枠から\n差し"));
        AnswerNoteDialog(QStringLiteral("ignored"), false);
        QTRIGGER(f.frame.get(), "actionHorseMemo");
        QCOMPARE(f.doc.HorseMemoOf(1), std::string("外枠から\n差し"));

        // The race memo stands in the race-info band, cut to fit, whole in its tooltip.
        const QString memo = QStringLiteral("前残りの馬場。") + QString(60, QChar(u'長'));
        AnswerNoteDialog(memo);
        QTRIGGER(f.frame.get(), "actionRaceMemo");
        QCOMPARE(QString::fromStdString(f.doc.RaceMemo()), memo);
        QLabel* box = f.frame->RaceInfoBar()->RaceMemoBox();
        QVERIFY(box->text().startsWith(QStringLiteral("前残りの馬場。")));
        QVERIFY(box->text().endsWith(QChar(u'…')));
        QCOMPARE(box->toolTip(), memo);
        // Another race has none; undo takes the memo back.
        TRIGGER(f, "actionNextRace");
        QCOMPARE(box->text(), QString());
        TRIGGER(f, "actionPreviousRace");
        QVERIFY(box->text().startsWith(QStringLiteral("前残りの馬場。")));
        // Changing races in between does not drop the undo step, and the latest change is the race
        // memo, not the horse memo set before it.
        QTRIGGER(f.frame.get(), "actionUndoNote");
        QCOMPARE(box->text(), QString());
    }

    // What the memo box takes: a paste leaves out control characters; OK on a memo longer than
    // the store keeps says why and stays open.
    void theMemoBoxKeepsOnlyWhatAMemoCanHold() {
        CDlgNoteEdit dialog(QStringLiteral("馬ﾒﾓ"), QString());
        auto* edit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("noteText"));
        // ESC and BEL are dropped, but the "[2J" after ESC is ordinary text and stays, as do the
        // tab and the newline.
        QApplication::clipboard()->setText(QStringLiteral("逃げ\x1b[2J\t先行\n\x07差し"));
        edit->paste();
        QCOMPARE(dialog.Text(), QStringLiteral("逃げ[2J\t先行\n差し"));
        edit->setPlainText(QString(10001, QChar(u'長')));
        bool warned = false;
        // Queued before accept(), which does not return while the warning is open. For that reason
        // the reference to the local flag is still valid when the timer fires.
        QTimer::singleShot(0, [&warned] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            warned = box != nullptr;
            if (box) box->accept();
        });
        dialog.accept();
        QVERIFY(warned);
        // Rejected is also the result of a QDialog that has not been closed yet; an accepted one
        // would give Accepted.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));  // not accepted: still open
    }

    void marksSetElsewhereShowOnActivation() {
        MarksFixture f;
        RunnerKey key = f.doc.KeyOf(0);
        // Written straight into the store, past the document, as a change from elsewhere would be.
        // The document still answers with what it read earlier until the activation event makes it
        // look again.
        f.notes.runners[key] = RunnerNote{key, "", Mark::Keshi, ""};
        QCOMPARE(f.doc.MarkOf(0), Mark::None);
        QEvent activate(QEvent::WindowActivate);
        // sendEvent delivers the event before it returns, so the mark can be checked at once
        // without waiting for a real activation.
        QApplication::sendEvent(f.frame.get(), &activate);
        QCOMPARE(f.doc.MarkOf(0), Mark::Keshi);
    }
};

KEBARIO_QTEST_MAIN(TestMarksCommands)
#include "test_marks_commands.moc"

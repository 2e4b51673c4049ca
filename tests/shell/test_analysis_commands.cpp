// The odds and development windows as the main window drives them: their commands, the
// refresh after every document update, their context menus.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <functional>
#include <memory>

#include "CanvasProbe.h"
#include "FrameFixture.h"
#include "OddsFixture.h"
#include "QtTestSupport.h"
#include "analysis/DlgBaseOdds.h"
#include "analysis/DlgDevelopment.h"
#include "qt/FontSetup.h"
#include "qt/QtSettingsStore.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"

// The window as the main window drives it.
class TestBaseOddsCommands : public QObject {
    Q_OBJECT

    // A day of two races at 東京, 01R with 9 runners and odds, 02R with 9 runners and none.
    struct Day {
        QTemporaryDir dir;
        QString runnerPath;
        Day() {
            QByteArray runners, odds;
            for (const char* race : {"265301", "265302"})
                for (int h = 1; h <= 9; ++h) {
                    QByteArray line =
                        "05" + QByteArray(race) + QByteArray::number(h).rightJustified(2, '0');
                    runners += line.leftJustified(168, ' ') + "\r\n";
                }
            const BaseOdds r = OddsFixture::Record(90);
            odds += QByteArray("0526530190") +
                    QByteArray::fromStdString(std::string(r.winOddsText.view())) +
                    QByteArray::fromStdString(std::string(r.placeOddsText.view())) +
                    QByteArray::fromStdString(std::string(r.quinellaOddsText.view())) + "\r\n";
            runnerPath = Write("KYA261219.txt", runners);
            Write("OZ261219.txt", odds);
        }
        QString Write(const QString& name, const QByteArray& content) {
            QFile file(dir.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(content);
            return file.fileName();
        }
    };

    // Takes note of the development window's caption when the odds window's message comes.
    struct NotingNotifier : RecordingNotifier {
        std::function<QString()> note;
        QStringList notes;
        void Notify(std::string_view text, NotifyIcon icon) override {
            RecordingNotifier::Notify(text, icon);
            if (note) notes << note();
        }
    };

    struct Frame : BasicFrameFixture<NotingNotifier> {
        void Trigger(int id) {
            A(id)->trigger();
            frame->OnIdle();
        }
        CDlgBaseOdds* Odds() const { return frame->findChild<CDlgBaseOdds*>(); }
    };

  private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void oddsCommandAndARaceWithoutOdds() {
        Day day;
        Frame f;
        f.frame->UpdateCommandStates();
        QVERIFY(!f.A(kIdOdds)->isEnabled());
        QVERIFY(f.frame->OpenDay(day.runnerPath));
        f.frame->OnIdle();
        QVERIFY(f.A(kIdOdds)->isEnabled());
        QVERIFY(!f.Odds());
        f.Trigger(kIdOdds);
        CDlgBaseOdds* odds = f.Odds();
        QVERIFY(odds && odds->isVisible());
        QCOMPARE(odds->DisplayForm(), int(f.frame->QuinellaForm()));
        QCOMPARE(odds->findChild<QPushButton*>(QStringLiteral("quinellaHeading"))->text(),
                 QStringLiteral("馬連"));

        // The form commands reach the open window and redraw its quinella panel.
        f.Trigger(kIdQuinellaStandard);
        QCOMPARE(odds->DisplayForm(), kQuinellaStandard);
        QVERIFY(CanvasProbe{odds->Canvas()}.All(QRect(122, 1, 20, 1), QColor(Qt::white)));
        f.Trigger(kIdQuinellaAll);
        QCOMPARE(odds->DisplayForm(), kQuinellaAll);
        QCOMPARE(CanvasProbe{odds->Canvas()}.At(122, 0), QColor(Qt::white));  // band from row 0

        // A race change refreshes it; axis 7 goes back to 1.
        for (int i = 0; i < 6; ++i) odds->NextAxis();
        QCOMPARE(odds->AxisHorse(), 7);
        f.doc.SortByItem(true, 1, true);
        QCOMPARE(odds->AxisHorse(), 1);

        // 02R has no odds: the message once, with the caption, the race list and the
        // development window already on 02R; the window says so; the odds command stays on.
        f.notifier.note = [&] {
            auto* development = f.frame->findChild<CDlgDevelopment*>();
            auto* races = f.frame->findChild<QComboBox*>(QStringLiteral("raceList"));
            return f.frame->windowTitle() + QLatin1Char('|') + races->currentText() +
                   QLatin1Char('|') + (development ? development->windowTitle() : QString());
        };
        f.Trigger(kIdDevelopment);
        f.Trigger(kIdNextRace);
        QTRY_COMPARE(f.notifier.messages, (std::vector<std::string>{NoOddsMessage()}));
        QCOMPARE(f.notifier.notes.size(), 1);
        const QStringList seen = f.notifier.notes[0].split(QLatin1Char('|'));
        QCOMPARE(seen.size(), 3);
        for (const QString& text : seen)
            QVERIFY2(text.contains(QStringLiteral("02R")), qPrintable(text));
        QVERIFY(odds->isVisible());
        QVERIFY(odds->ShowsNoOddsText());
        f.frame->OnIdle();
        QVERIFY(f.A(kIdOdds)->isEnabled());
        // Back at 01R its odds show again, and nothing more is said.
        f.Trigger(kIdPreviousRace);
        QVERIFY(!odds->ShowsNoOddsText());
        QVERIFY(CanvasProbe{odds->Canvas()}.Has(QRect(0, 0, 60, 17), QColor(0, 255, 0)));
        f.Trigger(kIdNextRace);
        f.Trigger(kIdPreviousRace);
        QCoreApplication::processEvents();
        QCOMPARE(f.notifier.messages.size(), std::size_t(1));
        QVERIFY(f.A(kIdOdds)->isEnabled());
        // The odds command on a race without odds opens the window with its text.
        odds->hide();
        f.Trigger(kIdNextRace);
        f.Trigger(kIdOdds);
        QVERIFY(odds->isVisible() && odds->ShowsNoOddsText());
    }

    // The frame's keys reach it from the odds window; opening a window by its key leaves the
    // keyboard with the table, which goes on taking the table's keys.
    void framesKeysWorkFromTheAnalysisWindows() {
        Day day;
        Frame f;
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowActive(f.frame.get()));
        QVERIFY(f.frame->OpenDay(day.runnerPath));
        f.frame->OnIdle();
        auto* races = f.frame->findChild<QComboBox*>(QStringLiteral("raceList"));
        QTest::keyClick(f.View(), Qt::Key_F7);
        f.frame->OnIdle();
        CDlgBaseOdds* odds = f.Odds();
        QVERIFY(odds && odds->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), f.frame.get());
        QCOMPARE(QApplication::focusWidget(), f.View());
        QVERIFY(!odds->isHidden());

        // The user clicks into the odds window: F8 and Ctrl+PgDn/PgUp work from there.
        odds->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), odds);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
        f.frame->OnIdle();
        auto* development = f.frame->findChild<CDlgDevelopment*>();
        QVERIFY(development && development->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), f.View());

        odds->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), odds);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
        f.frame->OnIdle();
        QVERIFY(races->currentText().contains(QStringLiteral("02R")));
        QVERIFY(odds->ShowsNoOddsText());
        QCOMPARE(QApplication::activeWindow(), odds);  // the keys do not take the focus away
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
        f.frame->OnIdle();
        QVERIFY(races->currentText().contains(QStringLiteral("01R")));
        QVERIFY(!odds->ShowsNoOddsText());
        // Esc still closes the window itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!odds->isVisible());
    }

    // A column change redraws the table alone: the odds window keeps its axis and shows no
    // message, the development window keeps its caption.
    void columnChangeLeavesTheAnalysisWindowsAlone() {
        Day day;
        Frame f;
        QVERIFY(f.frame->OpenDay(day.runnerPath));
        f.frame->OnIdle();
        f.Trigger(kIdOdds);
        f.Trigger(kIdDevelopment);
        CDlgBaseOdds* odds = f.Odds();
        QVERIFY(odds);
        for (int i = 0; i < 2; ++i) odds->NextAxis();
        QCOMPARE(odds->AxisHorse(), 3);
        auto* development = f.frame->findChild<CDlgDevelopment*>();
        QVERIFY(development);
        development->setWindowTitle(QStringLiteral("marked"));
        const int messages = int(f.notifier.messages.size());
        f.doc.SetColumnItems({0, 1, 5});
        QCOMPARE(odds->AxisHorse(), 3);
        QCOMPARE(development->windowTitle(), QStringLiteral("marked"));
        QCOMPARE(int(f.notifier.messages.size()), messages);
        // A sort is a change of the race's order: both follow it.
        f.doc.SortByItem(true, 1, true);
        QCOMPARE(odds->AxisHorse(), 1);
        QVERIFY(development->windowTitle() != QStringLiteral("marked"));
    }

    void hiddenWindowTellsOnceAndKeepsTheOdds() {
        Day day;
        Frame f;
        QVERIFY(f.frame->OpenDay(day.runnerPath));
        f.frame->OnIdle();
        f.Trigger(kIdOdds);
        CDlgBaseOdds* odds = f.Odds();
        odds->close();
        QVERIFY(odds->isHidden());
        f.Trigger(kIdNextRace);  // 02R: no odds, while hidden
        QTRY_COMPARE(f.notifier.messages.size(), std::size_t(1));
        QVERIFY(odds->isHidden());
        // Browsing on says nothing more that day, hidden or not.
        f.Trigger(kIdPreviousRace);
        f.Trigger(kIdNextRace);
        f.Trigger(kIdPreviousRace);
        QCoreApplication::processEvents();
        QCOMPARE(f.notifier.messages.size(), std::size_t(1));
        // The odds stayed: the command shows 01R's.
        QVERIFY(f.A(kIdOdds)->isEnabled());
        f.Trigger(kIdOdds);
        QVERIFY(odds->isVisible() && !odds->ShowsNoOddsText());
    }

    void contextMenuWithTheFormTicks() {
        Day day;
        Frame f;
        QVERIFY(f.frame->OpenDay(day.runnerPath));
        f.frame->OnIdle();
        f.Trigger(kIdQuinellaStandard);
        f.Trigger(kIdOdds);
        CDlgBaseOdds* odds = f.Odds();
        QVERIFY(QTest::qWaitForWindowExposed(odds));
        QMenu* menu = f.OddsMenu();
        QCOMPARE(odds->ContextMenu(), menu);
        QTest::mouseClick(odds, Qt::RightButton, {}, QPoint(90, 200));
        QTRY_VERIFY(menu->isVisible());
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts, (QStringList{QStringLiteral("次のレース"), QStringLiteral("前のレース"),
                                     QStringLiteral("-"), QStringLiteral("ｵｯｽﾞ表示形式")}));
        QVERIFY(f.A(kIdQuinellaStandard)->isChecked());
        QVERIFY(!f.A(kIdQuinellaAll)->isChecked());
        menu->hide();
    }
};

class TestDevelopmentCommand : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void commandFollowsTheRaceAndShowsItsMenu() {
        const QString sample = QStringLiteral(KEBARIO_SAMPLES_DIR "/KYB261219.txt");
        if (!QFile::exists(sample)) QSKIP("no sample day");
        QtSettingsStore store;
        RecordingNotifier notifier;
        CNuvraDoc doc(store, notifier);
        doc.OnNewDocument();
        CMainFrame frame(doc, store);
        frame.UpdateCommandStates();
        QVERIFY(!frame.Action(kIdDevelopment)->isEnabled());
        QVERIFY(frame.OpenDay(sample));
        frame.OnIdle();
        QVERIFY(frame.Action(kIdDevelopment)->isEnabled());
        frame.Action(kIdDevelopment)->trigger();
        auto* window = frame.findChild<CDlgDevelopment*>();
        QVERIFY(window && window->isVisible());
        QVERIFY(window->windowTitle().endsWith(QStringLiteral("01R -")));

        // Hidden, it still follows the race and a sort.
        window->close();
        frame.Action(kIdNextRace)->trigger();
        frame.OnIdle();
        QVERIFY(window->windowTitle().endsWith(QStringLiteral("02R -")));
        const QImage before = window->Canvas();
        doc.SortByItem(true, 0, true);  // by horse number, descending
        QVERIFY(window->Canvas() != before);
        std::vector<int> firstRow;
        for (const StyleBox& b : window->Lists()[0]) firstRow.push_back(b.horse);
        QVERIFY(std::is_sorted(firstRow.rbegin(), firstRow.rend()));

        // The same window comes back.
        frame.Action(kIdDevelopment)->trigger();
        QCOMPARE(frame.findChildren<CDlgDevelopment*>().size(), qsizetype(1));
        QVERIFY(window->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QTest::mouseClick(window, Qt::RightButton, {}, QPoint(150, 70));
        QMenu* menu = window->ContextMenu();
        QVERIFY(menu);
        QTRY_VERIFY(menu->isVisible());
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(texts, (QStringList{QStringLiteral("次のレース"), QStringLiteral("前のレース"),
                                     QStringLiteral("-"), QStringLiteral("複合ｿｰﾄ..."),
                                     QStringLiteral("-"), QStringLiteral("オッズ表示..."),
                                     QStringLiteral("展開表示..."), QStringLiteral("-"),
                                     QStringLiteral("項目変更...")}));
        QCOMPARE(menu->actions()[0], frame.Action(kIdNextRace));  // the main window's commands
        menu->hide();
        QVERIFY(notifier.messages.empty());
    }
};

// Where the two windows open and what of their places is kept.
class TestAnalysisWindowPlaces : public QObject {
    Q_OBJECT

    static constexpr int kUnset = INT_MIN;

    // The main window on the sample day, at the screen's top left and narrow enough to leave
    // room at its right unless it keeps the first start's width; the odds window opened first,
    // then the development window.
    struct Frame : FrameFixture {
        void Open(bool narrow = true) {
            frame->show();
            QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
            if (narrow) {
                frame->move(0, 0);
                frame->resize(400, 440);
            }
            OpenSampleDay();
            for (int id : {kIdOdds, kIdDevelopment}) {
                A(id)->trigger();
                frame->OnIdle();
            }
            QVERIFY(Odds() && Development());
            QVERIFY(QTest::qWaitForWindowExposed(Odds()));
            QVERIFY(QTest::qWaitForWindowExposed(Development()));
        }
        CDlgBaseOdds* Odds() const { return frame->findChild<CDlgBaseOdds*>(); }
        CDlgDevelopment* Development() const { return frame->findChild<CDlgDevelopment*>(); }
        QRect Table() const { return QRect(View()->mapToGlobal(QPoint(0, 0)), View()->size()); }
    };

    static int Stored(const char* section, const char* name) {
        QtSettingsStore store;
        return store.GetInt(section, name, kUnset);
    }

  private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void init() { ClearSettings(); }
    void cleanup() { ClearSettings(); }

    void besideTheTableNotOverTheBars_data() {
        QTest::addColumn<bool>("narrow");
        QTest::newRow("room at the right") << true;
        QTest::newRow("the first start's width: no room beside") << false;
    }

    void besideTheTableNotOverTheBars() {
        QFETCH(bool, narrow);
        Frame f;
        f.Open(narrow);
        const QRect screen = f.frame->screen()->availableGeometry();
        const QRect main = f.frame->frameGeometry();
        const QRect table = f.Table();
        const QRect bars(main.topLeft(), QPoint(main.right(), table.top() - 1));
        const QRect odds = f.Odds()->frameGeometry();
        const QRect development = f.Development()->frameGeometry();
        for (const QRect& w : {odds, development}) {
            QVERIFY(screen.contains(w));
            QVERIFY(!w.intersects(bars));
        }
        QVERIFY(!odds.intersects(development));
        // With room at the right the odds window is beside the frame, level with the table.
        if (narrow) QCOMPARE(odds.topLeft(), QPoint(main.right() + 1, table.top()));
        // Opened and left there, neither place is kept: next time they go beside the table
        // again, wherever it is then.
        f.Restart();
        QCOMPARE(Stored("OddsWindow", "left"), kUnset);
        QCOMPARE(Stored("DevelopmentWindow", "top"), kUnset);
    }

    void wherePutIsWhereItOpens() {
        Frame f;
        f.Open();
        f.Odds()->move(300, 120);
        f.Odds()->close();  // hidden, its place still counts
        f.Restart();
        QCOMPARE(Stored("OddsWindow", "left"), 300);
        QCOMPARE(Stored("OddsWindow", "top"), 120);
        f.Open();
        QCOMPARE(f.Odds()->frameGeometry().topLeft(), QPoint(300, 120));
    }

    // The exit command closes the main window first: the place is the one the window had then,
    // whatever it reports afterwards.
    void exitCommandKeepsThePlaceAtTheClose() {
        Frame f;
        f.Open();
        f.Development()->move(420, 300);
        QTRIGGER(f.frame.get(), "actionExit");
        f.Development()->move(0, 0);  // as an unmap may leave it
        f.frame.reset();
        QVERIFY(f.store.Sync());
        QCOMPARE(Stored("DevelopmentWindow", "left"), 420);
        QCOMPARE(Stored("DevelopmentWindow", "top"), 300);
        QCOMPARE(Stored("OddsWindow", "left"), kUnset);
    }

    void aPlaceOffTheScreenComesBackOn() {
        {
            QtSettingsStore store;
            store.SetInt("OddsWindow", "left", 5000);
            store.SetInt("OddsWindow", "top", -4000);
            store.SetInt("DevelopmentWindow", "left", INT_MIN + 1);
            store.SetInt("DevelopmentWindow", "top", INT_MAX);
            QVERIFY(store.Sync());
        }
        Frame f;
        f.Open();
        const QRect screen = f.frame->screen()->availableGeometry();
        QVERIFY(screen.contains(f.Odds()->frameGeometry()));
        QVERIFY(screen.contains(f.Development()->frameGeometry()));
    }
};

KEBARIO_QTEST_MAIN(TestBaseOddsCommands, TestDevelopmentCommand, TestAnalysisWindowPlaces)

#include "test_analysis_commands.moc"

/*
 * Drives a whole main frame from the outside and checks what a user would meet: menus, lists,
 * title, bands, clipboard, stored placement and messages. A test usually writes a small day to
 * disk, builds a fixture holding a document, a frame, a notifier and a settings store, and then
 * acts through named actions, widget signals, key presses or drop events. Commands that change
 * race move only the list at first; the frame's idle pass carries the choice into the document and
 * refreshes ticks and greying, so most checks follow OnIdle. Settings are the state shared between
 * tests and are cleared before each one, which is why stored values must be written before the
 * fixture is built.
 */
#include <fcntl.h>
#include <semaphore.h>

#include <QAbstractEventDispatcher>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <array>
#include <climits>
#include <memory>

#include "ArchiveWriters.h"
#include "CoreTestSupport.h"
#include "FrameFixture.h"
#include "QtTestSupport.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "items/ColumnCatalog.h"
#include "items/ItemTable.h"
#include "qt/FileDialogs.h"
#include "qt/FontSetup.h"
#include "qt/QtSettingsStore.h"
#include "qt/QtText.h"
#include "settings/DataFileNames.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"
#include "shell/RaceChoiceBar.h"
#include "shell/RaceInfoBar.h"
#include "table/NuvraView.h"
#include "table/TablePainter.h"

namespace {

// One small day: 中山 (06) races 01R and 02R come first in the file, then 東京 (05) races
// 01R to 03R, six runners each. The programme file knows 東京 01R and 02R only; the odds file
// holds one line so that the odds file is enabled.
struct SmallDay {
    TempDir dir;
    QString runnerPath;

    // Each race key is year, meeting, day and race: "265301" under place "05" appears in the
    // window title as 26年5回 東京3日- 01R. The programme lines repeat place and key, then carry the
    // date and the start time: 05265301, 20261219, 0955 shows as 発走09:55 in the race-name box. The
    // tests rely on these numbers, so a change here must be followed through their expected texts.
    SmallDay() {
        runnerPath = QPath(WriteDay(
            dir, {.runners = RunnerLines("06", {"265401", "265402"}, 6) +
                             RunnerLines("05", {"265301", "265302", "265303"}, 6),
                  .odds = Line("0526530106", kOddsWidth),
                  .programme = Line("05265301202612190955120011111500000", kProgrammeWidth) +
                               Line("05265302202612191025180022111500000", kProgrammeWidth)}));
    }
    // Builds a path in the day's directory from a bare file name. The name need not be one of
    // those written above: one test asks for a lower-case ba261219.txt to get a path that the
    // settings sheet refuses.
    QString Path(const char* name) const { return QPath(dir.Path(name)); }
};

// Counts the document's update calls: a change applied twice shows here.
struct UpdateCounter : DocView {
    int count = 0;
    // The kind of change is ignored, so a title or sort update would count just as a new race
    // does. A test that expects an exact count must therefore add the counter after the day has
    // been opened.
    void OnUpdate(DocChange) override { ++count; }
};

// Triggers a command by name as the user would, then lets the idle pass apply its effects.
#define TRIGGER(f, name)                   \
    do {                                   \
        QTRIGGER((f).frame.get(), (name)); \
        (f).frame->OnIdle();               \
    } while (false)

// Venue and Race read the selection held by the document, while Venues and Races give the list
// widgets. Keeping the two apart lets a test see the moment when a list has already moved but the
// document still shows the old race. The document's texts are Shift-JIS and are converted before
// they are compared.
struct MainFrameFixture : FrameFixture {
    QComboBox* Venues() const { return frame->RaceChoiceBar()->VenueList(); }
    QComboBox* Races() const { return frame->RaceChoiceBar()->RaceList(); }
    QString Venue() const { return FromSjis(SelectedVenueTextOf(doc)); }
    QString Race() const { return FromSjis(SelectedRaceTextOf(doc)); }
};

// Writes through a store of its own and syncs at once, so that a frame built afterwards finds the
// value. Call it before constructing the fixture, since the tests using it check what a frame
// takes from the settings at its start.
void StoreInt(const char* section, const char* name, int value) {
    QtSettingsStore store;
    store.SetInt(section, name, value);
    store.Sync();
}

// Delivers a mouse move with no button held straight to the widget, so no real pointer is needed.
// sendEvent runs the handler before it returns, which is why the event can live on the stack and
// why the caller can check the result on its next line.
void SendMove(QWidget* target, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), QPointF(target->mapToGlobal(pos)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

QStringList ItemTexts(const QComboBox* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
    return out;
}

// Gives the entries in menu order with "-" for a separator. A submenu counts as a single entry
// with its title, so its own entries have to be listed by a separate call.
QStringList MenuTexts(const QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

}  // namespace

// Answers every open-file dialog with one file and counts the questions.
struct OpenAnswer : FileDialogs {
    // An empty path makes the answer a cancelled dialog.
    QString path;
    int asked = 0;
    // Counts the question before looking at the path, so a cancelled dialog counts too. No window
    // opens and the call returns at once, which lets a test click a browse button and then OK in
    // one go.
    std::optional<OpenChoice> ChooseOpenFile(QWidget*, const QString&, const QString&,
                                             const std::string&) override {
        ++asked;
        if (path.isEmpty()) return {};
        return OpenChoice{path, {}};
    }
};

// Takes the addresses the program hands to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    // Filled in the order of the calls, so a test can tell the first address from the second.
    QList<QUrl> urls;
  public slots:
    // QDesktopServices finds this by its name, given as the string "open", through the meta-object
    // system. It must therefore stay a slot taking a const QUrl&; renaming it would compile and
    // then catch nothing.
    void open(const QUrl& url) { urls << url; }
};

// Qt Test runs the private slots one after another as tests. A slot whose name ends in _data is
// not a test but fills the table for the slot of the same name, which then runs once per row and
// reads its values with QFETCH.
class TestMainFrame : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before every test function and again before each data row. Frames store
    // their placement, bands and odds form, so without the clearing one test's leftovers would
    // decide how the next test's window starts.
    void init() { ClearSettings(); }

    // Compares complete lists, so an entry that is added, moved or reworded has to be changed here
    // as well. The texts mix half-width and full-width kana and must match character for
    // character.
    void menusCarryTheirEntries() {
        MainFrameFixture f;
        const QList<QAction*> top = f.frame->menuBar()->actions();
        QStringList titles;
        for (QAction* a : top) titles << a->text();
        QCOMPARE(titles,
                 QStringList({"ﾌｧｲﾙ(&F)", "分析", "設定", "表示(&V)", "移動(&G)", "ﾍﾙﾌﾟ(&H)"}));
        QCOMPARE(
            MenuTexts(top[0]->menu()),
            QStringList({"Nuvraﾃﾞｰﾀの読みこみ...", "CSV形式で保存...", "自分の指数の読みこみ...",
                         "成績の読みこみ...", "自分の指数の一覧...", "-", "開催日一覧...",
                         "前の開催日", "次の開催日", "最近開いた日(&R)", "-", "印刷ﾌﾟﾚﾋﾞｭｰ(&V)",
                         "ﾌﾟﾘﾝﾀ設定...", "印刷(&P)...", "-", "ケバリオの終了(&X)"}));
        QCOMPARE(MenuTexts(top[1]->menu()),
                 QStringList({"複合ｿｰﾄ...", "オッズ表示...", "展開表示...", "-", "項目変更...", "-",
                              "レースメモ...", "元に戻す", "印の一覧...", "-", "注目馬の一覧...",
                              "馬の履歴...", "成績集計..."}));
        QCOMPARE(
            MenuTexts(top[2]->menu()),
            QStringList({"Nuvraﾃﾞｰﾀﾌｧｲﾙ設定...", "ﾃﾞｰﾀの保存場所...", "-", "ﾌｧｲﾙの変更を見張る",
                         "起動時に前回の日を開く", "-", "◎は1ﾚｰｽに1頭"}));
        QCOMPARE(MenuTexts(top[3]->menu()), QStringList({"ﾂｰﾙ ﾊﾞｰ(&T)", "ﾚｰｽ選択ﾊﾞｰ", "ﾚｰｽ情報ﾊﾞｰ",
                                                         "ｽﾃｰﾀｽ ﾊﾞｰ(&S)", "-", "ｵｯｽﾞ表示形式"}));
        // The odds-form entry is the last one of the view menu and is itself a submenu; MenuTexts
        // showed only its title above, so its two entries are read here.
        QCOMPARE(MenuTexts(top[3]->menu()->actions().last()->menu()),
                 QStringList({"標準", "全て表示"}));
        QCOMPARE(MenuTexts(top[4]->menu()),
                 QStringList({"次のレース", "前のレース", "-", "次の開催場所", "前の開催場所", "-",
                              "次の発走", "前の発走", "-", "馬名で探す..."}));
        QCOMPARE(MenuTexts(top[5]->menu()),
                 QStringList({"NuvraのHPへ", "-", "ﾍﾙﾌﾟ", "ﾊﾞｰｼﾞｮﾝ情報(&A)..."}));
        QCOMPARE(MenuTexts(f.TableMenu()), QStringList({"開催場所",
                                                        "ﾚｰｽ番号",
                                                        "次のレース",
                                                        "前のレース",
                                                        "-",
                                                        "複合ｿｰﾄ...",
                                                        "-",
                                                        "オッズ表示...",
                                                        "展開表示...",
                                                        "-",
                                                        "項目変更...",
                                                        "-",
                                                        "印",
                                                        "馬ﾒﾓ...",
                                                        "レースメモ...",
                                                        "馬の覚え書き...",
                                                        "注目馬に入れる...",
                                                        "馬の履歴...",
                                                        "-",
                                                        "ｺﾋﾟｰ"}));
        QCOMPARE(MenuTexts(f.OddsMenu()),
                 QStringList({"次のレース", "前のレース", "-", "ｵｯｽﾞ表示形式"}));
        // The two list names are never commands; the rest are the menu bar's own actions.
        QVERIFY(!f.TableMenu()->actions()[0]->isEnabled());
        QVERIFY(!f.TableMenu()->actions()[1]->isEnabled());
        // Separators take an index too: 0 and 1 are the list names, 2 and 3 the race steps, 4 a
        // separator and 5 the sort. Comparing pointers shows that the context menu holds the very
        // action of the menu bar, so greying it in one place greys it in the other.
        QCOMPARE(f.TableMenu()->actions()[5], f.A(kIdCompositeSort));

        QCOMPARE(f.A(kIdLoad)->statusTip(), QStringLiteral("Nuvraﾃﾞｰﾀﾌｧｲﾙをﾛｰﾄﾞします"));
        QCOMPARE(f.A(kIdLoad)->toolTip(), QStringLiteral("ﾃﾞｰﾀﾛｰﾄﾞ"));
        QCOMPARE(f.A(kIdHomePage)->toolTip(), QStringLiteral("https://example.invalid/kebario"));
        QCOMPARE(f.A(kIdLoad)->objectName(), QStringLiteral("actionLoad"));
    }

    // Buttons are recognised by object name rather than by text, since a toolbar shows icons. The
    // loop that follows then requires an icon on each button that is not a separator.
    void toolbarButtonsInOrder() {
        MainFrameFixture f;
        auto* bar = f.frame->findChild<QToolBar*>(QStringLiteral("toolBar"));
        QVERIFY(bar);
        QStringList names;
        for (QAction* a : bar->actions()) names << (a->isSeparator() ? "-" : a->objectName());
        QCOMPARE(names, QStringList({"actionLoad", "-", "actionPrint", "actionPrintPreview", "-",
                                     "actionCompositeSort", "actionDevelopment", "actionOdds",
                                     "actionColumns", "-", "actionPreviousRace", "actionNextRace",
                                     "-", "actionHelp", "actionHomePage"}));
        for (QAction* a : bar->actions())
            if (!a->isSeparator()) QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
        // Each band in its own row.
        QVERIFY(f.frame->toolBarBreak(f.frame->RaceChoiceBar()));
        // toolBarBreak tells whether a break stands before the given bar, which is what makes it
        // start a new row.
        QVERIFY(f.frame->toolBarBreak(f.frame->RaceInfoBar()));
    }

    void acceleratorsAndNoOpenOrSave() {
        MainFrameFixture f;
        QCOMPARE(f.A(kIdNewDocument)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
        QCOMPARE(f.A(kIdPrint)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        QCOMPARE(f.A(kIdHelp)->shortcut(), QKeySequence(Qt::Key_F1));
        QCOMPARE(f.A(kIdExit)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        QCOMPARE(f.A(kIdRaceMemo)->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_M));
        // Searches all descendants of the frame instead of the command table, so an action made
        // elsewhere in the window cannot take Ctrl+O or Ctrl+S unnoticed.
        for (QAction* a : f.frame->findChildren<QAction*>()) {
            QVERIFY(a->shortcut() != QKeySequence(Qt::CTRL | Qt::Key_O));
            QVERIFY(a->shortcut() != QKeySequence(Qt::CTRL | Qt::Key_S));
        }
    }

    // Holds the command table and the window's actions together from the table's side. Each row
    // must have a name and an id of its own and exactly one action of that name in the frame,
    // because commands are triggered by looking the name up; a duplicate would make that lookup
    // ambiguous.
    void everyCommandIsOneNamedAction() {
        MainFrameFixture f;
        QSet<QString> names;
        QSet<int> ids;
        for (const Command& c : Commands()) {
            const QString name = QLatin1String(c.objectName);
            QVERIFY2(name.startsWith(QStringLiteral("action")), c.objectName);
            QVERIFY2(!names.contains(name) && !ids.contains(c.id), c.objectName);
            names << name;
            ids << c.id;
            // Compares addresses, not contents: the lookup has to return the row inside the same
            // table that Commands gives out, not a copy of it.
            QCOMPARE(FindCommand(c.id), &c);
            const QList<QAction*> found = f.frame->findChildren<QAction*>(name);
            QCOMPARE(found.size(), 1);
            QAction* a = found.first();
            QCOMPARE(a, f.A(c.id));
            QCOMPARE(a->text(), QString::fromUtf8(c.text));
            QCOMPARE(a->statusTip(), QString::fromUtf8(c.prompt));
            // A row without a tooltip is skipped, since QAction then reports one derived from its
            // text and there is nothing in the table to compare it with.
            if (c.tooltip && *c.tooltip) QCOMPARE(a->toolTip(), QString::fromUtf8(c.tooltip));
            // For ticks, icons and shortcuts only presence is compared: a null in the row must
            // mean that the action has none, and a non-null that it has one.
            QCOMPARE(a->isCheckable(), c.ticked != nullptr);
            QCOMPARE(a->icon().isNull(), c.icon == nullptr);
            QCOMPARE(a->shortcut().isEmpty(), c.shortcut == nullptr);
        }
        // Repeated names were refused in the loop, so this is the number of commands. Adding or
        // removing a command means changing it here.
        QCOMPARE(names.size(), 56);
        QVERIFY(!FindCommand(57601));  // open is not offered
    }

    // "before" is the state with no day loaded and "after" the state once the small day is open.
    // The day opens at 01R of 東京, with 02R behind it, so next race becomes available while
    // previous race stays greyed in both columns.
    void commandRules_data() {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        const struct {
            int id;
            bool before, after;
        } rows[] = {
            {kIdLoad, true, true},           {kIdDataSettings, true, true},
            {kIdCsvExport, false, true},     {kIdPrintPreview, false, true},
            {kIdPrint, false, true},         {kIdPrinterSetup, true, true},
            {kIdExit, true, true},           {kIdCompositeSort, false, true},
            {kIdDevelopment, false, true},   {kIdOdds, false, true},
            {kIdColumns, true, true},        {kIdNextRace, false, true},
            {kIdPreviousRace, false, false}, {kIdHomePage, true, true},
            {kIdHelp, true, true},           {kIdAbout, true, true},
            {kIdCopy, false, true},
        };
        for (const auto& r : rows) QTest::addRow("%d", r.id) << r.id << r.before << r.after;
    }
    void commandRules() {
        QFETCH(int, id);
        QFETCH(bool, before);
        QFETCH(bool, after);
        SmallDay day;
        MainFrameFixture f;
        // The idle pass is what brings the enabled states up to date, so one is run ahead of both
        // checks.
        f.frame->OnIdle();
        QCOMPARE(f.A(id)->isEnabled(), before);
        QVERIFY(f.frame->OpenDay(day.runnerPath));
        f.frame->OnIdle();
        QCOMPARE(f.A(id)->isEnabled(), after);
    }

    // Tries both ways in. TriggerAction refuses and gives its reason, and QAction::trigger on a
    // disabled action emits nothing, so the count stays at 0. An unknown name gets a different
    // reason, which keeps a misspelt command in a test from looking like a greyed one.
    void disabledCommandDoesNotRun() {
        MainFrameFixture f;
        f.frame->OnIdle();
        int opened = 0;
        connect(f.A(kIdCompositeSort), &QAction::triggered, [&] { ++opened; });
        QString why;
        QVERIFY(!TriggerAction(f.frame.get(), "actionCompositeSort", &why));
        QCOMPARE(why, QStringLiteral("actionCompositeSort is disabled"));
        f.A(kIdCompositeSort)->trigger();
        QCOMPARE(opened, 0);
        QVERIFY(!TriggerAction(f.frame.get(), "actionNoSuchCommand", &why));
        QCOMPARE(why, QStringLiteral("no action named actionNoSuchCommand"));
    }

    // The caption is the document's title, then " - " and the program's name. An empty title
    // therefore leaves a caption that starts with " - ", both before a load and after a new
    // document.
    void captionFollowsTheRaceTitle() {
        SmallDay day;
        MainFrameFixture f;
        QCOMPARE(f.frame->windowTitle(), QStringLiteral(" - ケバリオ for Nuvra"));
        f.frame->OpenDay(day.runnerPath);
        QCOMPARE(f.frame->windowTitle(),
                 QStringLiteral("26年5回 東京3日- 01R - ケバリオ for Nuvra"));
        TRIGGER(f, "actionNextRace");
        QCOMPARE(f.frame->windowTitle(),
                 QStringLiteral("26年5回 東京3日- 02R - ケバリオ for Nuvra"));
        // A new document empties the title; data stays loaded.
        QTRIGGER(f.frame.get(), "actionNewDocument");
        QCOMPARE(f.frame->windowTitle(), QStringLiteral(" - ケバリオ for Nuvra"));
        QVERIFY(f.frame->DataLoaded());
        // The title and the loaded flag were checked straight after the command; the greying waits
        // for this idle pass.
        f.frame->OnIdle();
        QVERIFY(!f.A(kIdOdds)->isEnabled());  // every file disabled again
        // The lists go with the table: no old race is left to choose.
        QCOMPARE(f.Venues()->count(), 0);
        QCOMPARE(f.Races()->count(), 0);
        QVERIFY(f.frame->RaceChoiceBar()->RaceName()->text().isEmpty());
    }

    // The runner file puts 中山 (06) ahead of 東京 (05), so the order 05, 06 shows that the venue list
    // is sorted and not taken in file order. The race list holds the chosen venue's races alone,
    // three for 東京, and the table holds the six runners of one race.
    void loadFillsSortedListsAndFirstRace() {
        SmallDay day;
        MainFrameFixture f;
        QVERIFY(f.frame->OpenDay(day.runnerPath));
        QVERIFY(f.frame->DataLoaded());
        QCOMPARE(ItemTexts(f.Venues()), QStringList({"05:東京", "06:中山"}));
        QCOMPARE(ItemTexts(f.Races()), QStringList({"01R", "02R", "03R"}));
        QCOMPARE(f.Venue(), QStringLiteral("05:東京"));
        QCOMPARE(f.Race(), QStringLiteral("01R"));
        QCOMPARE(RowsOf(f.doc).size(), std::size_t(6));
        // A programme file was found beside the runner file: the race-info band shows.
        QVERIFY(f.frame->RaceInfoShown());
        QVERIFY(!f.frame->RaceInfoBar()->isHidden());
        QVERIFY(
            f.frame->RaceChoiceBar()->RaceName()->text().startsWith(QStringLiteral("発走09:55")));
        QVERIFY(!f.frame->RaceInfoBar()->TrackBox()->text().isEmpty());
        QVERIFY(f.notifier.messages.empty());
    }

    // Walks 01R, 02R, 03R and back. Although 中山 still has races, the step past 03R is refused and
    // the venue stays 東京, and likewise before 01R. The greying is checked together with the
    // refusal, since a refused trigger leaves the document as it was.
    void nextAndPreviousStayWithinTheVenue() {
        SmallDay day;
        MainFrameFixture f;
        f.frame->OpenDay(day.runnerPath);
        f.frame->OnIdle();
        QVERIFY(!f.A(kIdPreviousRace)->isEnabled());
        TRIGGER(f, "actionNextRace");
        QCOMPARE(f.Race(), QStringLiteral("02R"));
        QVERIFY(f.A(kIdPreviousRace)->isEnabled());
        TRIGGER(f, "actionNextRace");
        QCOMPARE(f.Race(), QStringLiteral("03R"));
        QVERIFY(!f.A(kIdNextRace)->isEnabled());
        QVERIFY(!TriggerAction(f.frame.get(), "actionNextRace"));  // disabled: nothing runs
        QCOMPARE(f.Race(), QStringLiteral("03R"));
        QCOMPARE(f.Venue(), QStringLiteral("05:東京"));
        // No programme record for 03R: the boxes keep the last race's texts.
        QVERIFY(
            f.frame->RaceChoiceBar()->RaceName()->text().startsWith(QStringLiteral("発走10:25")));
        TRIGGER(f, "actionPreviousRace");
        TRIGGER(f, "actionPreviousRace");
        QCOMPARE(f.Race(), QStringLiteral("01R"));
        QVERIFY(!f.A(kIdPreviousRace)->isEnabled());
        QVERIFY(!TriggerAction(f.frame.get(), "actionPreviousRace"));  // disabled: nothing runs
        QCOMPARE(f.Race(), QStringLiteral("01R"));
        QCOMPARE(f.Venue(), QStringLiteral("05:東京"));
    }

    // Moves to 02R first on purpose: 中山 has a 02R as well, so a frame that kept the race number
    // across venues would end there and not at 01R.
    void choosingAVenueStartsAtItsFirstRace() {
        SmallDay day;
        MainFrameFixture f;
        f.frame->OpenDay(day.runnerPath);
        TRIGGER(f, "actionNextRace");
        QCOMPARE(f.Race(), QStringLiteral("02R"));
        f.Venues()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which QComboBox keeps for a choice by the user,
        // so the test emits it itself. The choice reaches the document at once: the next lines
        // check it without an idle pass.
        emit f.Venues()->activated(1);
        QCOMPARE(f.Venue(), QStringLiteral("06:中山"));
        QCOMPARE(f.Race(), QStringLiteral("01R"));  // although 中山 has a 02R
        QCOMPARE(ItemTexts(f.Races()), QStringList({"01R", "02R"}));
        QCOMPARE(f.Races()->currentIndex(), 0);
        f.frame->OnIdle();
        QVERIFY(!f.A(kIdPreviousRace)->isEnabled());
        TRIGGER(f, "actionNextRace");
        QVERIFY(!f.A(kIdNextRace)->isEnabled());
        QCOMPARE(f.Venue(), QStringLiteral("06:中山"));
    }

    // A choice could reach the document twice, once from the list's signal and once from the idle
    // pass that compares list and document. The counter is added after the day is open, so the
    // updates made by loading are left out of the count.
    void aChoiceIsAppliedOnce() {
        SmallDay day;
        MainFrameFixture f;
        UpdateCounter counter;
        f.frame->OpenDay(day.runnerPath);
        f.doc.AddView(&counter);
        // Picking the current entry again changes nothing.
        emit f.Venues()->activated(0);
        emit f.Races()->activated(0);
        f.frame->OnIdle();
        QCOMPARE(counter.count, 0);
        // A new race through the list: one selection, not a second one at the next idle pass.
        f.Races()->setCurrentIndex(2);
        emit f.Races()->activated(2);
        f.frame->OnIdle();
        f.frame->OnIdle();
        QCOMPARE(counter.count, 1);
        QCOMPARE(f.Race(), QStringLiteral("03R"));
        // The counter is declared after the fixture and is destroyed first, so the document has to
        // let go of it while it still exists.
        f.doc.RemoveView(&counter);
    }

    // Takes the path of the running program, where no test calls OnIdle by hand. The command moves
    // the race list, the event loop runs out of work, and the idle moment carries 02R into the
    // document. TRIGGER would hide a broken link between the loop and the idle pass.
    void theEventLoopsIdleMomentAppliesNextRace() {
        SmallDay day;
        MainFrameFixture f;
        f.frame->OpenDay(day.runnerPath);
        QTRIGGER(f.frame.get(), "actionNextRace");
        QCOMPARE(f.Race(), QStringLiteral("01R"));  // only the list has moved so far
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec();  // waits, so the dispatcher reports the idle moment
        QCOMPARE(f.Race(), QStringLiteral("02R"));
        QVERIFY(f.A(kIdNextRace)->isEnabled());
    }

    void idleProgramSleeps_data() {
        QTest::addColumn<QString>("focus");
        QTest::newRow("view") << "nuvraView";
        QTest::newRow("race list") << "raceList";
        QTest::newRow("race name box") << "raceName";
    }
    // Counts how often the event loop goes to sleep during one second with the focus on the widget
    // named by the row. Line edits matter here because a text cursor normally blinks on a timer. A
    // timer firing every 100 ms would add about ten wakes, far over the limit of three.
    void idleProgramSleeps() {
        QFETCH(QString, focus);
        SmallDay day;
        MainFrameFixture f;
        f.frame->show();
        f.frame->OpenDay(day.runnerPath);
        f.frame->activateWindow();
        f.frame->findChild<QWidget*>(focus)->setFocus();
        // Lets showing, loading and focusing finish first, so that their events are not counted.
        QTest::qWait(100);
        int wakes = 0;
        auto* dispatcher = QAbstractEventDispatcher::instance();
        auto c = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [&] { ++wakes; });
        QEventLoop loop;
        QTimer::singleShot(1000, &loop, &QEventLoop::quit);
        loop.exec();
        // The dispatcher outlives this function while the lambda writes to a local, so the
        // connection has to end here.
        disconnect(c);
        // Going to sleep once, and once more for the timer that ends the wait: nothing else
        // (a blinking cursor or a polling timer) wakes the program.
        QVERIFY2(wakes <= 3, qPrintable(QString::number(wakes)));
    }

    // Changing the race rebuilds what the open list belongs to, so the idle pass holds the change
    // back while the drop-down is visible. The second half shows that the change is merely
    // postponed: once the list is closed, the next idle pass applies 02R. Opening and closing take
    // effect through the event loop, hence the QTRY_VERIFY waits.
    void dropDownOpenDefersTheChange() {
        SmallDay day;
        MainFrameFixture f;
        f.frame->show();
        f.frame->OpenDay(day.runnerPath);
        QTRIGGER(f.frame.get(), "actionNextRace");  // the list moves to 02R
        f.Races()->showPopup();
        QTRY_VERIFY(f.Races()->view()->isVisible());
        f.frame->OnIdle();
        QCOMPARE(f.Race(), QStringLiteral("01R"));  // not while the drop-down is open
        f.Races()->hidePopup();
        QTRY_VERIFY(!f.Races()->view()->isVisible());
        f.frame->OnIdle();
        QCOMPARE(f.Race(), QStringLiteral("02R"));
    }

    void controlsPutTheirPromptInTheStatusBar() {
        MainFrameFixture f;
        for (auto [name, prompt] :
             {std::pair{"venueList", "開催場所を選択して下さい"},
              std::pair{"raceName", "ﾚｰｽ名表示"}, std::pair{"conditionsBox", "ﾚｰｽ条件表示"}}) {
            // A plain Enter event imitates the pointer arriving, so the window need not be shown.
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(f.frame->findChild<QWidget*>(QString::fromLatin1(name)),
                                    &enter);
            QCOMPARE(f.frame->statusBar()->currentMessage(), QString::fromUtf8(prompt));
        }
        QCOMPARE(f.frame->findChild<QWidget*>(QStringLiteral("trackBox"))->toolTip(),
                 QStringLiteral("ﾄﾗｯｸ情報"));
    }

    void nothingHappensBeforeALoad() {
        MainFrameFixture f;
        // The first item added to an empty combo box becomes its current one, so the list now
        // differs from the document. That difference would make the idle pass apply a choice if a
        // day were loaded; with none loaded it has to leave the document alone.
        f.Venues()->addItem(QStringLiteral("05:東京"), QByteArray("05:"));
        f.frame->OnIdle();
        QVERIFY(SelectedVenueTextOf(f.doc).empty());
    }

    // Another file of the day named on the command line or dropped is refused as the settings
    // sheet refuses it: the sheet's message, nothing loaded.
    void otherDayFilesAreNotTakenAsRunners_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dropped");
        for (const char* name : {"OZ261219.txt", "BA261219.txt"}) {
            QTest::addRow("%s named", name) << QString::fromLatin1(name) << false;
            QTest::addRow("%s dropped", name) << QString::fromLatin1(name) << true;
        }
    }
    // Both ways in must end alike: nothing loaded, no runners, and exactly one message. The files
    // do exist in the small day, so the refusal comes from their names and not from a missing
    // file.
    void otherDayFilesAreNotTakenAsRunners() {
        QFETCH(QString, name);
        QFETCH(bool, dropped);
        SmallDay day;
        MainFrameFixture f;
        const QString path = day.Path(name.toLatin1().constData());
        if (dropped) {
            // The events keep a pointer to the mime data and do not copy it, so it must outlive
            // the enter and the drop. The enter is sent first because a drop follows an entered
            // target, as in a real drag.
            QMimeData mime;
            mime.setUrls({QUrl::fromLocalFile(path)});
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                                  Qt::NoModifier);
            QApplication::sendEvent(f.frame.get(), &enter);
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.frame.get(), &drop);
        } else {
            QVERIFY(!f.frame->OpenDay(path));
        }
        QVERIFY(!f.frame->DataLoaded());
        QVERIFY(f.doc.Day().runners.empty());
        QCOMPARE(Messages(f.notifier), QStringList{QStringLiteral("正しいﾌｧｲﾙを選択して下さい。")});
    }

    // The keys of the race and analysis commands.
    void raceAndAnalysisCommandsHaveKeys() {
        SmallDay day;
        MainFrameFixture f;
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        f.frame->OpenDay(day.runnerPath);
        f.frame->OnIdle();
        QCOMPARE(f.A(kIdNextRace)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_PageDown));
        QCOMPARE(f.A(kIdPreviousRace)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_PageUp));
        QCOMPARE(f.A(kIdOdds)->shortcut(), QKeySequence(Qt::Key_F7));
        QCOMPARE(f.A(kIdDevelopment)->shortcut(), QKeySequence(Qt::Key_F8));
        // Shortcuts of a window are matched while that window is active, so without this the key
        // presses below would reach no command.
        f.frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.frame.get()));
        QTest::keyClick(f.frame.get(), Qt::Key_PageDown, Qt::ControlModifier);
        f.frame->OnIdle();
        QCOMPARE(f.Race(), QStringLiteral("02R"));
        QTest::keyClick(f.frame.get(), Qt::Key_PageUp, Qt::ControlModifier);
        f.frame->OnIdle();
        QCOMPARE(f.Race(), QStringLiteral("01R"));
    }

    void droppedRunnerFileOpensTheDay() {
        SmallDay day;
        MainFrameFixture f;
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(day.runnerPath)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(f.frame.get(), &enter);
        // A window that does not accept the enter event gets no drop from a real drag, so this
        // acceptance matters as much as the drop itself.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.frame.get(), &drop);
        QVERIFY(f.frame->DataLoaded());
        QCOMPARE(f.Race(), QStringLiteral("01R"));
    }

    // A downloaded archive named at the start or dropped opens the day it holds, its other
    // files taken from the archive; one without a runner file says so and opens nothing.
    void anArchiveOpensItsDay_data() {
        QTest::addColumn<bool>("dropped");
        QTest::addRow("named") << false;
        QTest::addRow("dropped") << true;
    }
    void anArchiveOpensItsDay() {
        QFETCH(bool, dropped);
        SmallDay day;
        // The day's files are packed into a folder "1219/", so the frame has to find them by name
        // below the top level of the archive. The folder then shows up in the stored paths further
        // down.
        std::vector<ZipMember> members;
        for (const char* name : {"KYA261219.txt", "OZ261219.txt", "BA261219.txt"}) {
            QFile file(day.Path(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            members.push_back({.name = std::string("1219/") + name,
                               .data = file.readAll().toStdString(),
                               .deflated = true});
        }
        const std::string zip = day.dir.File("JRD261219.zip", ZipArchive(members));
        // Named for what it lacks, a runner file: it does hold one member. The expected result is
        // therefore the message about the missing runner file and not one about a broken archive.
        const std::string empty = day.dir.File("JO.zip", ZipArchive({{"JO261219.txt", "x"}}));
        for (const std::string& archive : {zip, empty}) {
            // A fresh frame for each archive, so that the day and the messages of the first cannot
            // decide the checks of the second.
            MainFrameFixture f;
            if (dropped) {
                QMimeData mime;
                mime.setUrls({QUrl::fromLocalFile(QPath(archive))});
                QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                                      Qt::NoModifier);
                QApplication::sendEvent(f.frame.get(), &enter);
                QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                                Qt::NoModifier);
                QApplication::sendEvent(f.frame.get(), &drop);
            } else {
                f.frame->OpenDay(QPath(archive));
            }
            f.frame->OnIdle();
            if (archive == empty) {
                QVERIFY(!f.frame->DataLoaded());
                QCOMPARE(Messages(f.notifier),
                         QStringList{QStringLiteral("圧縮ﾌｧｲﾙの中に競争馬ﾃﾞｰﾀﾌｧｲﾙがありません。")});
                continue;
            }
            QVERIFY(f.frame->DataLoaded());
            QVERIFY(f.notifier.messages.empty());
            // A path inside an archive is the archive's own path, a slash and the member's name,
            // for example JRD261219.zip followed by /1219/KYA261219.txt.
            QCOMPARE(f.doc.Day().dataPaths[PathSlot::Kya], zip + "/1219/KYA261219.txt");
            QCOMPARE(f.doc.Day().dataPaths[PathSlot::Ba], zip + "/1219/BA261219.txt");
            QVERIFY(f.doc.Day().fileEnabled[kOz]);
            QCOMPARE(f.Race(), QStringLiteral("01R"));
            QCOMPARE(f.doc.RaceDate(), std::string("2026-12-19"));
        }
    }

    void sampleDayOpens() {
        const QString sample = QStringLiteral(KEBARIO_SAMPLES_DIR "/KYB261219.txt");
        // The sample day may be absent from a checkout, in which case the test is skipped instead
        // of failing. The checks below are lower bounds and a partial title, so they hold for
        // samples of differing size and venue.
        if (!QFile::exists(sample)) QSKIP("no sample day");
        MainFrameFixture f;
        QVERIFY(f.frame->OpenDay(sample));
        f.frame->OnIdle();
        QVERIFY(f.Venues()->count() > 0);
        QVERIFY(f.Races()->count() > 0);
        QCOMPARE(f.Races()->itemText(0), QStringLiteral("01R"));
        QVERIFY(RowsOf(f.doc).size() >= 6);
        QVERIFY(f.frame->windowTitle().contains(QStringLiteral("- 01R - ケバリオ for Nuvra")));
        QVERIFY(f.A(kIdPrint)->isEnabled());
        QVERIFY(f.notifier.messages.empty());
    }

    // With cleared settings the choice band starts shown and the information band hidden. Both are
    // flipped, so the restarted frame differs from the default in both and could not pass by
    // ignoring the stored values.
    void bandTogglesSurviveARestart() {
        MainFrameFixture f;
        QVERIFY(f.frame->RaceChoiceShown());
        QVERIFY(!f.frame->RaceInfoShown());
        TRIGGER(f, "actionRaceChoiceBar");
        TRIGGER(f, "actionRaceInfoBar");
        // isHidden reports whether the band itself was hidden. isVisible would be false for both
        // bands here, because the frame around them is not shown.
        QVERIFY(f.frame->RaceChoiceBar()->isHidden());
        QVERIFY(!f.frame->RaceInfoBar()->isHidden());
        f.Restart();
        QVERIFY(!f.frame->RaceChoiceShown());
        QVERIFY(f.frame->RaceInfoShown());
        QVERIFY(f.frame->RaceChoiceBar()->isHidden());
        QVERIFY(!f.frame->RaceInfoBar()->isHidden());
        f.frame->OnIdle();
        // The ticks must follow the restored bands, not just the bands the stored values.
        QVERIFY(!f.A(kIdRaceChoiceBar)->isChecked());
        QVERIFY(f.A(kIdRaceInfoBar)->isChecked());
    }

    // Unlike the two bands, these bars come back after a restart: the tool bar is ticked again
    // although it was switched off before.
    void toolAndStatusBarTogglesTick() {
        MainFrameFixture f;
        f.frame->show();
        f.frame->OnIdle();
        QVERIFY(f.A(kIdToolBar)->isChecked());
        QVERIFY(f.A(kIdStatusBar)->isChecked());
        TRIGGER(f, "actionToolBar");
        TRIGGER(f, "actionStatusBar");
        QVERIFY(!f.A(kIdToolBar)->isChecked());
        QVERIFY(!f.A(kIdStatusBar)->isChecked());
        QVERIFY(f.frame->statusBar()->isHidden());
        // Their visibility is not kept.
        f.Restart();
        f.frame->OnIdle();
        QVERIFY(f.A(kIdToolBar)->isChecked());
    }

    // The stored rectangle is the frame's (the offscreen platform gives windows a frame too).
    void placementIsRestored() {
        // The stored values are edges, not a size: 720 - 120 gives the width 600 and 480 - 80 the
        // height 400 of the expected rectangle. They describe the outer frame, so the comparison
        // uses frameGeometry.
        StoreInt("Settings", "left", 120);
        StoreInt("Settings", "top", 80);
        StoreInt("Settings", "right", 720);
        StoreInt("Settings", "bottom", 480);
        MainFrameFixture f;
        f.frame->show();
        QCOMPARE(f.frame->frameGeometry(), QRect(120, 80, 600, 400));
        f.frame->move(30, 40);
        f.frame->resize(500, 300);
        const QRect moved = f.frame->frameGeometry();
        // Makes sure the test can tell the two rectangles apart. With no border, a frame that
        // stored its client area by mistake would pass as well.
        QVERIFY(moved.size() != QSize(500, 300));  // the frame is larger than the client area
        f.Restart();
        f.frame->show();
        QCOMPARE(f.frame->frameGeometry(), moved);
    }

    void firstRunPlacement_data() {
        QTest::addColumn<QString>("columns");  // the stored column set; empty: none stored
        QTest::addColumn<QString>("width");    // the frame's
        // The offscreen screen is 800 pixels wide, narrower than the race-information band,
        // which the first window makes room for whatever the columns.
        QTest::newRow("default set: wider than the screen") << QString() << "screen";
        QTest::newRow("twelve columns: the band's width, cut by the screen")
            << "0,1,2,3,4,5,6,11,14,17,6,7"
            << "screen";
        QTest::newRow("three columns: the band's width, cut by the screen") << "0,1,2"
                                                                            << "screen";
    }

    void firstRunPlacement() {
        QFETCH(QString, columns);
        QFETCH(QString, width);
        if (!columns.isEmpty()) {
            QtSettingsStore store;
            // The column set is stored as a comma-separated list of item numbers; with none
            // stored, the document uses its default set.
            store.SetText("Top", "Key", columns.toStdString());
            QVERIFY(store.Sync());
        }
        MainFrameFixture f;
        // The wide race-choice band is cut off rather than widening the window.
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        // At (0, 0) the frame, title bar and all, is on the screen, tall enough for every row.
        const QRect frame = f.frame->frameGeometry();
        QCOMPARE(frame.topLeft(), QPoint(0, 0));
        QVERIFY(f.View()->height() >= f.View()->HeightForRows());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(screen.width(), 800);
        // The table's right edge, from the headings' widths (a half-width byte is 20 units).
        int right = 3;
        // Adds up the table's width in its own units. A column takes 20 for each byte of its
        // heading, 4 more, and a gap of 5; the gap after the last one is taken off below. Headings
        // of 4 and 6 bytes give 3 + 89 + 129 - 5 = 216 units, which become 216 * page width / 3000
        // pixels.
        for (int item : f.doc.ColumnItems())
            right += 20 * static_cast<int>(ItemHeading(item).size()) + 4 + 5;
        right -= 5;
        const int rightPixels = right * f.View()->PageExtent().width() / 3000;
        const int shown = f.View()->viewport()->width();
        QCOMPARE(frame.width(), screen.width());
        // Only the default set is known to be wider than the screen, so only there must the table
        // be cut off at the right.
        if (columns.isEmpty()) QVERIFY(shown < rightPixels);
    }

    // A stored placement wins over the table's width, even a narrow one.
    void storedPlacementWinsOverTheColumns() {
        // Width 510 - 10 = 500 and height 420 - 20 = 400, well below the 800 pixels a first window
        // would take.
        StoreInt("Settings", "left", 10);
        StoreInt("Settings", "top", 20);
        StoreInt("Settings", "right", 510);
        StoreInt("Settings", "bottom", 420);
        MainFrameFixture f;
        f.frame->show();
        QCOMPARE(f.frame->frameGeometry(), QRect(10, 20, 500, 400));
    }

    void offScreenPlacementComesBack() {
        // The hostile values: overflow, an enormous window, and one off every screen.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // In the first set right minus left does not fit an int; the second is a million pixels
        // each way; the third is an ordinary 640 by 460 window that starts at x = 100000. Each
        // must end up wholly inside the screen's available area.
        for (auto [left, top, right, bottom] :
             {std::array{INT_MIN, 0, INT_MAX, 460}, std::array{0, 0, 1000000, 1000000},
              std::array{100000, 0, 100640, 460}}) {
            // init runs once for the whole function, and the frame of the previous round stored
            // its placement when it was destroyed, so each round clears the settings itself.
            ClearSettings();
            StoreInt("Settings", "left", left);
            StoreInt("Settings", "top", top);
            StoreInt("Settings", "right", right);
            StoreInt("Settings", "bottom", bottom);
            MainFrameFixture f;
            f.frame->show();
            QVERIFY2(screen.contains(f.frame->frameGeometry()), qPrintable(QString::number(left)));
        }
    }

    void maximisedWindowKeepsItsNormalRectangle() {
        MainFrameFixture f;
        f.frame->show();
        f.frame->setGeometry(100, 90, 600, 400);
        // Taken before maximising, because this is the rectangle that must be stored, not the one
        // filling the screen.
        const QRect normal = f.frame->frameGeometry();
        f.frame->showMaximized();
        QTRY_VERIFY(f.frame->isMaximized());
        // Destroying the frame writes the placement, Sync then flushes it, and a separate store
        // reads it back. The steps only work in this order.
        f.frame.reset();
        QVERIFY(f.store.Sync());
        QtSettingsStore store;
        QCOMPARE(store.GetInt("Settings", "left", -1), normal.left());
        QCOMPARE(store.GetInt("Settings", "top", -1), normal.top());
        // The stored edge is left plus width. QRect::right() is one less for historical reasons in
        // Qt: a frame at 100 with width 600 is stored as 700, where right() would say 699. Using
        // right() when saving would shrink the window by a pixel at each start.
        QCOMPARE(store.GetInt("Settings", "right", -1), normal.left() + normal.width());
        QCOMPARE(store.GetInt("Settings", "bottom", -1), normal.top() + normal.height());
    }

    // The exit command closes the window first: the placement is the one it had then, whatever
    // the unmapped window reports afterwards.
    void exitCommandSavesThePlacementOfTheOpenWindow() {
        MainFrameFixture f;
        f.frame->show();
        f.frame->setGeometry(110, 95, 620, 410);
        const QRect open = f.frame->frameGeometry();
        QTRIGGER(f.frame.get(), "actionExit");
        QVERIFY(!f.frame->isVisible());
        // If destroying the frame saved its geometry once more, this rectangle would replace the
        // one written at closing and the four comparisons below would fail.
        f.frame->setGeometry(0, 0, 300, 200);  // as a window manager's unmap may leave it
        f.frame.reset();
        QVERIFY(f.store.Sync());
        QtSettingsStore store;
        QCOMPARE(store.GetInt("Settings", "left", -1), open.left());
        QCOMPARE(store.GetInt("Settings", "top", -1), open.top());
        QCOMPARE(store.GetInt("Settings", "right", -1), open.left() + open.width());
        QCOMPARE(store.GetInt("Settings", "bottom", -1), open.top() + open.height());
    }

    // While a semaphore named /Nuvra01 exists, a starting frame ignores the stored placement but
    // still reads the other settings; RaceChoice set to 0 shows the second half of that rule. Once
    // the name is gone, the same four edges are used again.
    void heldNuvra01SkipsThePlacementOnly() {
        StoreInt("Settings", "left", 200);
        StoreInt("Settings", "top", 150);
        StoreInt("Settings", "right", 700);
        StoreInt("Settings", "bottom", 450);
        StoreInt("Settings", "RaceChoice", 0);
        // O_EXCL makes the call fail when the name is already taken. That serves the first half
        // just as well, since the name then exists anyway, so EEXIST is accepted; any other error
        // fails the test.
        sem_t* held = sem_open("/Nuvra01", O_CREAT | O_EXCL, 0600, 0);
        const bool created = held != SEM_FAILED;
        if (!created) QVERIFY(errno == EEXIST);
        {
            MainFrameFixture f;
            QVERIFY(f.frame->geometry() != QRect(200, 150, 500, 300));
            QVERIFY(!f.frame->RaceChoiceShown());
        }
        // The second half needs the name to be free, which can be arranged only if this test made
        // the semaphore.
        if (created) {
            // Closing releases the handle alone; a named semaphore lasts until it is unlinked. The
            // settings are then written again from the start, since the first frame stored its own
            // placement when it was destroyed.
            sem_close(held);
            sem_unlink("/Nuvra01");
            ClearSettings();
            StoreInt("Settings", "left", 200);
            StoreInt("Settings", "top", 150);
            StoreInt("Settings", "right", 700);
            StoreInt("Settings", "bottom", 450);
            MainFrameFixture f;
            QCOMPARE(f.frame->geometry(), QRect(200, 150, 500, 300));
        }
    }

    // Forms 0 to 2 leave both entries enabled, though 2 ticks neither; values outside that range
    // grey them both. The stored number is cut to its low 16 bits first: 65536 is 0x10000, leaves
    // 0 and so counts as standard.
    void quinellaFormRules_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("standardTicked");
        QTest::addColumn<bool>("allTicked");
        QTest::newRow("standard") << 0 << true << true << false;
        QTest::newRow("all") << 1 << true << false << true;
        QTest::newRow("two ticks neither") << 2 << true << false << false;
        QTest::newRow("three") << 3 << false << false << false;
        QTest::newRow("negative") << -1 << false << false << false;
        QTest::newRow("low 16 bits") << 65536 << true << true << false;
    }
    void quinellaFormRules() {
        QFETCH(int, stored);
        QFETCH(bool, enabled);
        QFETCH(bool, standardTicked);
        QFETCH(bool, allTicked);
        StoreInt("OzView", "RenType", stored);
        MainFrameFixture f;
        f.frame->OnIdle();
        QCOMPARE(f.A(kIdQuinellaStandard)->isEnabled(), enabled);
        QCOMPARE(f.A(kIdQuinellaAll)->isEnabled(), enabled);
        QCOMPARE(f.A(kIdQuinellaStandard)->isChecked(), standardTicked);
        QCOMPARE(f.A(kIdQuinellaAll)->isChecked(), allTicked);
    }

    // With nothing stored the form is 1, so choosing standard is a real change.
    void quinellaFormIsKept() {
        MainFrameFixture f;
        QCOMPARE(f.frame->QuinellaForm(), std::int16_t(1));
        TRIGGER(f, "actionQuinellaStandard");
        QCOMPARE(f.frame->QuinellaForm(), std::int16_t(0));
        QVERIFY(f.A(kIdQuinellaStandard)->isChecked());
        QVERIFY(!f.A(kIdQuinellaAll)->isChecked());
        // Choosing the ticked entry again keeps it ticked.
        TRIGGER(f, "actionQuinellaStandard");
        // Triggering a checkable action can flip its own tick, so choosing the current form again
        // must not leave both entries unticked.
        QVERIFY(f.A(kIdQuinellaStandard)->isChecked());
        f.Restart();
        QCOMPARE(f.frame->QuinellaForm(), std::int16_t(0));
        // The fallback is -1, so reading 0 proves that the value was written.
        QCOMPARE(QtSettingsStore().GetInt("OzView", "RenType", -1), 0);
    }

    // One refused file does not stop the load: the runners are read and the first race shown,
    // while the programme file is disabled. The band is switched on beforehand so that its hiding
    // can be seen.
    void settingsSheetWithARefusedProgrammeFileHidesTheInfoBand() {
        SmallDay day;
        MainFrameFixture f;
        TRIGGER(f, "actionRaceInfoBar");
        QVERIFY(f.frame->RaceInfoShown());
        // The sheet starts from the stored paths: a runner file that passes, a programme file
        // whose name does not.
        f.doc.Day().dataPaths[PathSlot::Kya] = ToUtf8(day.runnerPath);
        f.doc.Day().dataPaths[PathSlot::Ba] = ToUtf8(day.Path("ba261219.txt"));
        // The sheet is modal, so the trigger below does not return until it closes. The click is
        // queued first and runs inside the sheet's own event loop; set up after the trigger, it
        // would come too late.
        QTimer::singleShot(0, [] {
            QWidget* sheet = QApplication::activeModalWidget();
            QVERIFY(sheet);
            auto* ok = sheet->findChild<QPushButton*>(QStringLiteral("okButton"));
            QVERIFY(ok);
            ok->click();
        });
        QTRIGGER(f.frame.get(), "actionLoad");
        QVERIFY(f.doc.Day().fileEnabled[kKya]);
        QVERIFY(!f.doc.Day().fileEnabled[kBa]);
        QVERIFY(!f.frame->RaceInfoShown());
        QVERIFY(f.frame->RaceInfoBar()->isHidden());
        QVERIFY(f.frame->DataLoaded());
        QCOMPARE(f.Race(), QStringLiteral("01R"));
        f.frame->OnIdle();
        QVERIFY(!f.A(kIdRaceInfoBar)->isChecked());
    }

    // OK with a runner path the sheet refuses loads nothing, and says why.
    void settingsSheetWithARefusedRunnerFileSaysSo() {
        SmallDay day;
        MainFrameFixture f;
        // Puts an odds file in the runner slot, a real file of the day with the wrong kind of
        // name.
        f.doc.Day().dataPaths[PathSlot::Kya] = ToUtf8(day.Path("OZ261219.txt"));
        QTimer::singleShot(0, [] {
            QWidget* sheet = QApplication::activeModalWidget();
            QVERIFY(sheet);
            sheet->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
        QTRIGGER(f.frame.get(), "actionLoad");
        QVERIFY(!f.frame->DataLoaded());
        QVERIFY(f.doc.Day().runners.empty());
        QVERIFY(Messages(f.notifier).contains(QStringLiteral("正しいﾌｧｲﾙを選択して下さい。")));
    }

    void settingsSheetBrowsesThroughTheWindowsFileDialogs() {
        SmallDay day;
        MainFrameFixture f;
        OpenAnswer dialogs;
        dialogs.path = day.runnerPath;
        // Replaces the dialogs the frame passes to its sheet, so the browse button gets the
        // prepared path without a window opening. The browse click stores the path before the OK
        // click reads it.
        f.frame->SetFileDialogs(&dialogs);
        QTimer::singleShot(0, [] {
            QWidget* sheet = QApplication::activeModalWidget();
            QVERIFY(sheet);
            sheet->findChild<QPushButton*>(QStringLiteral("browseKya"))->click();
            sheet->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
        });
        QTRIGGER(f.frame.get(), "actionLoad");
        QCOMPARE(dialogs.asked, 1);
        QVERIFY(f.frame->DataLoaded());
        QCOMPARE(f.Race(), QStringLiteral("01R"));
        // The programme file was found beside the chosen runner file.
        QVERIFY(f.frame->RaceInfoShown());
    }

    void cancelledSheetChangesNothing() {
        MainFrameFixture f;
        QTimer::singleShot(0, [] {
            if (QWidget* sheet = QApplication::activeModalWidget())
                if (auto* cancel = sheet->findChild<QPushButton*>(QStringLiteral("cancelButton")))
                    cancel->click();
        });
        // Calls the sheet directly to see its result: cancelling returns false, and neither the
        // loaded flag nor the runner file's enabled state changes.
        QVERIFY(!f.frame->EditDataFiles());
        QVERIFY(!f.frame->DataLoaded());
        QVERIFY(!f.doc.Day().fileEnabled[kKya]);
    }

    void acceptDataFileIsTheNameTest() {
        // The paths exist nowhere, so only the name decides. A KYB file is accepted where KYA is
        // asked for, a lower-case name is refused, and so is an empty path.
        QVERIFY(AcceptDataFile("/d/KYB261219.txt", "KYA"));
        QVERIFY(!AcceptDataFile("/d/kya990101.txt", "KYA"));
        QVERIFY(!AcceptDataFile("", "BA"));
    }

    void statusTextIgnoresEmptyText() {
        MainFrameFixture f;
        f.frame->SetStatusText(QStringLiteral("単勝ｵｯｽﾞ"));
        // An empty text must leave the last message standing; handed on to the status bar, it
        // would clear it.
        f.frame->SetStatusText(QString());
        QCOMPARE(f.frame->statusBar()->currentMessage(), QStringLiteral("単勝ｵｯｽﾞ"));
        emit f.View()->statusTextRequested(QStringLiteral("ﾚﾃﾞｨ"));
        QCOMPARE(f.frame->statusBar()->currentMessage(), QStringLiteral("ﾚﾃﾞｨ"));
    }

    void homePageAndHelpGoToTheDesktop() {
        UrlCatcher catcher;
        // Handlers belong to the whole process and not to the frame, so both are removed again
        // below while the catcher still exists.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        {
            MainFrameFixture f;
            QTRIGGER(f.frame.get(), "actionHomePage");
            QTRIGGER(f.frame.get(), "actionHelp");
        }
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(catcher.urls.size(), 2);
        QCOMPARE(catcher.urls[0], QUrl(QStringLiteral("https://example.invalid/kebario")));
        // Run from the build tree, F1 opens the guide of the source tree.
        QCOMPARE(catcher.urls[1].toLocalFile(),
                 QDir::cleanPath(QStringLiteral(KEBARIO_SAMPLES_DIR "/../doc/manual/index.html")));
    }

    void contextMenuOfTheTable() {
        SmallDay day;
        MainFrameFixture f;
        f.frame->show();
        f.frame->OpenDay(day.runnerPath);
        emit f.View()->contextMenuRequested(f.frame->mapToGlobal(QPoint(50, 120)));
        QMenu* menu = f.TableMenu();
        QTRY_VERIFY(menu->isVisible());
        QVERIFY(f.A(kIdNextRace)->isEnabled());
        QVERIFY(!f.A(kIdPreviousRace)->isEnabled());
        menu->hide();
    }

    // Ctrl+C and Ctrl+Insert put the table as shown on the clipboard, to paste cell by cell.
    void copyPutsTheShownTableOnTheClipboard() {
        FrameFixture f;
        f.OpenSampleDay();
        CNuvraView* view = f.View();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        QCOMPARE(QApplication::focusWidget(), view);
        QCOMPARE(f.A(kIdCopy)->shortcuts(),
                 QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_C),
                                      QKeySequence(Qt::CTRL | Qt::Key_Insert)}));
        // Four items come out as six cells per line, so the cell positions used below belong to
        // the shown headings and not to this list.
        f.doc.SetColumnItems({0, 1, 5, 12});
        f.doc.ApplySort(SortDescription::ByItem(5, false));  // IDM ascending
        const std::size_t runners = f.doc.Rows().size();
        QVERIFY(runners >= 6);
        for (Qt::Key key : {Qt::Key_C, Qt::Key_Insert}) {
            // Cleared for each key, so the second key cannot pass on the text the first one left.
            QApplication::clipboard()->clear();
            QTest::keyClick(view, key, Qt::ControlModifier);
            const QString text = QApplication::clipboard()->text();
            QVERIFY2(text.endsWith(QLatin1Char('\n')), qPrintable(text));
            // The text ends in a newline; dropping it keeps split from adding an empty last line.
            // What remains is one heading line and one line per runner, 17 lines for 16 runners.
            const QStringList lines = text.chopped(1).split(QLatin1Char('\n'));
            QCOMPARE(lines.size(), qsizetype(runners + 1));
            QCOMPARE(lines[0].split(QLatin1Char('\t')),
                     QStringList({"印", "枠番", "馬枠", "馬\u3000\u3000名", "IDMky", "脚質"}));
            // Lower than any value in the column, so the first row passes. Equal neighbours pass
            // too, since the order is only required not to fall.
            double previous = -1e9;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QStringList cells = lines[i].split(QLatin1Char('\t'));
                QCOMPARE(cells.size(), 6);
                // The rows in the shown order, the texts without their padding.
                const RunnerEntry& e = f.doc.Rows()[std::size_t(i - 1)];
                // Integer division drops the last digit of the stored number: 123 is shown as 12.
                QCOMPARE(cells[2].toInt(), e.horseNumber / 10);
                QCOMPARE(cells[3], cells[3].trimmed());
                QVERIFY(!cells[3].isEmpty());
                const double idm = cells[4].toDouble();
                QVERIFY2(idm >= previous, qPrintable(lines[i]));
                previous = idm;
            }
            const QString html = QApplication::clipboard()->mimeData()->html();
            QCOMPARE(html.count(QStringLiteral("<tr>")), lines.size());
            QVERIFY(html.contains(QStringLiteral("<th>IDMky</th>")));
            // It names its character set, or a spreadsheet may read it in the locale's.
            QVERIFY(html.startsWith(QStringLiteral("<html><head><meta charset=\"utf-8\">")));
        }
        // The table's context menu offers it with its key.
        QVERIFY(f.TableMenu()->actions().contains(f.A(kIdCopy)));
    }

    void keyboardOpensTheTableMenuBelowTheHeading_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    }
    void keyboardOpensTheTableMenuBelowTheHeading() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        SmallDay day;
        MainFrameFixture f;
        f.frame->show();
        f.frame->OpenDay(day.runnerPath);
        CNuvraView* view = f.View();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        QCOMPARE(QApplication::focusWidget(), view);
        QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QMenu* menu = f.TableMenu();
        QTRY_VERIFY(menu->isVisible());
        // Just below the first heading, in the table's top-left corner.
        const QPoint at = view->viewport()->mapFromGlobal(menu->pos());
        QVERIFY2(at.x() >= 0 && at.x() < 20 && at.y() > 5 && at.y() < 40,
                 qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
        // A second request while it is open (the key and its context-menu event) changes
        // nothing.
        const QPoint first = menu->pos();
        // The point is far from the corner, so a frame that opened the menu again would visibly
        // move it.
        QContextMenuEvent again(QContextMenuEvent::Keyboard, QPoint(300, 300),
                                view->mapToGlobal(QPoint(300, 300)));
        QApplication::sendEvent(view, &again);
        QCOMPARE(menu->pos(), first);
        menu->hide();
    }

    void bandTextsStandBesideTheGripper() {
        MainFrameFixture f;
        f.frame->show();
        f.frame->RaceInfoBar()->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        for (auto [bar, text] :
             {std::pair<QWidget*, const char*>{f.frame->RaceChoiceBar(), "ﾚｰｽ選択"},
              {f.frame->RaceInfoBar(), "ﾚｰｽ情報"}}) {
            auto* label = bar->findChild<QLabel*>(QStringLiteral("bandText"));
            QVERIFY2(label, text);
            QCOMPARE(label->text(), QString::fromUtf8(text));
            QVERIFY(label->isVisible());
            // Before the band's first control, after the gripper at the band's left.
            auto* control = bar->findChild<QLineEdit*>();
            QVERIFY(control);
            // Both edges are mapped into the band, since label and control may sit in different
            // containers. The label must start right of the band's edge, where the gripper is, and
            // end no later than the control begins.
            QVERIFY(label->mapTo(bar, QPoint(0, 0)).x() > 0);
            QVERIFY(label->mapTo(bar, QPoint(label->width(), 0)).x() <=
                    control->mapTo(bar, QPoint(0, 0)).x());
        }
    }

    void greyedMenuEntriesShowTheirPrompt() {
        MainFrameFixture f;
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        f.frame->OnIdle();
        QMenu* file = f.frame->findChild<QMenu*>(QStringLiteral("fileMenu"));
        QAction* csv = f.frame->findChild<QAction*>(QStringLiteral("actionCsvExport"));
        QAction* preview = f.frame->findChild<QAction*>(QStringLiteral("actionPrintPreview"));
        QVERIFY(file && csv && preview);
        QVERIFY(!csv->isEnabled());
        QVERIFY(!preview->isEnabled());  // nothing loaded
        file->popup(f.frame->mapToGlobal(QPoint(0, 0)));
        QTRY_VERIFY(file->isVisible());
        for (QAction* greyed : {csv, preview}) {
            // The pointer is placed in the middle of the greyed entry. Its prompt must appear even
            // though the entry cannot be chosen.
            SendMove(file, file->actionGeometry(greyed).center());
            QCOMPARE(f.frame->statusBar()->currentMessage(), greyed->statusTip());
        }
        file->hide();
    }

    void keyboardScrollsAndSorts() {
        SmallDay day;
        MainFrameFixture f;
        f.frame->show();
        f.frame->OpenDay(day.runnerPath);
        CNuvraView* view = f.View();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        QScrollBar* v = view->verticalScrollBar();
        QScrollBar* h = view->horizontalScrollBar();
        QVERIFY(v->maximum() > 0 && h->maximum() > 0);
        // Down moves the rows by one whole row.
        QTest::keyClick(view, Qt::Key_Down);
        const int page = view->PageExtent().height();
        // Each row top is scaled and cut to whole pixels before the subtraction, as the rows are
        // drawn. With tops 50 and 100 on a page 1000 high this gives 83 - 41 = 42, while scaling
        // the difference would give 41.
        QCOMPARE(v->value(), TableRowTop(1) * page / 1200 - TableRowTop(0) * page / 1200);
        const int oneRow = v->value();
        QTest::keyClick(view, Qt::Key_PageDown);
        QVERIFY(v->value() > oneRow);
        QTest::keyClick(view, Qt::Key_End);
        QCOMPARE(v->value(), v->maximum());
        QTest::keyClick(view, Qt::Key_Right);
        QVERIFY(h->value() > 0);
        QTest::keyClick(view, Qt::Key_Home);
        QCOMPARE(v->value(), 0);
        QCOMPARE(h->value(), 0);

        // Ctrl+Right chooses the next heading and names it; Space sorts by it as a click does,
        // descending first, then Enter ascending.
        QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Right, Qt::ControlModifier);
        // The choice starts at column 0, so two presses reach index 2 of the document's column
        // list.
        QCOMPARE(view->KeyColumn(), 2);
        const int item = f.doc.ColumnItems()[2];
        QCOMPARE(f.frame->statusBar()->currentMessage(), FromSjis(ItemLongName(item)));
        // The flag tells which way the next sort will go. It starts as descending, the sort with
        // Space turns it to ascending, and the one with Enter turns it back.
        QVERIFY(view->SortsDescendingNext());
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(SortItemsOf(f.doc)[0], std::int16_t(item));
        QVERIFY(!view->SortsDescendingNext());
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(view->SortsDescendingNext());
        // The choice stops at the ends.
        for (int i = 0; i < 40; ++i) QTest::keyClick(view, Qt::Key_Left, Qt::ControlModifier);
        // Forty presses from column 2 would run far past the left end; the choice stays at 0 and
        // does not wrap round.
        QCOMPARE(view->KeyColumn(), 0);
    }
};

// Supplies main for this one test class. The moc output is included below because both Q_OBJECT
// classes are declared in a source file and not in a header.
KEBARIO_QTEST_MAIN(TestMainFrame)

#include "test_main_frame.moc"

/*
 * Drives the data-file settings sheet the way a user would and checks what its two pages show,
 * what the sheet's own setup holds, and what reaches the document. Each test fills a fresh
 * document, queues the answers its file dialogs will give, clicks the real buttons and compares
 * texts, messages and paths. Some tests build the sheet directly and read its setup; others run it
 * modally, with a zero timer queued beforehand to work the controls from inside the blocking call.
 * A modal run yields an answer, which changes the document only when it is applied. The sample
 * files are written once before the first test and shared by the later ones.
 */
#include <sys/stat.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <deque>
#include <filesystem>

#include "ArchiveWriters.h"
#include "CoreTestSupport.h"
#include "QtTestSupport.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "qt/FileChooserDlg.h"
#include "qt/FileDialogs.h"
#include "qt/QtText.h"
#include "race/RaceChoice.h"
#include "settings/DataFileNames.h"
#include "settings/DataFileSheet.h"
#include "settings/DlgLoadProp1.h"
#include "settings/DlgLoadProp2.h"

namespace {

// Answers the file dialogs from a queue and remembers how each was asked.
class ScriptedChooser : public FileDialogs {
  public:
    // One request as the sheet made it; the path is kept as shown text so that it compares
    // directly with field texts.
    struct Call {
        QString title, filter, initialFile;
    };
    // The request is recorded before an answer is looked for, so cancelled dialogs count in calls
    // too. The second member of the choice stays empty: the sheet gets only the shown text and
    // must find the real file from that.
    std::optional<OpenChoice> ChooseOpenFile(QWidget*, const QString& title, const QString& filter,
                                             const std::string& initialFile) override {
        calls.push_back({title, filter, PathFromNative(initialFile)});
        // An exhausted queue acts as Cancel, so a test may click once more than it has answers.
        if (answers.empty()) return {};
        QString answer = answers.front();
        answers.pop_front();
        // An empty string also means Cancel, but it uses up its place in the queue.
        if (answer.isEmpty()) return {};
        return OpenChoice{answer, {}};
    }
    // Taken from the front, one for each dialog, in the order of the clicks.
    std::deque<QString> answers;
    std::vector<Call> calls;
};

// Two races of six runners at venue 05 in the second runner-file variant; information,
// late-information, odds and programme lines of the lengths the readers take.
const std::string kRunners = RunnerLines("05", {"261102", "261101"}, 6, kExtendedRunnerWidth);
// The key starts with venue 05 and race 261101, matching the runner lines, so the record can be
// merged. Its "  3.5" comes back as winOddsJo 35 in okThenLoadGivesTheFirstRace, that is, in
// tenths.
const std::string kInfo = Line(Padded("0526110101", 54) + "  3.5", kInfoWidth);
const std::string kOdds = Line("0526110106", kOddsWidth);

// The text the search leaves in a field or slot instead of a path when it finds no file of that
// name.
const QString kNoFile = QString::fromUtf8(kNoSuchFile);
// Shown when the chosen file is not of the kind the field takes, such as a JO file for the TY
// field.
const QString kWrong = QStringLiteral("正しいﾌｧｲﾙを選択して下さい。");
// Shown when a JO file's date differs from the runner file's, and also when there is no runner
// file to compare with.
const QString kOtherDay = QStringLiteral("KYAﾃﾞｰﾀとの日付が異なります");

// The sheet's pages and tabs, found as the user's eye finds them: page 2 only once its tab was
// chosen.
CDlgLoadProp1* Page1Of(const QWidget& sheet) {
    return sheet.findChild<CDlgLoadProp1*>(QStringLiteral("CDlgLoadProp1"));
}
CDlgLoadProp2* Page2Of(const QWidget& sheet) {
    return sheet.findChild<CDlgLoadProp2*>(QStringLiteral("CDlgLoadProp2"));
}
QTabWidget* TabsOf(const QWidget& sheet) {
    return sheet.findChild<QTabWidget*>(QStringLiteral("tabs"));
}
// The pointer overloads serve the modal tests, which get the sheet from activeModalWidget().
CDlgLoadProp1* Page1Of(const QWidget* sheet) {
    return Page1Of(*sheet);
}
CDlgLoadProp2* Page2Of(const QWidget* sheet) {
    return Page2Of(*sheet);
}
QTabWidget* TabsOf(const QWidget* sheet) {
    return TabsOf(*sheet);
}

// Gives null when the page has no such field; browseChecks uses that to find out which page a
// field is on.
QLineEdit* EditNamed(QWidget* page, const char* name) {
    return page->findChild<QLineEdit*>(QString::fromLatin1(name));
}
// The search goes down through the children, so the sheet itself can be passed to reach okButton
// and cancelButton.
QPushButton* ButtonNamed(QWidget* page, const char* name) {
    return page->findChild<QPushButton*>(QString::fromLatin1(name));
}
// Goes through FromUtf8, so it suits only paths that are valid UTF-8; the tests with odd folder
// names compare the stored bytes directly.
QString Stored(const CNuvraDoc& doc, PathSlot index) {
    return FromUtf8(doc.Day().dataPaths[index]);
}
// Reads the sheet's own setup, which can already differ from the document before any answer is
// applied.
QString Stored(const DataFileSetup& setup, PathSlot index) {
    return FromUtf8(setup.dataPaths[index]);
}
// Candidates are the field texts handed over when the sheet closes, kept apart from the stored
// paths: a cancelled sheet changes them without making them stored.
QString Candidate(const CNuvraDoc& doc, PathSlot index) {
    return FromUtf8(doc.Day().candidatePaths[index]);
}

// The sheet as the main window runs it: asked from the document's setup, the answer applied
// to the document. True on OK.
bool RunSheet(NewDocFixture& f, FileDialogs& dialogs) {
    // There may be no answer at all, which counts as not OK. A cancelled answer is still applied,
    // because it can carry paths to keep; ApplyDataFileAnswer then returns false.
    const auto answer = CDataFileSheet::Ask(nullptr, DataFileSetupOf(f.doc), f.notifier, dialogs);
    return answer && ApplyDataFileAnswer(f.doc, *answer);
}

}  // namespace

// Each test makes its own document and chooser, so no test depends on another's result. The two
// folders are shared, and the tests only read or copy them; one that needs a different layout
// makes its own TempDir.
class TestDataFileSheet : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this slot once before the tests, so the shared folders are filled by then.
    void initTestCase();
    void pagesAndTexts();
    void placeholdersForEmptyPaths();
    // Qt Test pairs a slot ending in _data with the test of the same name and runs that test once
    // for each row.
    void runnerFileFillsBothPages_data();
    void runnerFileFillsBothPages();
    void browseChecks_data();
    void browseChecks();
    void archiveChosenForTheRunnerFile();
    void cancelKeepsWhatWasWrittenAtOnce();
    void untouchedCancelAnswersNothing();
    void typedTextOnPageTwoSurvivesRepaint();
    void pageTwoNeverShownKeepsStoredPaths_data();
    void pageTwoNeverShownKeepsStoredPaths();
    void okThenLoadGivesTheFirstRace();
    void lowerCaseRunnerRefusedAtOk();
    void pathNotInUtf8KeptAsItsBytes();
    void shiftJisFolderShownInJapanese();
    void browseChoosesAFolderNotInUtf8ByItsBytes();
    void filesThatAreNoFilesAreNamed();
    void layoutFitsAndScreenshots();

  private:
    // Gives the path as text, ready to be used as a dialog answer or compared with a field.
    QString Day(const QString& name) const { return QPath(day_.Path(name.toStdString())); }
    QString Lone(const QString& name) const { return QPath(lone_.Path(name.toStdString())); }
    TempDir day_;   // a whole day: KYB, JO, TY, OZ, BA of 261219, and JO and OZ of 261220
    TempDir lone_;  // a runner file alone
};

void TestDataFileSheet::initTestCase() {
    // Test mode moves the standard locations away from the user's own, so real settings are
    // neither read nor changed.
    QStandardPaths::setTestModeEnabled(true);
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    WriteDay(day_, {.runnerType = "KYB",
                    .runners = kRunners,
                    .info = kInfo,
                    .late = Line("0526110101", kLateWidth),
                    .odds = kOdds,
                    .programme = Line("05261101201412191025", kProgrammeWidth)});
    // A second date for JO and OZ: the JO file must be refused beside the runner file of 261219,
    // while the OZ file is accepted.
    day_.File("JO261220.txt", kInfo);
    day_.File("OZ261220.txt", kOdds);
    // The name fits the ZEA file of the day, so the search must look at what the entry is and not
    // just at whether the name exists.
    QVERIFY(QDir(QPath(day_.Root())).mkdir(QStringLiteral("ZEA261219.txt")));  // a folder
    // Holds the same runner lines as the KYB file, so the variant 1 expected for it can only come
    // from the KYA name.
    lone_.File("KYA990101.txt", kRunners);
}

void TestDataFileSheet::pagesAndTexts() {
    NewDocFixture f;
    ScriptedChooser chooser;
    CDataFileSheet sheet(DataFileSetupOf(f.doc), f.notifier, chooser);
    QCOMPARE(sheet.windowTitle(), QStringLiteral("Nuvraﾃﾞｰﾀﾌｧｲﾙの設定"));
    QCOMPARE(TabsOf(sheet)->count(), 2);
    QCOMPARE(TabsOf(sheet)->tabText(0), QStringLiteral("ﾌｧｲﾙ設定１"));
    QCOMPARE(TabsOf(sheet)->tabText(1), QStringLiteral("ﾌｧｲﾙ設定２"));
    auto* box = sheet.findChild<QDialogButtonBox*>();
    QVERIFY(box);
    QCOMPARE(box->buttons().size(), 2);  // OK and Cancel, no Apply
    QVERIFY(!box->button(QDialogButtonBox::Apply));

    QVERIFY(Page1Of(sheet));
    QVERIFY(!Page2Of(sheet));  // made on first choice of its tab
    QStringList labels;
    // The comparison below covers number, order and wording at once: an extra label on the page
    // would fail it too.
    for (auto* label : Page1Of(sheet)->findChildren<QLabel*>()) labels << label->text();
    QCOMPARE(labels, (QStringList{QStringLiteral("競争馬ﾃﾞｰﾀﾌｧｲﾙ(例：KYA990101.txt)："),
                                  QStringLiteral("情報ﾃﾞｰﾀﾌｧｲﾙ（例：JO990101.txt）："),
                                  QStringLiteral("直前情報ﾃﾞｰﾀﾌｧｲﾙ(例：TY990101.txt)：")}));
    for (const char* name : {"browseKya", "browseJo", "browseTy"})
        QCOMPARE(ButtonNamed(Page1Of(sheet), name)->text(), QStringLiteral("参照..."));
    // The settings store's defaults are shown as they are stored.
    QCOMPARE(EditNamed(Page1Of(sheet), "kyaPath")->text(),
             QStringLiteral("ﾌｧｲﾙを指定してください"));

    TabsOf(sheet)->setCurrentIndex(1);
    QVERIFY(Page2Of(sheet));
    labels.clear();
    for (auto* label : Page2Of(sheet)->findChildren<QLabel*>()) labels << label->text();
    QCOMPARE(labels, (QStringList{QStringLiteral("基準ｵｯｽﾞﾃﾞｰﾀﾌｧｲﾙ(例：OZ990101.txt)："),
                                  QStringLiteral("前走ﾃﾞｰﾀﾌｧｲﾙ(例：ZEA990101.txt)："),
                                  QStringLiteral("番組ﾃﾞｰﾀﾌｧｲﾙ(例：BA990101.txt)：")}));
    // The ZEA row is shown but switched off, so its button is left out of the clicks below.
    QVERIFY(!EditNamed(Page2Of(sheet), "zeaPath")->isEnabled());
    QVERIFY(!ButtonNamed(Page2Of(sheet), "browseZea")->isEnabled());
    QVERIFY(EditNamed(Page2Of(sheet), "ozPath")->isEnabled());
    QVERIFY(!EditNamed(Page2Of(sheet), "ozPath")->isReadOnly());

    // Every browse button asks with its own title and filter, the field's text as file.
    chooser.answers = {{}, {}, {}, {}, {}};
    TabsOf(sheet)->setCurrentIndex(0);
    for (const char* name : {"browseKya", "browseJo", "browseTy"})
        ButtonNamed(Page1Of(sheet), name)->click();
    // click() works on an enabled button even when its page is not the current one, so page 2 can
    // be worked from page 1's tab.
    for (const char* name : {"browseOz", "browseBa"}) ButtonNamed(Page2Of(sheet), name)->click();
    QCOMPARE(chooser.calls.size(), std::size_t(5));
    QCOMPARE(chooser.calls[0].title, QStringLiteral("競争馬ﾃﾞｰﾀを選択して下さい"));
    // Two filters joined by ";;". The runner field is the one that also offers archives; the other
    // four have a single text filter.
    QCOMPARE(chooser.calls[0].filter,
             QStringLiteral("競争馬ﾃﾞｰﾀﾌｧｲﾙ(KYA*.txt) (*.txt);;競争馬ﾃﾞｰﾀ圧縮ﾌｧｲﾙ(*.lzh;*.zip) "
                            "(*.lzh *.lha *.zip)"));
    // The field's text is passed on even when it is a placeholder and not a path.
    QCOMPARE(chooser.calls[0].initialFile, QStringLiteral("ﾌｧｲﾙを指定してください"));
    QCOMPARE(chooser.calls[1].title, QStringLiteral("情報ﾃﾞｰﾀを選択して下さい"));
    QCOMPARE(chooser.calls[1].filter, QStringLiteral("情報ﾃﾞｰﾀﾌｧｲﾙ(JO*.txt) (*.txt)"));
    QCOMPARE(chooser.calls[2].title, QStringLiteral("直前情報ﾃﾞｰﾀを選択して下さい"));
    QCOMPARE(chooser.calls[2].filter, QStringLiteral("直前情報ﾃﾞｰﾀﾌｧｲﾙ(TY*.txt) (*.txt)"));
    QCOMPARE(chooser.calls[3].title, QStringLiteral("ｵｯｽﾞﾃﾞｰﾀを選択して下さい"));
    QCOMPARE(chooser.calls[3].filter, QStringLiteral("基準ｵｯｽﾞﾃﾞｰﾀﾌｧｲﾙ(OZ*.txt) (*.txt)"));
    QCOMPARE(chooser.calls[4].title, QStringLiteral("番組ﾃﾞｰﾀを選択して下さい"));
    QCOMPARE(chooser.calls[4].filter, QStringLiteral("番組ﾃﾞｰﾀﾌｧｲﾙ(BA*.ｔｘｔ) (*.txt)"));
    QVERIFY(f.notifier.messages.empty());  // a cancelled dialog changes nothing
}

void TestDataFileSheet::placeholdersForEmptyPaths() {
    NewDocFixture f;
    // Replaces the default texts with empty strings, so that the pages must supply their own
    // placeholders.
    f.doc.Day().dataPaths.fill(std::string());
    ScriptedChooser chooser;
    CDataFileSheet sheet(DataFileSetupOf(f.doc), f.notifier, chooser);
    sheet.show();
    // The two pages word their placeholders slightly differently (ください here, 下さい on page 2), so
    // each is compared literally.
    for (const char* name : {"kyaPath", "joPath", "tyPath"})
        QCOMPARE(EditNamed(Page1Of(sheet), name)->text(), QStringLiteral("ﾌｧｲﾙを選択してください"));
    // With no runner file there is no date, which is why a JO file cannot be accepted at that
    // point.
    QVERIFY(Page1Of(sheet)->RunnerFileDate().empty());
    TabsOf(sheet)->setCurrentIndex(1);
    QCOMPARE(EditNamed(Page2Of(sheet), "ozPath")->text(), QStringLiteral("ﾌｧｲﾙを選択して下さい"));
    QCOMPARE(EditNamed(Page2Of(sheet), "zeaPath")->text(), QStringLiteral("使用できません"));
    QCOMPARE(EditNamed(Page2Of(sheet), "baPath")->text(), QStringLiteral("ﾌｧｲﾙを選択して下さい"));
}

void TestDataFileSheet::runnerFileFillsBothPages_data() {
    QTest::addColumn<QString>("runner");
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("jo");
    QTest::addColumn<QString>("ty");
    QTest::addColumn<QString>("oz");
    QTest::addColumn<QString>("ba");
    // The variant follows the runner file's name: KYB gives 2, and KYA in the next row gives 1.
    QTest::newRow("whole day") << Day("KYB261219.txt") << 2 << Day("JO261219.txt")
                               << Day("TY261219.txt") << Day("OZ261219.txt") << Day("BA261219.txt");
    QTest::newRow("runner file alone")
        << Lone("KYA990101.txt") << 1 << kNoFile << kNoFile << kNoFile << kNoFile;
}

void TestDataFileSheet::runnerFileFillsBothPages() {
    QFETCH(QString, runner);
    QFETCH(int, variant);
    QFETCH(QString, jo);
    QFETCH(QString, ty);
    QFETCH(QString, oz);
    QFETCH(QString, ba);
    NewDocFixture f;
    // Starts from the opposite variant (2 when 1 is expected, 1 when 2 is), so a sheet that never
    // set it would fail.
    f.doc.Day().kyaVariant = variant == 1 ? 2 : 1;
    ScriptedChooser chooser;
    chooser.answers = {runner};
    CDataFileSheet sheet(DataFileSetupOf(f.doc), f.notifier, chooser);
    sheet.show();
    ButtonNamed(Page1Of(sheet), "browseKya")->click();

    QCOMPARE(EditNamed(Page1Of(sheet), "kyaPath")->text(), runner);
    QCOMPARE(EditNamed(Page1Of(sheet), "joPath")->text(), jo);
    QCOMPARE(EditNamed(Page1Of(sheet), "tyPath")->text(), ty);
    QCOMPARE(int(sheet.Setup().kyaVariant), variant);
    // The search writes the stored OZ, ZEA and BA paths at once; the ZEA name there is a folder.
    QCOMPARE(Stored(sheet.Setup(), PathSlot::Oz), oz);
    // Holds in both rows: alone, there is no such name; in the whole day, the name belongs to a
    // folder.
    QCOMPARE(Stored(sheet.Setup(), PathSlot::Zea), kNoFile);
    QCOMPARE(Stored(sheet.Setup(), PathSlot::Ba), ba);

    // Page 2 is made only now, after the search, so it must pick up paths that were written before
    // it existed.
    TabsOf(sheet)->setCurrentIndex(1);
    QCOMPARE(EditNamed(Page2Of(sheet), "ozPath")->text(), oz);
    QCOMPARE(EditNamed(Page2Of(sheet), "zeaPath")->text(), kNoFile);
    QCOMPARE(EditNamed(Page2Of(sheet), "baPath")->text(), ba);
    QVERIFY(f.notifier.messages.empty());
}

// Each row names the runner file already stored, the button to click, the field it fills, the file
// chosen, the expected message (empty for none) and whether the file is taken.
void TestDataFileSheet::browseChecks_data() {
    QTest::addColumn<QString>("storedRunner");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("taken");
    const QString runner = Day("KYB261219.txt");
    QTest::newRow("JO of the day") << runner << "browseJo"
                                   << "joPath" << Day("JO261219.txt") << QString() << true;
    QTest::newRow("JO of another day") << runner << "browseJo"
                                       << "joPath" << Day("JO261220.txt") << kOtherDay << false;
    QTest::newRow("JO before any runner file")
        << QString() << "browseJo"
        << "joPath" << Day("JO261219.txt") << kOtherDay << false;
    QTest::newRow("TY field given a JO file") << runner << "browseTy"
                                              << "tyPath" << Day("JO261219.txt") << kWrong << false;
    QTest::newRow("runner field given a JO file")
        << runner << "browseKya"
        << "kyaPath" << Day("JO261219.txt") << kWrong << false;
    // Accepted without a message although its date differs from the runner file's: the day check
    // that stops a JO file does not stop an OZ file.
    QTest::newRow("OZ of another day") << runner << "browseOz"
                                       << "ozPath" << Day("OZ261220.txt") << QString() << true;
    QTest::newRow("BA field given an OZ file")
        << runner << "browseBa"
        << "baPath" << Day("OZ261219.txt") << kWrong << false;
}

void TestDataFileSheet::browseChecks() {
    QFETCH(QString, storedRunner);
    QFETCH(QString, button);
    QFETCH(QString, edit);
    QFETCH(QString, chosen);
    QFETCH(QString, message);
    QFETCH(bool, taken);
    NewDocFixture f;
    f.doc.Day().dataPaths[PathSlot::Kya] = ToUtf8(storedRunner);
    // Copies taken before the sheet opens, to show that a refused choice leaves paths and variant
    // alone.
    const auto storedBefore = f.doc.Day().dataPaths;
    const int variantBefore = f.doc.Day().kyaVariant;
    ScriptedChooser chooser;
    chooser.answers = {chosen};
    CDataFileSheet sheet(DataFileSetupOf(f.doc), f.notifier, chooser);
    sheet.show();
    // Makes page 2, so that the lookup below can find fields on either page.
    TabsOf(sheet)->setCurrentIndex(1);
    QWidget* page = Page1Of(sheet);
    // A field missing from page 1 must be on page 2; this saves a page column in the data.
    if (!EditNamed(page, edit.toLatin1())) page = Page2Of(sheet);
    QLineEdit* field = EditNamed(page, edit.toLatin1());
    const QString before = field->text();

    ButtonNamed(page, button.toLatin1())->click();

    QCOMPARE(Messages(f.notifier), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(field->text(), taken ? chosen : before);
    // No row may change the variant, not even the one that offers a wrong file to the runner
    // field.
    QCOMPARE(int(sheet.Setup().kyaVariant), variantBefore);
    // Only page 2's browse buttons write a stored path at once.
    auto storedAfter = storedBefore;
    // The slot is fixed to Oz because the one page 2 row that is taken is an OZ file; a new
    // accepted BA row would need its own slot here.
    if (taken && page == Page2Of(sheet)) storedAfter[PathSlot::Oz] = ToUtf8(chosen);
    QCOMPARE(sheet.Setup().dataPaths == storedAfter, true);
}

// A downloaded archive chosen for the runner file stands for its runner member; the day's
// other files are searched for in the archive, and OK reads the day out of it.
void TestDataFileSheet::archiveChosenForTheRunnerFile() {
    TempDir dir;
    // One member is compressed and two are stored plainly, so both ways of reading are used. TY
    // and BA are left out, to be reported as missing.
    const std::string zip = dir.File(
        "JRD261219.zip", ZipArchive({{.name = "JO261219.txt", .data = kInfo},
                                     {.name = "KYB261219.txt", .data = kRunners, .deflated = true},
                                     {.name = "OZ261219.txt", .data = kOdds}}));
    // A valid archive, but with no runner file in it.
    const std::string empty = dir.File("empty.zip", ZipArchive({{"JO261219.txt", kInfo}}));
    NewDocFixture f;
    ScriptedChooser chooser;
    // Two answers for three clicks: the third finds the queue empty and is cancelled.
    chooser.answers = {QPath(empty), QPath(zip)};
    // Must be queued before RunSheet, which blocks until the sheet closes; the timer then fires
    // inside the sheet's own event loop.
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CDataFileSheet*>(QApplication::activeModalWidget());
        QVERIFY(sheet);
        QLineEdit* kya = EditNamed(Page1Of(sheet), "kyaPath");
        const QString before = kya->text();
        ButtonNamed(Page1Of(sheet), "browseKya")->click();
        QCOMPARE(Messages(f.notifier),
                 QStringList{QStringLiteral("圧縮ﾌｧｲﾙの中に競争馬ﾃﾞｰﾀﾌｧｲﾙがありません。")});
        QCOMPARE(kya->text(), before);
        // Drops the expected message, so that the check at the end of the test sees only later
        // ones.
        f.notifier.messages.clear();

        ButtonNamed(Page1Of(sheet), "browseKya")->click();
        // A file inside an archive is written as the archive's path, a slash and the member's
        // name, as if the archive were a folder.
        QCOMPARE(kya->text(), QPath(zip + "/KYB261219.txt"));
        QCOMPARE(EditNamed(Page1Of(sheet), "joPath")->text(), QPath(zip + "/JO261219.txt"));
        QCOMPARE(EditNamed(Page1Of(sheet), "tyPath")->text(), kNoFile);
        QCOMPARE(int(sheet->Setup().kyaVariant), 2);
        QCOMPARE(Stored(sheet->Setup(), PathSlot::Oz), QPath(zip + "/OZ261219.txt"));
        QCOMPARE(Stored(sheet->Setup(), PathSlot::Ba), kNoFile);
        // Browsing again starts at the archive, as chosen.
        ButtonNamed(Page1Of(sheet), "browseKya")->click();
        // The field shows the member, yet the dialog is given the archive itself, since the member
        // is not a file on disk.
        QCOMPARE(chooser.calls.back().initialFile, QPath(zip));
        QCOMPARE(kya->text(), QPath(zip + "/KYB261219.txt"));
        ButtonNamed(sheet, "okButton")->click();
    });
    QVERIFY(RunSheet(f, chooser));
    QVERIFY(f.doc.LoadAll());
    // Two races of six runners each.
    QCOMPARE(f.doc.Day().runners.size(), std::size_t(12));
    QCOMPARE(f.doc.Day().infos.size(), std::size_t(1));
    QCOMPARE(f.doc.Day().baseOdds.size(), std::size_t(1));
    QVERIFY(f.notifier.messages.empty());
}

void TestDataFileSheet::cancelKeepsWhatWasWrittenAtOnce() {
    NewDocFixture f;
    // An uneven pattern, so that a cancelled sheet that recalculated or reset the flags would be
    // noticed.
    f.doc.Day().fileEnabled = {true, true, true, false, false, false};
    // Old paths are put in place so that it shows which step overwrote them.
    f.doc.Day().dataPaths[PathSlot::Oz] = "/old/OZ990101.txt";
    f.doc.Day().dataPaths[PathSlot::Ba] = "/old/BA990101.txt";
    ScriptedChooser chooser;
    // The OZ file is from the other day, so it can be told apart from the OZ261219.txt that the
    // runner search has already stored.
    chooser.answers = {Day("KYB261219.txt"), Day("OZ261220.txt")};
    QTimer::singleShot(0, [] {
        auto* sheet = qobject_cast<CDataFileSheet*>(QApplication::activeModalWidget());
        QVERIFY(sheet);
        ButtonNamed(Page1Of(sheet), "browseKya")->click();
        TabsOf(sheet)->setCurrentIndex(1);
        ButtonNamed(Page2Of(sheet), "browseOz")->click();
        // Text put straight into a field is not stored at once, unlike a browsed file; it may come
        // back only as a candidate.
        EditNamed(Page2Of(sheet), "baPath")->setText(QStringLiteral("/typed/BA261219.txt"));
        sheet->reject();
    });
    const auto answer = CDataFileSheet::Ask(nullptr, DataFileSetupOf(f.doc), f.notifier, chooser);
    // Cancelled, with what the browse steps wrote at once to keep; the main window keeps it.
    QVERIFY(answer);
    QVERIFY(!answer->accepted);
    QVERIFY(!ApplyDataFileAnswer(f.doc, *answer));
    QCOMPARE(int(f.doc.Day().kyaVariant), 2);
    QCOMPARE(Stored(f.doc, PathSlot::Oz), Day("OZ261220.txt"));
    // The path found by the runner search, not the typed one.
    QCOMPARE(Stored(f.doc, PathSlot::Ba), Day("BA261219.txt"));
    QCOMPARE(Stored(f.doc, PathSlot::Zea), kNoFile);
    // The search stores OZ, ZEA and BA but not the runner path itself, so this slot still has its
    // default.
    QCOMPARE(Stored(f.doc, PathSlot::Kya), QStringLiteral("ﾌｧｲﾙを指定してください"));
    // Both pages were shown: their edits are the candidates, for a later OK.
    QCOMPARE(Candidate(f.doc, PathSlot::Kya), Day("KYB261219.txt"));
    QCOMPARE(Candidate(f.doc, PathSlot::Jo), Day("JO261219.txt"));
    QCOMPARE(Candidate(f.doc, PathSlot::Oz), Day("OZ261220.txt"));
    QCOMPARE(Candidate(f.doc, PathSlot::Ba), QStringLiteral("/typed/BA261219.txt"));
    QCOMPARE(Candidate(f.doc, PathSlot::Zea), kNoFile);
    const std::array<bool, 6> enabled = {true, true, true, false, false, false};
    QVERIFY(f.doc.Day().fileEnabled == enabled);
}

void TestDataFileSheet::untouchedCancelAnswersNothing() {
    NewDocFixture f;
    f.doc.Day().dataPaths[PathSlot::Kya] = ToUtf8(Day("KYB261219.txt"));
    ScriptedChooser chooser;
    // Closes one sheet per call, so it must be called again before each Ask.
    auto cancelSoon = [] {
        QTimer::singleShot(0, [] {
            QWidget* sheet = QApplication::activeModalWidget();
            QVERIFY(sheet);
            ButtonNamed(sheet, "cancelButton")->click();
        });
    };
    // The first closing hands the shown paths over as candidates: something to keep.
    cancelSoon();
    const auto first = CDataFileSheet::Ask(nullptr, DataFileSetupOf(f.doc), f.notifier, chooser);
    QVERIFY(first);
    QVERIFY(!first->accepted);
    // Ask works on a copy of the setup; the document has no candidate until the answer is applied.
    QCOMPARE(Candidate(f.doc, PathSlot::Kya), QString());
    QVERIFY(!ApplyDataFileAnswer(f.doc, *first));
    QCOMPARE(Candidate(f.doc, PathSlot::Kya), Day("KYB261219.txt"));
    // Opened again and cancelled untouched, it has nothing to say.
    cancelSoon();
    // The candidates now equal the shown paths, so this closing brings nothing new and Ask returns
    // no answer.
    QVERIFY(!CDataFileSheet::Ask(nullptr, DataFileSetupOf(f.doc), f.notifier, chooser));
    QVERIFY(chooser.calls.empty());
}

void TestDataFileSheet::typedTextOnPageTwoSurvivesRepaint() {
    NewDocFixture f;
    ScriptedChooser chooser;
    chooser.answers = {Day("KYB261219.txt")};
    CDataFileSheet sheet(DataFileSetupOf(f.doc), f.notifier, chooser);
    sheet.show();
    // Without a window on screen, the repaint below might not paint anything.
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    TabsOf(sheet)->setCurrentIndex(1);
    QLineEdit* oz = EditNamed(Page2Of(sheet), "ozPath");
    QLineEdit* ba = EditNamed(Page2Of(sheet), "baPath");
    // The selection makes the typed keys replace the old text and not add to it.
    ba->selectAll();
    QTest::keyClicks(ba, QStringLiteral("/typed/BA261219.txt"));
    Page2Of(sheet)->repaint();
    // Lets events queued by the repaint run as well, in case one of them would reset the field.
    QTest::qWait(20);
    QCOMPARE(ba->text(), QStringLiteral("/typed/BA261219.txt"));

    // Activated again with nothing changed in the store: the typed text stays.
    QEvent activate(QEvent::WindowActivate);
    // Sent directly, the event is handled before the next line runs, and the same object can be
    // sent again below.
    QCoreApplication::sendEvent(&sheet, &activate);
    QCOMPARE(ba->text(), QStringLiteral("/typed/BA261219.txt"));
    // A stored path changed meanwhile shows up; the others keep their text.
    sheet.Setup().dataPaths[PathSlot::Oz] = "/other/OZ261219.txt";
    QCoreApplication::sendEvent(&sheet, &activate);
    QCOMPARE(oz->text(), QStringLiteral("/other/OZ261219.txt"));
    // Only the field whose stored path changed is refreshed; BA's stored path did not change, so
    // its typed text stays.
    QCOMPARE(ba->text(), QStringLiteral("/typed/BA261219.txt"));

    // Page 1's search shows on page 2 when its tab is chosen again.
    TabsOf(sheet)->setCurrentIndex(0);
    ButtonNamed(Page1Of(sheet), "browseKya")->click();
    TabsOf(sheet)->setCurrentIndex(1);
    QCOMPARE(oz->text(), Day("OZ261219.txt"));
    // This time the search did change BA's stored path, so the typed text gives way to it.
    QCOMPARE(ba->text(), Day("BA261219.txt"));
}

void TestDataFileSheet::pageTwoNeverShownKeepsStoredPaths_data() {
    QTest::addColumn<bool>("showPageTwo");
    QTest::addColumn<bool>("ozEnabled");
    QTest::addColumn<QString>("ozStored");
    QTest::newRow("page 2 never shown") << false << true << QStringLiteral("/old/OZ990101.txt");
    // Once shown, page 2 holds the missing-file text for OZ. On OK that text fails the name test,
    // so the file is switched off and its path emptied.
    QTest::newRow("page 2 shown") << true << false << QString();
}

void TestDataFileSheet::pageTwoNeverShownKeepsStoredPaths() {
    QFETCH(bool, showPageTwo);
    QFETCH(bool, ozEnabled);
    QFETCH(QString, ozStored);
    NewDocFixture f;
    f.doc.Day().dataPaths[PathSlot::Oz] = "/old/OZ990101.txt";
    ScriptedChooser chooser;
    chooser.answers = {Lone("KYA990101.txt")};  // a day without an OZ file
    bool result = false;
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CDataFileSheet*>(QApplication::activeModalWidget());
        QVERIFY(sheet);
        ButtonNamed(Page1Of(sheet), "browseKya")->click();
        // The one difference between the two rows. The search has already put the missing-file
        // text in the sheet's own OZ slot, yet when page 2 was never shown the document ends up
        // with the old path.
        if (showPageTwo) TabsOf(sheet)->setCurrentIndex(1);
        ButtonNamed(sheet, "okButton")->click();
    });
    result = RunSheet(f, chooser);
    QVERIFY(result);
    QCOMPARE(f.doc.Day().fileEnabled[kOz], ozEnabled);
    QCOMPARE(Stored(f.doc, PathSlot::Oz), ozStored);
    QVERIFY(f.doc.Day().fileEnabled[kKya]);
    QVERIFY(!f.doc.Day().fileEnabled[kJo]);  // "ﾌｧｲﾙがありません" fails the name test
    // A JO text that fails the name test leaves an empty path behind, not the text.
    QCOMPARE(Stored(f.doc, PathSlot::Jo), QString());
}

void TestDataFileSheet::okThenLoadGivesTheFirstRace() {
    NewDocFixture f;
    ScriptedChooser chooser;
    chooser.answers = {Day("KYB261219.txt")};
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CDataFileSheet*>(QApplication::activeModalWidget());
        QVERIFY(sheet);
        ButtonNamed(Page1Of(sheet), "browseKya")->click();
        // OK is pressed without page 2 ever being shown, yet the OZ and BA files found by the
        // search are still taken.
        ButtonNamed(sheet, "okButton")->click();
    });
    QVERIFY(RunSheet(f, chooser));
    // The single false entry is ZEA, whose name belongs to a folder in this day.
    const std::array<bool, 6> enabled = {true, true, true, true, false, true};
    QVERIFY(f.doc.Day().fileEnabled == enabled);
    QCOMPARE(Stored(f.doc, PathSlot::Ba), Day("BA261219.txt"));

    QVERIFY(f.doc.LoadAll());
    QVERIFY(Messages(f.notifier).isEmpty());
    const auto venues = VenueListOrder(f.doc.Day().venueNames);
    QVERIFY(!venues.empty());
    QCOMPARE(FromSjis(venues.front()), QStringLiteral("05:東京"));
    // The order matters: the venue is read first, the race labels are built for it, and only then
    // can a race be chosen and selected.
    f.doc.ReadVenueChoice(venues.front());
    f.doc.BuildRaceLabels();
    const auto races = RaceListOrder(RaceLabelsOf(f.doc));
    QVERIFY(!races.empty());
    f.doc.ReadRaceChoice(races.front());
    QVERIFY(f.doc.SelectRace());
    // Six of the twelve runners loaded, since only the chosen race is selected.
    QCOMPARE(RowsOf(f.doc).size(), std::size_t(6));
    // The runner lines were asked for with 261102 first, so the first entry of the race list does
    // not simply follow that order.
    QCOMPARE(RowsOf(f.doc).front().raceCode, 261101);
    QCOMPARE(RowsOf(f.doc).front().winOddsJo, std::int16_t(35));  // merged from the JO file
}

// A folder name that is not UTF-8: the dialog can only give it with U+FFFD, as Qt shows it;
// the sheet finds the folder, shows its name so, and hands the document the real bytes.
// "競馬" in code page 932: the dialog's answer as the file dialog shows it, in Japanese; the
// field shows it so, and the document gets the bytes of the runner file and its siblings.
void TestDataFileSheet::shiftJisFolderShownInJapanese() {
    TempDir root;
    // Written as raw bytes; they are not valid UTF-8, because 8B cannot begin a character there.
    const std::string folder = root.Path("\x8B\xA3\x94\x6E");
    std::filesystem::copy(day_.Root(), folder, std::filesystem::copy_options::recursive);
    const std::string runner = folder + "/KYB261219.txt";
    const QString japanese =
        QString::fromStdString(root.Root()) + QStringLiteral("/競馬/KYB261219.txt");
    NewDocFixture f;
    ScriptedChooser chooser;
    chooser.answers = {ShownPath(runner)};
    // Filled inside the timer, because the sheet can no longer be asked once RunSheet has
    // returned.
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CDataFileSheet*>(QApplication::activeModalWidget());
        QVERIFY(sheet);
        ButtonNamed(Page1Of(sheet), "browseKya")->click();
        shown = EditNamed(Page1Of(sheet), "kyaPath")->text();
        // Pictures are saved only when this variable names a folder; without it the test runs the
        // same checks.
        const QString shots = qEnvironmentVariable("KEBARIO_SHEET_SHOTS");
        if (!shots.isEmpty()) sheet->grab().save(shots + "/files-sheet-shift-jis.png");
        // Shows page 2 so that its fields take part in OK as well, and their paths also pass from
        // text back to bytes.
        TabsOf(sheet)->setCurrentIndex(1);
        ButtonNamed(sheet, "okButton")->click();
    });
    QVERIFY(RunSheet(f, chooser));
    QCOMPARE(ShownPath(runner), japanese);
    QCOMPARE(shown, japanese);
    // Compared as bytes, because Stored() would convert them to text and could hide a difference.
    QCOMPARE(f.doc.Day().dataPaths[PathSlot::Kya], runner);
    QCOMPARE(f.doc.Day().dataPaths[PathSlot::Jo], folder + "/JO261219.txt");
    QVERIFY(f.doc.LoadAll());
    QCOMPARE(Messages(f.notifier), QStringList());
}

void TestDataFileSheet::pathNotInUtf8KeptAsItsBytes() {
    TempDir odd;
    // The byte FF never occurs in UTF-8, so it is shown as the replacement character; FE is shown
    // the same way, which makes the two folder names look alike.
    const std::string folder = odd.Path("x\xFF");
    std::filesystem::copy(day_.Root(), folder, std::filesystem::copy_options::recursive);
    const std::string runner = folder + "/KYB261219.txt";
    // A neighbour that shows alike: only the bytes that were shown may come back.
    std::filesystem::copy(day_.Root(), odd.Path("x\xFE"), std::filesystem::copy_options::recursive);

    NewDocFixture f;
    ScriptedChooser chooser;
    // The bytes are already lost in this text; the sheet must find the real folder from it.
    chooser.answers = {QFile::decodeName(QByteArray::fromStdString(runner))};
    // With the neighbour beside it, the dialog's answer cannot be told apart: move it away for
    // the choice, and back before the sheet opens again.
    std::filesystem::rename(odd.Path("x\xFE"), odd.Path("z"));
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CDataFileSheet*>(QApplication::activeModalWidget());
        QVERIFY(sheet);
        ButtonNamed(Page1Of(sheet), "browseKya")->click();
        shown = EditNamed(Page1Of(sheet), "kyaPath")->text();
        const QString shots = qEnvironmentVariable("KEBARIO_SHEET_SHOTS");
        if (!shots.isEmpty()) sheet->grab().save(shots + "/sheet-page1-not-utf8.png");
        TabsOf(sheet)->setCurrentIndex(1);
        ButtonNamed(sheet, "okButton")->click();
    });
    QVERIFY(RunSheet(f, chooser));
    QCOMPARE(shown, QFile::decodeName(QByteArray::fromStdString(runner)));
    // Confirms that the field really shows a text from which the bytes cannot be read back.
    QVERIFY(shown.contains(QChar::ReplacementCharacter));
    QCOMPARE(f.doc.Day().dataPaths[PathSlot::Kya], runner);
    QCOMPARE(f.doc.Day().dataPaths[PathSlot::Jo], folder + "/JO261219.txt");
    QCOMPARE(f.doc.Day().dataPaths[PathSlot::Ba], folder + "/BA261219.txt");
    QVERIFY(f.doc.LoadAll());
    QCOMPARE(Messages(f.notifier), QStringList());
    QVERIFY(!f.doc.Day().venueNames.empty());

    // Opened again and closed with OK as shown, the paths stay the same bytes.
    std::filesystem::rename(odd.Path("z"), odd.Path("x\xFE"));
    // Nothing is browsed or typed this time. The look-alike folder is back, so the text alone
    // could mean either one; the sheet must return the bytes it was opened with.
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CDataFileSheet*>(QApplication::activeModalWidget());
        QVERIFY(sheet);
        TabsOf(sheet)->setCurrentIndex(1);
        ButtonNamed(sheet, "okButton")->click();
    });
    QVERIFY(RunSheet(f, chooser));
    QCOMPARE(f.doc.Day().dataPaths[PathSlot::Kya], runner);
    // TY is on page 1 and OZ on page 2, so both pages are shown to keep the bytes.
    QCOMPARE(f.doc.Day().dataPaths[PathSlot::Ty], folder + "/TY261219.txt");
    QCOMPARE(f.doc.Day().dataPaths[PathSlot::Oz], folder + "/OZ261219.txt");
}

// The program's own dialog behind 参照...: the user enters a folder whose name is not UTF-8,
// beside one that shows alike, and picks the runner file; the day is read from those bytes.
void TestDataFileSheet::browseChoosesAFolderNotInUtf8ByItsBytes() {
    TempDir odd;
    const std::string folder = odd.Path("x\xFF");
    std::filesystem::copy(day_.Root(), folder, std::filesystem::copy_options::recursive);
    std::filesystem::copy(day_.Root(), odd.Path("x\xFE"), std::filesystem::copy_options::recursive);
    // Picks the entry by the raw name kept in its user data, because the two folders have the same
    // visible text. Return then opens a folder or chooses a file.
    auto enter = [](QTreeWidget* list, const std::string& name) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->data(0, Qt::UserRole).toByteArray().toStdString() == name)
                list->setCurrentItem(list->topLevelItem(i));
        QTest::keyClick(list, Qt::Key_Return);
    };
    NewDocFixture f;
    // Uses the real dialog class in place of the scripted one, so the bytes can travel with the
    // choice.
    FileDialogs dialogs(FileDialogs::Kind::Own);
    QString shown;
    std::string startedIn;
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CDataFileSheet*>(QApplication::activeModalWidget());
        QVERIFY(sheet);
        // Queued before the click, because the click blocks in the chooser's own event loop; this
        // timer runs there, nested in the sheet's.
        QTimer::singleShot(0, [&] {
            auto* chooser = qobject_cast<CFileChooserDlg*>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            auto* location = chooser->findChild<QLineEdit*>(QStringLiteral("locationEdit"));
            location->setText(QPath(odd.Root()));
            QTest::keyClick(location, Qt::Key_Return);
            auto* list = chooser->findChild<QTreeWidget*>(QStringLiteral("fileList"));
            // Opening the folder fills the list anew, so the second call looks for the runner file
            // inside it.
            enter(list, "x\xFF");
            enter(list, "KYB261219.txt");
            // If the file was not accepted, this closes the dialog, so the test goes on to fail at
            // its checks and does not wait forever.
            if (chooser->isVisible()) chooser->reject();
        });
        ButtonNamed(Page1Of(sheet), "browseKya")->click();
        shown = EditNamed(Page1Of(sheet), "kyaPath")->text();
        // Browsing again starts where the field's bytes are, not in the folder that looks alike.
        QTimer::singleShot(0, [&] {
            auto* chooser = qobject_cast<CFileChooserDlg*>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            startedIn = chooser->Folder();
            chooser->reject();
        });
        ButtonNamed(Page1Of(sheet), "browseKya")->click();
        TabsOf(sheet)->setCurrentIndex(1);
        ButtonNamed(sheet, "okButton")->click();
    });
    QVERIFY(RunSheet(f, dialogs));
    QCOMPARE(shown, PathFromNative(folder + "/KYB261219.txt"));
    // Must be the FF folder; the FE one would look the same on screen.
    QCOMPARE(startedIn, folder);
    QCOMPARE(f.doc.Day().dataPaths[PathSlot::Kya], folder + "/KYB261219.txt");
    QCOMPARE(f.doc.Day().dataPaths[PathSlot::Oz], folder + "/OZ261219.txt");
    QVERIFY(f.doc.LoadAll());
    QCOMPARE(Messages(f.notifier), QStringList());
}

// Where the search stores "ﾌｧｲﾙがありません", the rows say what has the file's name when it is
// a folder, a FIFO or a device, in the reading's words; the stored texts stay as they were.
void TestDataFileSheet::filesThatAreNoFilesAreNamed() {
    TempDir folder;
    const std::string runner = folder.File("KYB261219.txt", kRunners);
    // A plain open of a FIFO for reading waits for a writer, so a search that simply tried to open
    // the file could hang here.
    QVERIFY(::mkfifo(folder.Path("JO261219.txt").c_str(), 0600) == 0);
    std::filesystem::create_directory(folder.Path("OZ261219.txt"));
    // A link is judged by what it points to, hence the device message expected below.
    std::filesystem::create_symlink("/dev/null", folder.Path("BA261219.txt"));
    NewDocFixture f;
    ScriptedChooser chooser;
    chooser.answers = {QPath(runner)};
    CDataFileSheet sheet(DataFileSetupOf(f.doc), f.notifier, chooser);
    sheet.show();
    ButtonNamed(Page1Of(sheet), "browseKya")->click();
    QCOMPARE(EditNamed(Page1Of(sheet), "joPath")->text(),
             QStringLiteral("JO261219.txt は名前付きﾊﾟｲﾌﾟです。ﾃﾞｰﾀﾌｧｲﾙを選択して下さい。"));
    QCOMPARE(EditNamed(Page1Of(sheet), "tyPath")->text(), kNoFile);  // not there at all
    TabsOf(sheet)->setCurrentIndex(1);
    QCOMPARE(EditNamed(Page2Of(sheet), "ozPath")->text(),
             QStringLiteral("OZ261219.txt はﾌｫﾙﾀﾞです。ﾃﾞｰﾀﾌｧｲﾙを選択して下さい。"));
    QCOMPARE(EditNamed(Page2Of(sheet), "baPath")->text(),
             QStringLiteral("BA261219.txt はﾃﾞﾊﾞｲｽです。ﾃﾞｰﾀﾌｧｲﾙを選択して下さい。"));
    // The sentence shows from its start, the file's name first.
    QCOMPARE(EditNamed(Page2Of(sheet), "ozPath")->cursorPosition(), 0);
    const QString shots = qEnvironmentVariable("KEBARIO_SHEET_SHOTS");
    if (!shots.isEmpty()) sheet.grab().save(shots + "/sheet-page2-not-files.png");
    // The sentence is only for display: the slot keeps the plain missing-file text.
    QCOMPARE(Stored(sheet.Setup(), PathSlot::Oz), kNoFile);
    QCOMPARE(Stored(sheet.Setup(), PathSlot::Ba), kNoFile);
    // The sheet is not modal here and lives on the stack, so its setup can still be read after OK.
    ButtonNamed(&sheet, "okButton")->click();
    // As before: the placeholder is what the pages give back.
    for (PathSlot slot : {PathSlot::Jo, PathSlot::Ty, PathSlot::Oz, PathSlot::Ba})
        QCOMPARE(FromUtf8(sheet.Setup().candidatePaths[slot]), kNoFile);
    QVERIFY(f.notifier.messages.empty());
}

void TestDataFileSheet::lowerCaseRunnerRefusedAtOk() {
    NewDocFixture f;
    f.doc.Day().dataPaths[PathSlot::Kya] = "/old/KYA990101.txt";
    QTimer::singleShot(0, [&] {
        auto* sheet = qobject_cast<CDataFileSheet*>(QApplication::activeModalWidget());
        QVERIFY(sheet);
        // The name test is case-sensitive: "kya" in lower case does not pass as a runner file.
        EditNamed(Page1Of(sheet), "kyaPath")->setText(QStringLiteral("/d/kya990101.txt"));
        EditNamed(Page1Of(sheet), "joPath")->setText(QStringLiteral("/d/JO990101.txt"));
        ButtonNamed(sheet, "okButton")->click();
    });
    ScriptedChooser chooser;
    QVERIFY(RunSheet(f, chooser));
    QVERIFY(!f.doc.Day().fileEnabled[kKya]);
    // The runner path is treated differently from the others: a refused name switches the file off
    // but leaves the old path stored, where a refused JO path is emptied.
    QCOMPARE(Stored(f.doc, PathSlot::Kya), QStringLiteral("/old/KYA990101.txt"));
    QVERIFY(f.doc.Day().fileEnabled[kJo]);  // typed paths are taken without the browse checks
    // The test creates nothing under /d, so OK goes by the name and does not ask whether the file
    // exists.
    QCOMPARE(Stored(f.doc, PathSlot::Jo), QStringLiteral("/d/JO990101.txt"));
    QVERIFY(!f.doc.Day().fileEnabled[kZea]);  // "工事中" fails the name test

    QTimer::singleShot(0, [] {
        auto* sheet = qobject_cast<CDataFileSheet*>(QApplication::activeModalWidget());
        QVERIFY(sheet);
        ButtonNamed(sheet, "cancelButton")->click();
    });
    // Set back to true against the refused candidate, so that a Cancel which ran the name test
    // would turn it off again.
    f.doc.Day().fileEnabled[kKya] = true;
    QVERIFY(!RunSheet(f, chooser));
    QVERIFY(f.doc.Day().fileEnabled[kKya]);  // Cancel tests nothing
}

void TestDataFileSheet::layoutFitsAndScreenshots() {
    NewDocFixture f;
    // The runner file comes from the variable if set, otherwise from the samples folder; if that
    // file does not exist, the generated day is used, so the test needs no samples.
    QString sample = qEnvironmentVariable("KEBARIO_SHEET_RUNNER");
    if (sample.isEmpty()) sample = QStringLiteral(KEBARIO_SAMPLES_DIR "/KYB261219.txt");
    ScriptedChooser chooser;
    chooser.answers = {QFile::exists(sample) ? sample : Day("KYB261219.txt")};
    CDataFileSheet sheet(DataFileSetupOf(f.doc), f.notifier, chooser);
    sheet.show();
    // Page 2 is made and left again, so both pages exist before the first picture.
    TabsOf(sheet)->setCurrentIndex(1);
    TabsOf(sheet)->setCurrentIndex(0);
    const QString shots = qEnvironmentVariable("KEBARIO_SHEET_SHOTS");
    // Does nothing unless a picture folder was given, so the steps around it are the same either
    // way.
    auto shoot = [&](const char* name) {
        if (!shots.isEmpty()) sheet.grab().save(shots + "/" + name + ".png");
    };
    shoot("sheet-page1-before");
    TabsOf(sheet)->setCurrentIndex(1);
    shoot("sheet-page2-before");
    TabsOf(sheet)->setCurrentIndex(0);
    ButtonNamed(Page1Of(sheet), "browseKya")->click();
    shoot("sheet-page1-after");
    TabsOf(sheet)->setCurrentIndex(1);
    shoot("sheet-page2-after");

    // Every control lies inside its page, and no two overlap.
    for (QWidget* page :
         {static_cast<QWidget*>(Page1Of(sheet)), static_cast<QWidget*>(Page2Of(sheet))}) {
        // Only direct children: their geometry is relative to the page, so it can be compared with
        // the page's rectangle and with one another.
        const auto controls = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        // Three rows of a label, a field and a button. A new control changes this number, and the
        // checks below then cover it as well.
        QCOMPARE(controls.size(), 9);
        for (QWidget* a : controls) {
            QVERIFY2(page->rect().contains(a->geometry()), qPrintable(a->objectName()));
            for (QWidget* b : controls)
                if (a != b)
                    QVERIFY2(!a->geometry().intersects(b->geometry()),
                             qPrintable(a->objectName() + " / " + b->objectName()));
        }
    }
}

// The class with Q_OBJECT is defined in this source file, so its generated moc code is included
// below, after the full definition.
KEBARIO_QTEST_MAIN(TestDataFileSheet)
#include "test_data_file_sheet.moc"

/*
 * Fills a page of three file rows from the stored paths and handles choosing a file for each.
 * Choosing a runner file sets the reference date and may fill the other two rows; a file browsed
 * for one of those must then match both its row's prefix and that date. A refused choice gives a
 * warning and returns before any row is set.
 */
#include "settings/DlgLoadProp1.h"

#include <QLineEdit>
#include <QPushButton>

#include "qt/QtText.h"
#include "settings/DataFileNames.h"

namespace {

// The order must match the Row enum, whose values index these rows.
const std::array<DataFileRow, 3> kRows = {{
    {"競争馬ﾃﾞｰﾀﾌｧｲﾙ(例：KYA990101.txt)：", 4, 4, 131, 3, 14, 11, "kyaPath", "browseKya",
     "競争馬ﾃﾞｰﾀを選択して下さい",
     "競争馬ﾃﾞｰﾀﾌｧｲﾙ(KYA*.txt) (*.txt);;競争馬ﾃﾞｰﾀ圧縮ﾌｧｲﾙ(*.lzh;*.zip) (*.lzh *.lha *.zip)"},
    {"情報ﾃﾞｰﾀﾌｧｲﾙ（例：JO990101.txt）：", 3, 34, 133, 3, 44, 41, "joPath", "browseJo",
     "情報ﾃﾞｰﾀを選択して下さい", "情報ﾃﾞｰﾀﾌｧｲﾙ(JO*.txt) (*.txt)"},
    {"直前情報ﾃﾞｰﾀﾌｧｲﾙ(例：TY990101.txt)：", 3, 63, 133, 3, 73, 71, "tyPath", "browseTy",
     "直前情報ﾃﾞｰﾀを選択して下さい", "直前情報ﾃﾞｰﾀﾌｧｲﾙ(TY*.txt) (*.txt)"},
}};

}  // namespace

void CDlgLoadProp1::ShowStored(int row, const std::string& stored) {
    if (stored.empty())
        Edit(row)->setText(QString::fromUtf8(kChooseFileKudasai));
    else
        SetPath(row, stored);
}

CDlgLoadProp1::CDlgLoadProp1(DataFileSetup& setup, Notifier& notifier, FileDialogs& dialogs,
                             QWidget* parent)
    : CDataFilePage(setup, notifier, dialogs, kRows, parent) {
    setObjectName(QStringLiteral("CDlgLoadProp1"));
    const std::string& kya = setup.dataPaths[PathSlot::Kya];
    ShowStored(kKyaRow, kya);
    if (!kya.empty()) runnerFileDate_ = DateFromRunnerPath(kya);
    ShowStored(kJoRow, setup.dataPaths[PathSlot::Jo]);
    ShowStored(kTyRow, setup.dataPaths[PathSlot::Ty]);

    connect(Button(kKyaRow), &QPushButton::clicked, this, &CDlgLoadProp1::BrowseRunnerFile);
    connect(Button(kJoRow), &QPushButton::clicked, this, [this] { BrowseDayFile(kJoRow, "JO"); });
    connect(Button(kTyRow), &QPushButton::clicked, this, [this] { BrowseDayFile(kTyRow, "TY"); });
}

// Only the candidate paths are written here; the stored dataPaths stay as they are.
void CDlgLoadProp1::WriteBack() {
    setup_.candidatePaths[PathSlot::Kya] = PathOf(kKyaRow);
    setup_.candidatePaths[PathSlot::Jo] = PathOf(kJoRow);
    setup_.candidatePaths[PathSlot::Ty] = PathOf(kTyRow);
}

void CDlgLoadProp1::BrowseRunnerFile() {
    const std::string chosen = BrowseFile(kKyaRow);
    if (chosen.empty()) return;
    // A chosen archive stands for its runner file; the search below looks in the archive.
    const std::optional<std::string> runner = RunnerFileOfChoice(chosen);
    if (!runner) {
        Warn(kNoRunnerFileInArchive);
        return;
    }
    const std::string& path = *runner;
    const std::string name = FileName(path);
    // The test uses the resolved file's name, so an archive is judged by the runner file in it,
    // not by its own name.
    if (!NameHasPrefix(name, "KY")) {
        Warn(kWrongFileText);
        return;
    }
    // The variant is kept at once, whatever the sheet's end.
    setup_.kyaVariant = static_cast<std::int16_t>(VariantFromRunnerName(name, setup_.kyaVariant));
    SetPath(kKyaRow, path);
    // The date has to be renewed before the sibling search, which takes it as an argument, and
    // later JO and TY choices are checked against it.
    runnerFileDate_ = DateFromRunnerPath(path);
    if (auto found = DeriveSiblingPaths(setup_, path, runnerFileDate_)) {
        SetSearchedPath(kJoRow, found->joPath, path, "JO");
        SetSearchedPath(kTyRow, found->tyPath, path, "TY");
    }
}

void CDlgLoadProp1::BrowseDayFile(int row, const char* prefix) {
    const std::string path = BrowseFile(row);
    if (path.empty()) return;
    const std::string name = FileName(path);
    // The prefix is tested first, so a file wrong in both ways gets only the wrong-file warning.
    // With the date 990101, JO990102.txt passes here and fails the date test.
    if (!NameHasPrefix(name, prefix)) {
        Warn(kWrongFileText);
    } else if (!NameHasDate(name, runnerFileDate_)) {
        Warn(kOtherDayText);
    } else {
        SetPath(row, path);
    }
}

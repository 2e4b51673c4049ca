#include "settings/DlgLoadProp2.h"

#include <QLineEdit>
#include <QPushButton>

#include "qt/QtText.h"
#include "settings/DataFileNames.h"

namespace {

const std::array<DataFileRow, 3> kRows = {{
    {"基準ｵｯｽﾞﾃﾞｰﾀﾌｧｲﾙ(例：OZ990101.txt)：", 4, 4, 132, 3, 14, 11, "ozPath", "browseOz",
     "ｵｯｽﾞﾃﾞｰﾀを選択して下さい", "基準ｵｯｽﾞﾃﾞｰﾀﾌｧｲﾙ(OZ*.txt) (*.txt)"},
    {"前走ﾃﾞｰﾀﾌｧｲﾙ(例：ZEA990101.txt)：", 3, 34, 132, 3, 44, 41, "zeaPath", "browseZea",
     "前走ﾃﾞｰﾀを選択して下さい", "前走ﾃﾞｰﾀﾌｧｲﾙ(ZEA*.txt) (*.txt)"},
    {"番組ﾃﾞｰﾀﾌｧｲﾙ(例：BA990101.txt)：", 3, 63, 132, 2, 73, 71, "baPath", "browseBa",
     "番組ﾃﾞｰﾀを選択して下さい", "番組ﾃﾞｰﾀﾌｧｲﾙ(BA*.ｔｘｔ) (*.txt)"},
}};

// Row -> index into dataPaths and candidatePaths.
constexpr PathSlot kPathOfRow[3] = {PathSlot::Oz, PathSlot::Zea, PathSlot::Ba};
constexpr const char* kPrefixOfRow[3] = {"OZ", "ZEA", "BA"};

}  // namespace

CDlgLoadProp2::CDlgLoadProp2(DataFileSetup& setup, Notifier& notifier, FileDialogs& dialogs,
                             std::function<std::string()> runnerPath, QWidget* parent)
    : CDataFilePage(setup, notifier, dialogs, kRows, parent), runnerPath_(std::move(runnerPath)) {
    setObjectName(QStringLiteral("CDlgLoadProp2"));
    // The sheet hands this page the stored paths as they are; placeholders come with the
    // first showing.
    Edit(kZeaRow)->setText(QString::fromUtf8(kZeaUnderConstruction));
    for (int row = 0; row < 3; ++row) {
        loaded_[row] = setup.dataPaths[kPathOfRow[row]];
        SetPath(row, loaded_[row]);
    }
    // The previous-run file cannot be chosen here.
    Edit(kZeaRow)->setEnabled(false);
    Button(kZeaRow)->setEnabled(false);

    connect(Button(kOzRow), &QPushButton::clicked, this,
            [this] { BrowseStoredFile(kOzRow, "OZ"); });
    connect(Button(kZeaRow), &QPushButton::clicked, this,
            [this] { BrowseStoredFile(kZeaRow, "ZEA"); });
    connect(Button(kBaRow), &QPushButton::clicked, this,
            [this] { BrowseStoredFile(kBaRow, "BA"); });
}

void CDlgLoadProp2::LoadRow(int row) {
    const std::string& stored = setup_.dataPaths[kPathOfRow[row]];
    loaded_[row] = stored;
    // The unused previous-run row keeps the search's placeholder as it is.
    if (!stored.empty() && row != kZeaRow)
        SetSearchedPath(row, stored, runnerPath_(), kPrefixOfRow[row]);
    else if (!stored.empty())
        SetPath(row, stored);
    else
        Edit(row)->setText(
            QString::fromUtf8(row == kZeaRow ? kZeaUnavailable : kChooseFileKudasai2));
}

void CDlgLoadProp2::ReloadStoredPaths() {
    for (int row = 0; row < 3; ++row) LoadRow(row);
}

void CDlgLoadProp2::ReloadChangedStoredPaths() {
    for (int row = 0; row < 3; ++row)
        if (setup_.dataPaths[kPathOfRow[row]] != loaded_[row]) LoadRow(row);
}

void CDlgLoadProp2::WriteBack() {
    for (int row = 0; row < 3; ++row) setup_.candidatePaths[kPathOfRow[row]] = PathOf(row);
}

void CDlgLoadProp2::showEvent(QShowEvent* event) {
    // Shown again after page 1: its search may have written new stored paths.
    ReloadStoredPaths();
    CDataFilePage::showEvent(event);
}

void CDlgLoadProp2::BrowseStoredFile(int row, const char* prefix) {
    const std::string path = BrowseFile(row);
    if (path.empty()) return;
    if (!NameHasPrefix(FileName(path), prefix)) {
        Warn(kWrongFileText);
        return;
    }
    // No date test here: an odds or programme file of another day is taken.
    setup_.dataPaths[kPathOfRow[row]] = path;
    loaded_[row] = path;
    SetPath(row, path);
}

#include "settings/DlgLoadProp1.h"

#include <QLineEdit>
#include <QPushButton>

#include "data/NuvraDoc.h"
#include "qt/QtText.h"
#include "settings/DataFileNames.h"

namespace {

const std::array<DataFileRow, 3> kRows = {{
    {"競争馬ﾃﾞｰﾀﾌｧｲﾙ(例：KYA990101.txt)：", 4, 4, 131, 3, 14, 11, "kyaPath", "browseKya",
     "競争馬ﾃﾞｰﾀを選択して下さい",
     "競争馬ﾃﾞｰﾀﾌｧｲﾙ(KYA*.txt) (*.txt);;競争馬ﾃﾞｰﾀ圧縮ﾌｧｲﾙ(KYA*.lzh) (*.lzh)"},
    {"情報ﾃﾞｰﾀﾌｧｲﾙ（例：JO990101.txt）：", 3, 34, 133, 3, 44, 41, "joPath", "browseJo",
     "情報ﾃﾞｰﾀを選択して下さい", "情報ﾃﾞｰﾀﾌｧｲﾙ(JO*.txt) (*.txt)"},
    {"直前情報ﾃﾞｰﾀﾌｧｲﾙ(例：TY990101.txt)：", 3, 63, 133, 3, 73, 71, "tyPath", "browseTy",
     "直前情報ﾃﾞｰﾀを選択して下さい", "直前情報ﾃﾞｰﾀﾌｧｲﾙ(TY*.txt) (*.txt)"},
}};

QString StoredOrPlaceholder(const std::string& stored) {
    return FromUtf8(stored.empty() ? std::string(kChooseFileKudasai) : stored);
}

}  // namespace

CDlgLoadProp1::CDlgLoadProp1(CNuvraDoc& doc, FileChooser& chooser, QWidget* parent)
    : CDataFilePage(doc, chooser, kRows, parent) {
    setObjectName(QStringLiteral("CDlgLoadProp1"));
    const std::string& kya = doc.dataPaths[PathSlot::Kya];
    Edit(kKyaRow)->setText(StoredOrPlaceholder(kya));
    if (!kya.empty()) runnerFileDate_ = DateFromRunnerPath(kya);
    Edit(kJoRow)->setText(StoredOrPlaceholder(doc.dataPaths[PathSlot::Jo]));
    Edit(kTyRow)->setText(StoredOrPlaceholder(doc.dataPaths[PathSlot::Ty]));

    connect(Button(kKyaRow), &QPushButton::clicked, this, &CDlgLoadProp1::BrowseRunnerFile);
    connect(Button(kJoRow), &QPushButton::clicked, this, [this] { BrowseDayFile(kJoRow, "JO"); });
    connect(Button(kTyRow), &QPushButton::clicked, this, [this] { BrowseDayFile(kTyRow, "TY"); });
}

void CDlgLoadProp1::WriteBack() {
    doc_.candidatePaths[PathSlot::Kya] = ToUtf8(Edit(kKyaRow)->text());
    doc_.candidatePaths[PathSlot::Jo] = ToUtf8(Edit(kJoRow)->text());
    doc_.candidatePaths[PathSlot::Ty] = ToUtf8(Edit(kTyRow)->text());
}

void CDlgLoadProp1::BrowseRunnerFile() {
    const QString chosen = BrowseFile(kKyaRow);
    if (chosen.isEmpty()) return;
    const std::string path = ToUtf8(chosen);
    const std::string name = FileName(path);
    if (!NameHasPrefix(name, "KY")) {
        Warn(kWrongFileText);
        return;
    }
    // The variant goes to the document at once, whatever the sheet's end.
    doc_.kyaVariant = static_cast<std::int16_t>(VariantFromRunnerName(name, doc_.kyaVariant));
    Edit(kKyaRow)->setText(chosen);
    runnerFileDate_ = DateFromRunnerPath(path);
    if (auto found = DeriveSiblingPaths(doc_, path, runnerFileDate_)) {
        Edit(kJoRow)->setText(FromUtf8(found->joPath));
        Edit(kTyRow)->setText(FromUtf8(found->tyPath));
    }
}

void CDlgLoadProp1::BrowseDayFile(int row, const char* prefix) {
    const QString chosen = BrowseFile(row);
    if (chosen.isEmpty()) return;
    const std::string name = FileName(ToUtf8(chosen));
    if (!NameHasPrefix(name, prefix)) {
        Warn(kWrongFileText);
    } else if (!NameHasDate(name, runnerFileDate_)) {
        Warn(kOtherDayText);
    } else {
        Edit(row)->setText(chosen);
    }
}

/*
 * Builds and serves the three rows of a data-file page, each with a label, an edit and a browse
 * button. A path is kept twice, as its native bytes and as the text that shows it, because the
 * text may not convert back to the same bytes. SetPath and SetSearchedPath both store the pair
 * through SetShown, and PathOf returns the bytes as long as the edit still shows that text.
 * Browsing starts from PathOf and hands its result to the caller without changing the row.
 */
#include "settings/DataFilePage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "data/DataArchive.h"
#include "data/Notifier.h"
#include "data/Sjis.h"
#include "qt/DialogUnits.h"
#include "qt/FileDialogs.h"
#include "qt/FontSetup.h"
#include "qt/QtText.h"
#include "settings/DataFileNames.h"

const char* const kWrongFileText = "正しいﾌｧｲﾙを選択して下さい。";
const char* const kOtherDayText = "KYAﾃﾞｰﾀとの日付が異なります";

namespace {

constexpr int kPageWidthDlu = 170;
constexpr int kPageHeightDlu = 91;
constexpr int kLabelHeightDlu = 10;
constexpr int kEditWidthDlu = 133;
constexpr int kEditHeightDlu = 14;
// The button column runs from 141 to 141 + 26 = 167, inside the page's 170 units.
constexpr int kButtonXDlu = 141;
constexpr int kButtonWidthDlu = 26;
constexpr int kButtonHeightDlu = 16;

}  // namespace

// Static, so that the sheet can reserve the room for a page that has not been built yet.
QSize CDataFilePage::PageSize(const QFont& font) {
    return DialogUnitScale(font)(0, 0, kPageWidthDlu, kPageHeightDlu).size();
}

CDataFilePage::CDataFilePage(DataFileSetup& setup, Notifier& notifier, FileDialogs& dialogs,
                             const std::array<DataFileRow, 3>& rows, QWidget* parent)
    : QWidget(parent), setup_(setup), notifier_(notifier), dialogs_(dialogs), rows_(rows) {
    // The font comes first: the dialog units below and PageSize are scaled by it. The page keeps
    // references to the setup, the notifier, the dialogs and the rows array, so these have to
    // outlive it.
    setFont(DialogFont());
    const DialogUnitScale px(font());
    for (int i = 0; i < 3; ++i) {
        const DataFileRow& row = rows[i];
        auto* label = new QLabel(QString::fromUtf8(row.label), this);
        QRect labelRect = px(row.labelX, row.labelY, row.labelWidth, kLabelHeightDlu);
        // Never cut the label's text where the face is wider than the original one.
        labelRect.setWidth(std::max(labelRect.width(), label->sizeHint().width()));
        labelRect.setHeight(std::max(labelRect.height(), label->sizeHint().height()));
        label->setGeometry(labelRect);

        edits_[i] = new QLineEdit(this);
        edits_[i]->setObjectName(QString::fromLatin1(row.editName));
        edits_[i]->setGeometry(px(row.editX, row.editY, kEditWidthDlu, kEditHeightDlu));
        // A mnemonic in the label moves the focus to its buddy, the edit.
        label->setBuddy(edits_[i]);

        buttons_[i] = new QPushButton(QStringLiteral("参照..."), this);
        buttons_[i]->setObjectName(QString::fromLatin1(row.buttonName));
        // Inside a QDialog push buttons are auto-default; left so, Enter in an edit could press a
        // browse button instead of OK.
        buttons_[i]->setAutoDefault(false);
        buttons_[i]->setGeometry(px(kButtonXDlu, row.buttonY, kButtonWidthDlu, kButtonHeightDlu));
    }
    setMinimumSize(PageSize(font()));
}

std::string CDataFilePage::BrowseFile(int row) {
    std::string initial = PathOf(row);
    // A file inside an archive is looked for again from the archive, the file the user chose.
    if (const std::optional<ArchivePath> where = SplitArchivePath(initial))
        initial = where->archive;
    const std::optional<OpenChoice> chosen =
        dialogs_.ChooseOpenFile(this, QString::fromUtf8(rows_[row].dialogTitle),
                                QString::fromUtf8(rows_[row].dialogFilter), initial);
    // An empty result stands for Cancel, so a caller has to test for it before showing the path.
    return chosen ? chosen->NativePath() : std::string();
}

void CDataFilePage::SetPath(int row, const std::string& native) {
    SetShown(row, native, ShownPath(native));
}

void CDataFilePage::SetSearchedPath(int row, const std::string& native,
                                    const std::string& runnerPath, const char* prefix) {
    if (native != kNoSuchFile) return SetPath(row, native);
    const std::string text = MissingSiblingText(runnerPath, prefix);
    // The row keeps kNoSuchFile as its bytes even when a longer sentence is shown, so PathOf still
    // returns the marker and not the sentence.
    SetShown(row, native, QString::fromUtf8(text));
    if (text == kNoSuchFile) return;
    // The file's name leads the sentence: show its start, and all of it on hovering.
    edits_[row]->setCursorPosition(0);
    edits_[row]->setToolTip(QString::fromUtf8(text));
}

void CDataFilePage::SetShown(int row, const std::string& native, const QString& text) {
    shown_[row] = native;
    shownText_[row] = text;
    edits_[row]->setText(text);
    // Clears the hint of an earlier message; SetSearchedPath therefore sets its own only after
    // this call.
    edits_[row]->setToolTip({});
}

std::string CDataFilePage::PathOf(int row) const {
    const QString text = edits_[row]->text();
    // Comparing texts also covers an edit that was changed and then typed back: it yields the
    // original bytes again.
    if (!shown_[row].empty() && text == shownText_[row]) return shown_[row];
    return NativeFromPath(text);
}

void CDataFilePage::Warn(const char* utf8Text) {
    // The texts here are UTF-8 but the notifier is given Shift-JIS, hence the conversion.
    notifier_.Notify(ToSjis(std::string_view(utf8Text)), NotifyIcon::Exclamation);
}

/*
 * Edits an ordered list of folder paths in a modal dialog and hands the result back when it is
 * accepted. The list widget is the only store: each item shows readable text but carries the
 * path's exact bytes in a data role, and both the result and the duplicate test read those bytes.
 * Buttons and the keys caught by the event filter lead to the same remove and move steps, and the
 * buttons' enabled state follows the current row.
 */
#include "settings/DlgArchiveFolders.h"

#include <sys/stat.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt/FileDialogs.h"
#include "qt/FontSetup.h"
#include "qt/QtText.h"

namespace {

// Holds the path as bytes, because the item's text may have a not-found note appended and cannot
// be turned back into the path.
constexpr int kBytesRole = Qt::UserRole;

// stat follows symbolic links, so a link to a folder counts; when stat fails for whatever reason
// the answer is false.
bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string BytesOf(const QListWidgetItem* item) {
    return item->data(kBytesRole).toByteArray().toStdString();
}

}  // namespace

std::optional<std::vector<std::string>> CDlgArchiveFolders::Ask(
    QWidget* parent, const std::vector<std::string>& folders, FileDialogs& dialogs) {
    CDlgArchiveFolders dialog(folders, dialogs, parent);
    // Nullopt means the edits were dropped, while an empty vector means OK was pressed with no
    // folders left; callers must keep the two apart.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.Folders();
}

CDlgArchiveFolders::CDlgArchiveFolders(const std::vector<std::string>& folders,
                                       FileDialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs) {
    setObjectName(QStringLiteral("archiveFoldersDialog"));
    setWindowTitle(QStringLiteral("ﾃﾞｰﾀの保存場所"));
    setFont(DialogFont());

    auto* caption = new QLabel(QStringLiteral("開催日のﾃﾞｰﾀﾌｧｲﾙを探すﾌｫﾙﾀﾞ(&L):"), this);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("archiveFolderList"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setTextElideMode(Qt::ElideMiddle);
    // Key presses go to the list while it has the focus, so the dialog filters them there.
    list_->installEventFilter(this);
    caption->setBuddy(list_);
    auto* note = new QLabel(QStringLiteral("上から順に探します。その下のﾌｫﾙﾀﾞと、ZIP・LZH の書庫の"
                                           "中も探します。開催日一覧と前後の開催日はここから"
                                           "作ります。"),
                            this);
    note->setWordWrap(true);

    auto* add = new QPushButton(QStringLiteral("追加(&A)..."), this);
    add->setObjectName(QStringLiteral("addFolderButton"));
    removeButton_ = new QPushButton(QStringLiteral("削除(&D)"), this);
    removeButton_->setObjectName(QStringLiteral("removeFolderButton"));
    upButton_ = new QPushButton(QStringLiteral("上へ(&U)"), this);
    upButton_->setObjectName(QStringLiteral("folderUpButton"));
    downButton_ = new QPushButton(QStringLiteral("下へ(&N)"), this);
    downButton_->setObjectName(QStringLiteral("folderDownButton"));
    // Push buttons in a QDialog are auto-default, so Enter would press whichever of these has the
    // focus.
    for (QPushButton* button : {add, removeButton_, upButton_, downButton_})
        button->setAutoDefault(false);
    auto* side = new QVBoxLayout;
    side->addWidget(add);
    side->addWidget(removeButton_);
    side->addSpacing(8);
    side->addWidget(upButton_);
    side->addWidget(downButton_);
    side->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancelButton"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(caption, 0, 0, 1, 2);
    grid->addWidget(list_, 1, 0);
    grid->addLayout(side, 1, 1);
    grid->addWidget(note, 2, 0, 1, 2);
    grid->addWidget(buttons, 3, 0, 1, 2);
    grid->setColumnStretch(0, 1);

    connect(add, &QPushButton::clicked, this, &CDlgArchiveFolders::AddFolder);
    connect(removeButton_, &QPushButton::clicked, this, &CDlgArchiveFolders::RemoveSelected);
    connect(upButton_, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(downButton_, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(list_, &QListWidget::currentRowChanged, this, &CDlgArchiveFolders::UpdateButtons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    for (const std::string& folder : folders) AddItem(folder);
    if (list_->count() > 0) list_->setCurrentRow(0);
    setTabOrder(list_, add);
    setTabOrder(add, removeButton_);
    setTabOrder(removeButton_, upButton_);
    setTabOrder(upButton_, downButton_);
    // An empty list gets no current row and sends no row change, so without this call the three
    // row buttons would start enabled.
    UpdateButtons();
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    // The size hint counts only where it is larger: with an M 10 pixels wide the dialog is at
    // least 460 by 220.
    resize(std::max(sizeHint().width(), 46 * em), std::max(sizeHint().height(), 22 * em));
    list_->setFocus();
}

void CDlgArchiveFolders::AddItem(const std::string& folder) {
    // Passing the list as parent appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(ShownPath(folder), list_);
    item->setData(kBytesRole, QByteArray::fromStdString(folder));
    // Taken before the note is added below, so the tooltip gives the plain path in full even where
    // the list elides it.
    item->setToolTip(item->text());
    // A folder that is not there now (an unplugged disk) stays, shown as such.
    if (!IsFolder(folder)) {
        item->setText(item->text() + QStringLiteral(" (見つかりません)"));
        item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
    }
}

// Returns the rows from top to bottom, which is the search order, including folders marked as not
// found.
std::vector<std::string> CDlgArchiveFolders::Folders() const {
    std::vector<std::string> folders;
    for (int i = 0; i < list_->count(); ++i) folders.push_back(BytesOf(list_->item(i)));
    return folders;
}

void CDlgArchiveFolders::AddFolder() {
    const QListWidgetItem* current = list_->currentItem();
    // The folder dialog is given the current row's folder as its start, or an empty string when no
    // row is current.
    const std::string start = current ? BytesOf(current) : std::string();
    const std::optional<OpenChoice> chosen =
        dialogs_.ChooseFolder(this, QStringLiteral("ﾃﾞｰﾀの保存場所の追加"), start);
    if (!chosen) return;
    // Trailing slashes are dropped so that "/data/" matches a listed "/data"; the size test keeps
    // the root "/" whole.
    std::string folder = chosen->NativePath();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    // A folder named twice would only be walked twice.
    for (int i = 0; i < list_->count(); ++i) {
        if (BytesOf(list_->item(i)) == folder) {
            // Selecting the existing row shows the user where the folder already stands in the
            // order.
            list_->setCurrentRow(i);
            return;
        }
    }
    AddItem(folder);
    list_->setCurrentRow(list_->count() - 1);
}

void CDlgArchiveFolders::RemoveSelected() {
    const int row = list_->currentRow();
    if (row < 0) return;
    // takeItem ends the list's ownership, so the item has to be deleted here.
    delete list_->takeItem(row);
    // The row below moves into the gap and is selected; after removing row 2 of rows 0 to 2,
    // min(2, 1) selects the new last row.
    if (list_->count() > 0) list_->setCurrentRow(std::min(row, list_->count() - 1));
    // Down depends on the count as well as the row: with the middle of three rows removed, row 1
    // is still current but is now the last.
    UpdateButtons();
}

void CDlgArchiveFolders::MoveSelected(int step) {
    const int row = list_->currentRow();
    const int to = row + step;
    // With no current row, row is -1 and a step of 1 gives 0, which would pass the range test, so
    // row is tested by itself.
    if (row < 0 || to < 0 || to >= list_->count()) return;
    // The same item is put back, so its bytes, tooltip and colour move with it. The target index
    // needs no correction after the removal: moving row 1 of three down leaves two rows, and
    // inserting at 2 appends.
    QListWidgetItem* item = list_->takeItem(row);
    list_->insertItem(to, item);
    // The selection follows the moved folder, so repeated steps keep moving the same one.
    list_->setCurrentRow(to);
}

void CDlgArchiveFolders::UpdateButtons() {
    const int row = list_->currentRow();
    removeButton_->setEnabled(row >= 0);
    upButton_->setEnabled(row > 0);
    downButton_->setEnabled(row >= 0 && row + 1 < list_->count());
}

bool CDlgArchiveFolders::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            RemoveSelected();
            return true;
        }
        // Alt+Up and Alt+Down move the folder chosen.
        if (key->modifiers() == Qt::AltModifier &&
            (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            MoveSelected(key->key() == Qt::Key_Up ? -1 : 1);
            // Returned even when the row is already at the end and nothing moved, so the list does
            // not treat the key as a change of row.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

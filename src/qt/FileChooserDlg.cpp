/*
 * Lists one folder at a time by the bytes of its names and lets the user open a file, name one to
 * save, or choose a folder. GoTo reads and sorts the folder into entries_, and FillList makes the
 * rows from entries_ under the type filter and the hidden switch without listing the disk again.
 * Shown text may not lead back to the bytes, so rows carry their bytes in a data role, and the
 * last pick is kept as a pair, pickedShown_ and pickedName_. Typed text goes through
 * NativeOfTyped, which tries that pick and the listed entries before a conversion. accept checks
 * the result by mode and sets chosen_ just before closing; on a problem the dialog stays open.
 */
#include "qt/FileChooserDlg.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "qt/FontSetup.h"
#include "qt/QtText.h"

namespace {

// Item data roles. The bytes role holds an entry's name in the file list but a whole folder path
// in the list of places.
constexpr int kBytesRole = Qt::UserRole;
constexpr int kFolderRole = Qt::UserRole + 1;

// The hidden entries' switch as last chosen, for the next dialog of the program.
bool hiddenShown = false;

// All three false means that stat failed; exists alone means something that is neither folder nor
// regular file, such as a device or a socket.
struct FileStatus {
    bool exists = false;
    bool folder = false;
    bool regular = false;
};

// stat follows symbolic links, so a link to a folder counts as a folder. Any failure, a missing
// permission on the way included, reads as "does not exist".
FileStatus StatusOf(const std::string& native) {
    struct stat info {};
    if (::stat(native.c_str(), &info) != 0) return {};
    return {true, S_ISDIR(info.st_mode), S_ISREG(info.st_mode)};
}

// "/a/./b//c/../d" as "/a/b/d"; the path is absolute.
std::string Normalized(const std::string& path) {
    // The work is on the text alone: ".." removes the part before it even where that part is a
    // symbolic link, and at the root it is dropped, so "/../a" gives "/a".
    std::vector<std::string> parts;
    std::size_t start = 0;
    // With <= the last part is taken too: for "/a/" the final round starts at the end of the
    // string and yields an empty part, which is skipped like the one before the first slash.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& part : parts) out += "/" + part;
    // No parts left means the root, which is the one result that ends in a slash; ParentOf, Join
    // and GoUp rely on that.
    return out.empty() ? std::string("/") : out;
}

std::string HomeFolder() {
    return NativeFromPath(QDir::homePath());
}

std::string WorkingFolder() {
    return NativeFromPath(QDir::currentPath());
}

// Expects a normalized path, without a trailing slash: "/a/b" gives "/a", and both "/a" and "/"
// give "/".
std::string ParentOf(const std::string& folder) {
    const std::size_t slash = folder.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : folder.substr(0, slash);
}

// A name as one line, in Japanese where its bytes are Shift-JIS: a control character (a newline
// in a name) shows as U+FFFD, as a byte that decodes in neither does.
QString Shown(const std::string& name) {
    // Each unwanted character is replaced one for one. Two different names may then show alike, so
    // this text must not serve as a key to an entry.
    QString text = ShownPath(name);
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QChar::ReplacementCharacter;
    return text;
}

// "名前 (*.txt *.csv)" gives its patterns; a filter without parentheses is patterns alone.
QStringList PatternsOf(const QString& filter) {
    // Anchored at the end, so the last pair of parentheses counts: "A (old) (*.csv)" gives
    // "*.csv". Being static, the expression is built once.
    static const QRegularExpression kPatterns(QStringLiteral("\\(([^()]*)\\)\\s*$"));
    const QRegularExpressionMatch match = kPatterns.match(filter);
    const QString patterns = match.hasMatch() ? match.captured(1) : filter;
    return patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Natural order, regardless of case: "R2" before "R10".
bool NaturalLess(const QString& a, const QString& b) {
    // i and j advance separately, since runs of digits with equal value may differ in length
    // through leading zeros.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a[ei].isDigit()) ++ei;
            while (ej < b.size() && b[ej].isDigit()) ++ej;
            // Leading zeros are skipped but the last digit is kept, so "000" still compares as one
            // digit, 0.
            qsizetype zi = i, zj = j;
            while (zi + 1 < ei && a[zi].digitValue() == 0) ++zi;
            while (zj + 1 < ej && b[zj].digitValue() == 0) ++zj;
            // Without leading zeros the longer run is the larger number: in "R2" and "R10" the
            // runs have 1 and 2 digits, so "R2" comes first. Comparing digits rather than
            // converting them means that a long run cannot overflow.
            if (ei - zi != ej - zj) return ei - zi < ej - zj;
            // The runs are equally long here, so the first differing digit decides. digitValue
            // makes full-width digits compare by value with ASCII ones.
            for (; zi < ei; ++zi, ++zj)
                if (a[zi].digitValue() != b[zj].digitValue())
                    return a[zi].digitValue() < b[zj].digitValue();
            // Equal numbers settle nothing, so the comparison goes on behind both runs; "R02" and
            // "R2" end up equal here, and the sort in GoTo then decides by the bytes.
            i = ei;
            j = ej;
            continue;
        }
        const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
        if (ca != cb) return ca < cb;
        ++i;
        ++j;
    }
    // One name has run out: the one with less left comes first, and with nothing left in either
    // the answer is false, as a strict order needs.
    return a.size() - i < b.size() - j;
}

}  // namespace

// One style for every size, so that the column reads down: KB at the least, one decimal.
QString CFileChooserDlg::SizeText(std::int64_t bytes) {
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
    // A negative size counts as 0. 1536 bytes give 1.5, shown as "1.5 KB".
    double value = static_cast<double>(std::max<std::int64_t>(bytes, 0)) / 1024;
    int unit = 0;
    // 1023.96 KB would round to "1024.0 KB": it is 1.0 MB.
    while (value >= 1023.95 && unit < 3) {
        // For example 1048530 bytes are 1023.955 KB, which passes the limit and becomes 0.99996,
        // shown as "1.0 MB". The bound on unit keeps the index inside kUnits, so larger sizes stay
        // in TB.
        value /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(value, 0, 'f', 1).arg(QLatin1String(kUnits[unit]));
}

namespace {

// Takes a saved errno value: callers copy errno at once, because building the message or showing a
// box may change it.
QString ReasonOf(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return QStringLiteral("読みこむ権限がありません。");
        case ENOENT:
            return QStringLiteral("ﾌｫﾙﾀﾞがありません。");
        case ENOTDIR:
            return QStringLiteral("ﾌｫﾙﾀﾞではありません。");
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

}  // namespace

// Builds the widgets and connects them but reads no folder; the first listing comes from
// SetInitialPath, GoTo or, failing those, showEvent.
CFileChooserDlg::CFileChooserDlg(Mode mode, const QString& title, const QStringList& nameFilters,
                                 QWidget* parent)
    : QDialog(parent), mode_(mode), filters_(nameFilters), showHidden_(hiddenShown) {
    setObjectName(QStringLiteral("fileChooserDialog"));
    setWindowTitle(title);
    setFont(DialogFont());
    // Keeps at least one filter, so that the type list has a current text from which FillList can
    // take patterns.
    if (filters_.isEmpty()) filters_ << QStringLiteral("すべてのﾌｧｲﾙ (*)");
    QStyle* look = style();

    auto* placeLabel = new QLabel(QStringLiteral("場所(&L):"), this);
    location_ = new QLineEdit(this);
    location_->setObjectName(QStringLiteral("locationEdit"));
    placeLabel->setBuddy(location_);
    // Return in this field must go to the typed folder; eventFilter takes the key before the
    // dialog hands it to the default button.
    location_->installEventFilter(this);
    upButton_ = new QToolButton(this);
    upButton_->setObjectName(QStringLiteral("upButton"));
    upButton_->setText(QStringLiteral("上へ"));
    upButton_->setIcon(look->standardIcon(QStyle::SP_FileDialogToParent));
    upButton_->setToolTip(QStringLiteral("一つ上のﾌｫﾙﾀﾞへ (Alt+↑)"));
    upButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    homeButton_ = new QToolButton(this);
    homeButton_->setObjectName(QStringLiteral("homeButton"));
    homeButton_->setText(QStringLiteral("ﾎｰﾑ"));
    homeButton_->setIcon(look->standardIcon(QStyle::SP_DirHomeIcon));
    homeButton_->setToolTip(QStringLiteral("ﾎｰﾑﾌｫﾙﾀﾞへ"));
    homeButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* placeRow = new QHBoxLayout;
    placeRow->addWidget(placeLabel);
    placeRow->addWidget(location_, 1);
    placeRow->addWidget(upButton_);
    placeRow->addWidget(homeButton_);
    // The button for a new folder exists in the save mode alone; in the others newFolderButton_
    // stays null.
    if (mode_ == Mode::Save) {
        newFolderButton_ = new QToolButton(this);
        newFolderButton_->setObjectName(QStringLiteral("newFolderButton"));
        newFolderButton_->setText(QStringLiteral("新しいﾌｫﾙﾀﾞ"));
        newFolderButton_->setIcon(look->standardIcon(QStyle::SP_FileDialogNewFolder));
        newFolderButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        placeRow->addWidget(newFolderButton_);
        connect(newFolderButton_, &QToolButton::clicked, this, [this] { MakeFolder(); });
    }

    hiddenCheck_ = new QCheckBox(QStringLiteral("隠しﾌｧｲﾙを表示(&H)"), this);
    hiddenCheck_->setObjectName(QStringLiteral("hiddenCheck"));
    hiddenCheck_->setToolTip(QStringLiteral("名前が . で始まるﾌｧｲﾙとﾌｫﾙﾀﾞも表示します (Ctrl+H)"));
    hiddenCheck_->setChecked(showHidden_);
    placeRow->addWidget(hiddenCheck_);

    places_ = new QListWidget(this);
    places_->setObjectName(QStringLiteral("placeList"));
    places_->setAccessibleName(QStringLiteral("場所"));
    places_->setTextElideMode(Qt::ElideMiddle);
    // Home is added first and keeps index 0, which SetPlaces counts on when it clears the other
    // places.
    AddPlace(QStringLiteral("ﾎｰﾑ"), HomeFolder());
    places_->item(0)->setIcon(look->standardIcon(QStyle::SP_DirHomeIcon));

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("fileList"));
    list_->setHeaderLabels(
        {QStringLiteral("名前"), QStringLiteral("ｻｲｽﾞ"), QStringLiteral("更新日時")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setTextElideMode(Qt::ElideMiddle);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    list_->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    list_->installEventFilter(this);

    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("listNotice"));
    notice_->setWordWrap(true);
    notice_->hide();

    const bool folders = mode_ == Mode::Folder;
    auto* nameLabel =
        new QLabel(folders ? QStringLiteral("ﾌｫﾙﾀﾞ名(&N):") : QStringLiteral("ﾌｧｲﾙ名(&N):"), this);
    fileName_ = new QLineEdit(this);
    fileName_->setObjectName(QStringLiteral("fileNameEdit"));
    nameLabel->setBuddy(fileName_);
    auto* typeLabel = new QLabel(QStringLiteral("ﾌｧｲﾙの種類(&T):"), this);
    types_ = new QComboBox(this);
    types_->setObjectName(QStringLiteral("fileTypeList"));
    // Adding the first item makes it current, which would signal a change; FillList is not
    // connected yet, so nothing is listed this early.
    types_->addItems(filters_);
    typeLabel->setBuddy(types_);
    acceptButton_ = new QPushButton(mode_ == Mode::Open   ? QStringLiteral("開く(&O)")
                                    : mode_ == Mode::Save ? QStringLiteral("保存(&S)")
                                                          : QStringLiteral("選択(&S)"),
                                    this);
    acceptButton_->setObjectName(QStringLiteral("acceptButton"));
    acceptButton_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // Without this the button would become the default while it has the focus, and Return would
    // cancel.
    cancel->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addLayout(placeRow, 0, 0, 1, 3);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(places_);
    listRow->addWidget(list_, 1);
    grid->addLayout(listRow, 1, 0, 1, 3);
    grid->addWidget(notice_, 2, 0, 1, 3);
    grid->addWidget(nameLabel, 3, 0);
    grid->addWidget(fileName_, 3, 1);
    grid->addWidget(acceptButton_, 3, 2);
    grid->addWidget(typeLabel, 4, 0);
    grid->addWidget(types_, 4, 1);
    grid->addWidget(cancel, 4, 2);
    grid->setColumnStretch(1, 1);
    // Folders have no type to choose.
    typeLabel->setVisible(!folders);
    // The type list is hidden but still filled in the folder mode, so the name filter methods work
    // in each mode.
    types_->setVisible(!folders);

    // The connections come last, once the widgets used by the handlers exist and have their first
    // values.
    connect(upButton_, &QToolButton::clicked, this, [this] { GoUp(); });
    connect(homeButton_, &QToolButton::clicked, this, [this] { GoTo(HomeFolder()); });
    auto* up = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Up), this);
    connect(up, &QShortcut::activated, this, [this] { GoUp(); });
    connect(acceptButton_, &QPushButton::clicked, this, &CFileChooserDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { Activate(item); });
    connect(list_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { OnCurrentItem(item); });
    connect(types_, &QComboBox::currentIndexChanged, this, [this] { FillList(); });
    connect(hiddenCheck_, &QCheckBox::toggled, this, [this](bool on) { SetShowsHidden(on); });
    auto* hidden = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this);
    // The shortcut flips the check box rather than calling SetShowsHidden, so key and mouse take
    // one path through toggled.
    connect(hidden, &QShortcut::activated, hiddenCheck_, &QCheckBox::toggle);
    connect(places_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { GoToPlace(item); });
    // Activation covers the keyboard, where itemClicked is not sent.
    connect(places_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { GoToPlace(item); });

    // Sizes are in widths of the letter M, so the dialog grows with its font: at least 60 by 36 of
    // them, with 13 for the places.
    const int em = fontMetrics().horizontalAdvance(QLatin1Char('M'));
    places_->setFixedWidth(13 * em);
    resize(std::max(sizeHint().width(), 60 * em), std::max(sizeHint().height(), 36 * em));
    fileName_->setFocus();
}

// folder_ is empty just until the first GoTo succeeds, so showing the dialog again keeps the
// folder it had.
void CFileChooserDlg::showEvent(QShowEvent* event) {
    // Shown without a start, the dialog opens in the working folder.
    if (folder_.empty()) SetInitialPath({});
    QDialog::showEvent(event);
}

QStringList CFileChooserDlg::NameFilters() const {
    return filters_;
}

void CFileChooserDlg::SelectNameFilter(const QString& filter) {
    // An unknown filter gives -1 and leaves the choice as it is. A new index makes FillList run
    // through the signal.
    const int index = static_cast<int>(filters_.indexOf(filter));
    if (index >= 0) types_->setCurrentIndex(index);
}

QString CFileChooserDlg::SelectedNameFilter() const {
    return types_->currentText();
}

// Four cases: an empty path, a folder, a file or new name in an existing folder, and a path whose
// parent is no folder. Home is the fallback, but for an empty path or a missing parent it is used
// just when no folder is shown yet.
void CFileChooserDlg::SetInitialPath(const std::string& native) {
    std::string path = native;
    // Made absolute first, because Normalized would turn a relative "a/b" into "/a/b".
    if (!path.empty() && path.front() != '/') path = WorkingFolder() + "/" + path;
    if (path.empty()) {
        if (folder_.empty() && !GoTo(WorkingFolder())) GoTo(HomeFolder());
        return;
    }
    path = Normalized(path);
    const FileStatus status = StatusOf(path);
    if (status.folder) {
        if (!GoTo(path)) GoTo(HomeFolder());
        return;
    }
    const std::string folder = ParentOf(path);
    // The normalized path holds a slash and is not the root here, so the name is not empty.
    const std::string name = path.substr(path.rfind('/') + 1);
    if (!StatusOf(folder).folder || !GoTo(folder)) {
        if (folder_.empty()) GoTo(HomeFolder());
        return;
    }
    // A name that names no file is kept for a save, where it is the proposal.
    if (mode_ == Mode::Folder || (!status.exists && mode_ == Mode::Open)) return;
    // The row may be missing when the type filter or the hidden switch leaves the entry out; the
    // name is still put in the field below.
    if (QTreeWidgetItem* item = ItemNamed(name)) {
        list_->setCurrentItem(item);
        list_->scrollToItem(item);
    }
    // Set after GoTo, which clears the pick. With the bytes kept, accept finds this very file even
    // if its shown name does not convert back.
    pickedShown_ = Shown(name);
    pickedName_ = name;
    fileName_->setText(pickedShown_);
}

bool CFileChooserDlg::GoTo(const std::string& nativeFolder) {
    // A copy of its own: GoToTypedLocation passes folder_ itself, which is replaced further down.
    const std::string folder = Normalized(nativeFolder);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        // Saved before Shown and Warn run, since their calls may overwrite errno.
        const int error = errno;
        Warn(QStringLiteral("ﾌｫﾙﾀﾞ %1 を開けませんでした。\n%2")
                 .arg(Shown(folder), ReasonOf(error)));
        return false;
    }
    std::vector<Entry> entries;
    bool capped = false;
    // Entries are examined relative to the open folder, so no path is joined per entry, and a
    // folder renamed meanwhile does not matter. The descriptor belongs to dir and ends with
    // closedir.
    const int fd = ::dirfd(dir);
    int seen = 0;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        // The limit trips on entry 100001, so a folder of exactly 100000 is complete and shows no
        // notice. Hidden entries count too; "." and ".." do not.
        if (++seen > kMaxEntries) {
            capped = true;
            break;
        }
        Entry e;
        e.name = name;
        e.hidden = name[0] == '.';
        struct stat info {};
        // With flags 0 a symbolic link is followed, so a link to a folder is listed and entered as
        // a folder.
        if (::fstatat(fd, name, &info, 0) == 0) {
            e.statted = true;
            e.folder = S_ISDIR(info.st_mode);
            e.size = info.st_size;
            e.modified = info.st_mtim.tv_sec;
        } else {
            // The entry could not be examined, as with a link whose target is gone: it stays
            // listed, with no size or date, and is a folder only where readdir says so.
            e.folder = entry->d_type == DT_DIR;
        }
        e.shown = Shown(e.name);
        entries.push_back(std::move(e));
    }
    ::closedir(dir);
    // Folders first, then natural order. Names that tie there, such as "R02" and "R2", fall back
    // to their bytes, so the order does not depend on how the folder was read.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.folder != b.folder) return a.folder;
        if (NaturalLess(a.shown, b.shown)) return true;
        if (NaturalLess(b.shown, a.shown)) return false;
        return a.name < b.name;
    });
    // State changes from here on, after the reading has succeeded; a folder that cannot be opened
    // leaves the old list and name untouched.
    folder_ = folder;
    entries_ = std::move(entries);
    capped_ = capped;
    location_->setText(Shown(folder_));
    upButton_->setEnabled(folder_ != "/");
    // The pick must go before FillList and before any accept: NativeOfTyped joins pickedName_ to
    // folder_, and the old name would then point into the new folder. The text in the name field
    // stays for opening and saving.
    pickedShown_.clear();
    pickedName_.clear();
    // A folder entered is the one chosen until another is picked in its list.
    if (mode_ == Mode::Folder) fileName_->clear();
    FillList();
    return true;
}

// Rebuilds the rows from entries_, which stays sorted and complete, so changing the type or the
// hidden switch needs no new reading.
void CFileChooserDlg::FillList() {
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    // The type's patterns, made once for the listing ("*" lets every file through).
    bool everyFile = false;
    std::vector<QRegularExpression> patterns;
    for (const QString& pattern : PatternsOf(types_->currentText())) {
        if (pattern == QLatin1String("*")) everyFile = true;
        // Patterns ignore case, so "*.csv" lets "A.CSV" through. They are matched against the
        // shown name, not the bytes.
        patterns.push_back(QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive));
    }
    const auto matches = [&](const QString& shown) {
        return everyFile || std::any_of(patterns.begin(), patterns.end(),
                                        [&](const QRegularExpression& wildcard) {
                                            return wildcard.match(shown).hasMatch();
                                        });
    };
    // Painting is held back while the rows are replaced, and the new ones are added in one call,
    // which matters with many thousands of entries. Clearing deletes the old items, so pointers to
    // them end here.
    list_->setUpdatesEnabled(false);
    list_->clear();
    QList<QTreeWidgetItem*> items;
    for (const Entry& e : entries_) {
        if (e.hidden && !showHidden_) continue;
        // Folders pass whatever the type, so that the user can walk through them; the folder mode
        // lists nothing else.
        if (!e.folder && (mode_ == Mode::Folder || !matches(e.shown))) continue;
        auto* item = new QTreeWidgetItem;
        item->setText(0, e.shown);
        item->setIcon(0, e.folder ? folderIcon : fileIcon);
        // The bytes travel with the row: ItemNamed, OnCurrentItem and Activate read them instead
        // of the text.
        item->setData(0, kBytesRole, QByteArray::fromStdString(e.name));
        item->setData(0, kFolderRole, e.folder);
        if (e.shown.size() > 40) item->setToolTip(0, e.shown);
        if (e.statted) {
            if (!e.folder) item->setText(1, SizeText(e.size));
            item->setText(2, QDateTime::fromSecsSinceEpoch(e.modified)
                                 .toString(QStringLiteral("yyyy/MM/dd HH:mm")));
        }
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    list_->addTopLevelItems(items);
    list_->setUpdatesEnabled(true);
    notice_->setVisible(capped_);
    if (capped_)
        notice_->setText(
            QStringLiteral("項目が多すぎるため、%1 件までを読みこみました。").arg(kMaxEntries));
    // The name typed or picked stays; its entry is chosen again when the filter shows it.
    if (QTreeWidgetItem* item = pickedName_.empty() ? nullptr : ItemNamed(pickedName_)) {
        // Selecting the row would otherwise run OnCurrentItem and overwrite a name typed since the
        // pick.
        const QSignalBlocker quiet(list_);
        list_->setCurrentItem(item);
    }
}

void CFileChooserDlg::AddPlace(const QString& label, const std::string& folder) {
    // Compared byte for byte, so another spelling of the same folder counts as a new place;
    // SetPlaces normalizes its folders first.
    for (int i = 0; i < places_->count(); ++i)
        if (places_->item(i)->data(kBytesRole).toByteArray().toStdString() == folder) return;
    auto* item = new QListWidgetItem(label, places_);
    item->setData(kBytesRole, QByteArray::fromStdString(folder));
    item->setToolTip(Shown(folder));
}

// Replaces the places after home, which stays at index 0. takeItem hands the item over to the
// caller, hence the delete.
void CFileChooserDlg::SetPlaces(const std::vector<FilePlace>& places) {
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    while (places_->count() > 1) delete places_->takeItem(1);
    for (const FilePlace& place : places) {
        // Checked before Normalized, which needs an absolute path.
        if (place.folder.empty() || place.folder.front() != '/' || !StatusOf(place.folder).folder)
            continue;
        // AddPlace may refuse a duplicate. The count tells: if it grew, the new item stands at the
        // old count.
        const int before = places_->count();
        AddPlace(place.label, Normalized(place.folder));
        if (places_->count() > before) places_->item(before)->setIcon(folderIcon);
    }
}

void CFileChooserDlg::GoToPlace(QListWidgetItem* item) {
    if (!item) return;
    GoTo(item->data(kBytesRole).toByteArray().toStdString());
    list_->setFocus();
}

// The choice is noted for later dialogs even when this one already has it.
void CFileChooserDlg::SetShowsHidden(bool show) {
    hiddenShown = show;
    if (show == showHidden_) return;
    showHidden_ = show;
    // Called from code, the check box has to follow; blocking its signal keeps toggled from
    // calling back in here.
    const QSignalBlocker quiet(hiddenCheck_);
    hiddenCheck_->setChecked(show);
    FillList();
}

void CFileChooserDlg::GoUp() {
    if (folder_ == "/") return;
    // Taken before GoTo replaces folder_: from "/a/b" the name is "b" and the parent "/a".
    const std::string from = folder_.substr(folder_.rfind('/') + 1);
    if (!GoTo(ParentOf(folder_))) return;
    // The folder just left is chosen, so that going back down is one key.
    if (QTreeWidgetItem* item = ItemNamed(from)) {
        // In the folder mode OnCurrentItem would put the folder just left into the name field, and
        // accepting would choose it instead of the parent now shown.
        const QSignalBlocker quiet(list_);
        list_->setCurrentItem(item);
        list_->scrollToItem(item);
    }
}

// Searches the rows, not entries_, so an entry kept out by the filter or the hidden switch gives
// null.
QTreeWidgetItem* CFileChooserDlg::ItemNamed(const std::string& name) const {
    const QByteArray bytes = QByteArray::fromStdString(name);
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (item->data(0, kBytesRole).toByteArray() == bytes) return item;
    }
    return nullptr;
}

// The root already ends in its slash; without the special case a name there would become "//name".
std::string CFileChooserDlg::Join(const std::string& name) const {
    return folder_ == "/" ? "/" + name : folder_ + "/" + name;
}

// The bytes of a typed name or path: the entries of the folder shown first (their shown names
// may differ from Qt's), then the text through NativeFromPath.
std::string CFileChooserDlg::NativeOfTyped(const QString& text) const {
    // An unchanged pick wins, even when several entries show the same text. The text is compared
    // because typing in the field does not clear the pick.
    if (!pickedName_.empty() && text == pickedShown_) return Join(pickedName_);
    QString typed = text;
    // Only a lone "~" or a leading "~/" stands for home; "~name" is taken as an ordinary name.
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        typed = QDir::homePath() + typed.mid(1);
    if (!typed.contains(QLatin1Char('/'))) {
        const Entry* match = nullptr;
        for (const Entry& e : entries_) {
            if (e.shown != typed) continue;
            // Two entries that show alike leave the name ambiguous, so neither is taken and the
            // text is converted below.
            if (match) {
                match = nullptr;
                break;
            }
            match = &e;
        }
        if (match) return Join(match->name);
    }
    if (typed.startsWith(QLatin1Char('/'))) return Normalized(NativeFromPath(typed));
    // Relative text, such as "sub/a.csv" or "..", is taken from the folder shown, not from the
    // working folder.
    return Normalized(NativeFromPath(PathFromNative(folder_) + QLatin1Char('/') + typed));
}

// Text left as it was, or emptied, lists the same folder anew from its bytes, which also picks up
// changes on the disk. A path to a file opens its folder and, outside the folder mode, proposes
// the file.
void CFileChooserDlg::GoToTypedLocation() {
    const QString text = location_->text().trimmed();
    if (text.isEmpty() || text == Shown(folder_)) {
        GoTo(folder_);
        return;
    }
    const std::string native = NativeOfTyped(text);
    const FileStatus status = StatusOf(native);
    if (status.folder) {
        GoTo(native);
    } else if (status.exists) {
        SetInitialPath(native);
    } else {
        Warn(QStringLiteral("%1 というﾌｫﾙﾀﾞはありません。").arg(text));
        location_->setText(Shown(folder_));
    }
}

void CFileChooserDlg::MakeFolder() {
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, QStringLiteral("新しいﾌｫﾙﾀﾞ"), QStringLiteral("ﾌｫﾙﾀﾞ名:"),
                              QLineEdit::Normal, QStringLiteral("新しいﾌｫﾙﾀﾞ"), &ok)
            .trimmed();
    if (!ok || name.isEmpty()) return;
    // A slash would make the folder somewhere other than in the one shown, and the two dot names
    // always exist.
    if (name.contains(QLatin1Char('/')) || name == QLatin1String(".") ||
        name == QLatin1String("..")) {
        Warn(QStringLiteral("ﾌｫﾙﾀﾞ名に / は使えません。"));
        return;
    }
    const std::string path = Join(NativeFromPath(name));
    // The mode 0777 is narrowed by the process's umask.
    if (::mkdir(path.c_str(), 0777) != 0) {
        const int error = errno;
        Warn(QStringLiteral("ﾌｫﾙﾀﾞ %1 を作れませんでした。\n%2")
                 .arg(name, error == EEXIST ? QStringLiteral("同じ名前のものがあります。")
                                            : ReasonOf(error)));
        return;
    }
    // The new folder is entered at once, ready to save into.
    GoTo(path);
}

void CFileChooserDlg::OnCurrentItem(QTreeWidgetItem* item) {
    // The entry's kind must fit the mode: folders fill the name field in the folder mode, files in
    // the others. So passing over a folder while saving leaves the typed name alone. item is null
    // when no row is current.
    if (!item || item->data(0, kFolderRole).toBool() != (mode_ == Mode::Folder)) return;
    pickedName_ = item->data(0, kBytesRole).toByteArray().toStdString();
    pickedShown_ = item->text(0);
    fileName_->setText(pickedShown_);
}

// A folder is entered in each mode, the folder mode included; a file is taken and accepted.
void CFileChooserDlg::Activate(QTreeWidgetItem* item) {
    if (!item) return;
    // Copied out first, because GoTo refills the list and deletes the item.
    const std::string name = item->data(0, kBytesRole).toByteArray().toStdString();
    if (item->data(0, kFolderRole).toBool()) {
        GoTo(Join(name));
        return;
    }
    // The pick and the field are set together before accept, which reads the field and gets the
    // bytes back through NativeOfTyped.
    pickedName_ = name;
    pickedShown_ = item->text(0);
    fileName_->setText(pickedShown_);
    accept();
}

bool CFileChooserDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Returning true ends the key here; otherwise the dialog would press its default button and
    // accept.
    if (watched == location_ && enter) {
        GoToTypedLocation();
        return true;
    }
    if (watched == list_) {
        if (enter && list_->currentItem()) {
            Activate(list_->currentItem());
            return true;
        }
        // With a modifier held, Backspace is passed on.
        if (key->key() == Qt::Key_Backspace && key->modifiers() == Qt::NoModifier) {
            GoUp();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Each return without QDialog::accept leaves the dialog open for another try, and chosen_ is not
// touched on those paths.
void CFileChooserDlg::accept() {
    const QString text = fileName_->text().trimmed();
    if (mode_ == Mode::Folder) {
        // No name chooses the folder shown; a name, that folder.
        const std::string path = text.isEmpty() ? folder_ : NativeOfTyped(text);
        // Looked up anew, since the folder may have gone after it was listed.
        if (!StatusOf(path).folder) {
            Warn(QStringLiteral("%1 というﾌｫﾙﾀﾞはありません。").arg(text));
            return;
        }
        chosen_ = path;
        QDialog::accept();
        return;
    }
    if (text.isEmpty()) {
        // With no name, the button enters the folder chosen in the list.
        QTreeWidgetItem* item = list_->currentItem();
        // Activate may lead back into accept for a file, but only a folder gets through here, so
        // this does not recurse.
        if (item && item->data(0, kFolderRole).toBool()) Activate(item);
        return;
    }
    std::string path = NativeOfTyped(text);
    FileStatus status = StatusOf(path);
    if (status.folder) {
        // A typed folder is entered rather than accepted. The name is cleared, or the next press
        // would look for that name inside the new folder.
        fileName_->clear();
        GoTo(path);
        return;
    }
    const QString shown = text.contains(QLatin1Char('/')) ? Shown(path) : text;
    if (mode_ == Mode::Open) {
        if (!status.exists) {
            Warn(QStringLiteral("%1\nﾌｧｲﾙが見つかりません。ﾌｧｲﾙ名を確かめて下さい。").arg(shown));
            return;
        }
        // Something that exists but is no regular file, such as a device or a pipe, is refused for
        // opening.
        if (!status.regular) {
            Warn(QStringLiteral("%1 はﾌｧｲﾙではありません。").arg(shown));
            return;
        }
    } else {
        const std::string name = path.substr(path.rfind('/') + 1);
        // Any dot in the name counts as a suffix: with "csv" set, "marks" becomes "marks.csv",
        // while "marks.txt" and ".marks" stay. It holds for a picked file without a dot too.
        if (!defaultSuffix_.isEmpty() && name.find('.') == std::string::npos) {
            path += "." + ToUtf8(defaultSuffix_);
            // The status must belong to the final path, or the question about replacing would be
            // asked of the wrong file; the longer name may also turn out to be a folder.
            status = StatusOf(path);
            if (status.folder) {
                fileName_->clear();
                GoTo(path);
                return;
            }
        }
        // A typed path can lead into a folder that does not exist; saving does not create it.
        const std::string folder = ParentOf(path);
        if (!StatusOf(folder).folder) {
            Warn(QStringLiteral("ﾌｫﾙﾀﾞ %1 がありません。").arg(Shown(folder)));
            return;
        }
        // Asked last, when the final name is known and its folder is there; declining returns to
        // the dialog with the name kept.
        if (status.exists && !AskReplace(Shown(path.substr(path.rfind('/') + 1)))) return;
    }
    chosen_ = path;
    QDialog::accept();
}

// Blocks until the box is closed, so callers can go on to restore a field afterwards.
void CFileChooserDlg::Warn(const QString& text) {
    QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("fileChooserMessage"));
    box.exec();
}

bool CFileChooserDlg::AskReplace(const QString& shown) {
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    QStringLiteral("%1 は既にあります。置き換えますか?").arg(shown),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("replaceQuestion"));
    QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    yes->setObjectName(QStringLiteral("yesButton"));
    QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    no->setObjectName(QStringLiteral("noButton"));
    // "No" is the default, so a hasty Return does not replace a file.
    box.setDefaultButton(no);
    box.exec();
    // Anything but a press of yes counts as no, closing the box included.
    return box.clickedButton() == yes;
}

/*
 * Lets the user pick a file to open, a folder, or a name to save under, through either a
 * QFileDialog or the program's own CFileChooserDlg. Each Choose method takes the same path:
 * UsesDesktop decides whether a QFileDialog is built, RunDesktop shows it, and a nullopt from
 * there drops through to CFileChooserDlg. What the first probe learns stays in a variable shared
 * by every FileDialogs object of the process. A choice leaves as a QString together with the
 * path's bytes, and the QString alone serves where the bytes could not be confirmed.
 */
#include "qt/FileDialogs.h"

#include <sys/stat.h>

#include <QEventLoop>
#include <QFileDialog>
#include <QPointer>

#include "qt/FileChooserDlg.h"
#include "qt/QtText.h"

namespace {

// stat follows symbolic links, so a link to a folder counts as one; a path that cannot be examined
// gives false.
bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Keeps the slash, so that a file in the root still has a folder: "/a/b.csv" gives "/a/", "/b.csv"
// gives "/", and "b.csv" gives ".".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// What the desktop offers, once found out: unknown, its own dialog, or Qt's widgets.
enum class Found { Unknown, Desktop, Widgets };
// Written only by RunDesktop, and only under Kind::Auto: Kind::Desktop returns before the probe
// and Kind::Own never gets there.
Found found = Found::Unknown;

// The bytes of the desktop dialog's first chosen file, from its URL, which keeps the bytes of
// every name; empty where it gives none that passes the check.
std::string NativeOfChosen(const QFileDialog& dialog, bool (*check)(const std::string&)) {
    const QList<QUrl> urls = dialog.selectedUrls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) return {};
    std::string native = NativeFromLocalUrl(urls.front());
    // An empty result is no failure: NativePath() then derives the bytes from the QString path.
    return check(native) ? native : std::string();
}

}  // namespace

std::string OpenChoice::NativePath() const {
    return nativePath.empty() ? NativeFromPath(path) : nativePath;
}

std::string SaveChoice::NativePath() const {
    return nativePath.empty() ? NativeFromPath(path) : nativePath;
}

void FileDialogs::OfferPlaces(CFileChooserDlg& dialog) const {
    if (places_) dialog.SetPlaces(places_());
}

bool FileDialogs::UsesDesktop() const {
    // Under Auto, Unknown counts as yes, so the first request builds a QFileDialog and leaves the
    // finding out to RunDesktop.
    return kind_ == Kind::Desktop || (kind_ == Kind::Auto && found != Found::Widgets);
}

std::optional<bool> FileDialogs::RunDesktop(QFileDialog& dialog) {
    // Kind::Desktop runs whatever dialog Qt gives, without a probe, so it never yields nullopt.
    if (kind_ == Kind::Desktop || found == Found::Desktop)
        return dialog.exec() == QDialog::Accepted;
    // Qt tells of no native dialog until one is shown: a native one leaves the QFileDialog
    // itself unshown (WA_DontShowOnScreen). Qt's own is put away before any event is
    // handled, unseen: transparent, and at a place off every screen.
    QPointer<QFileDialog> guard(&dialog);
    // Has to come before show(): a change of modality has no effect on a window already visible.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowOpacity(0.0);
    dialog.move(-32000, -32000);
    dialog.show();
    if (!dialog.testAttribute(Qt::WA_DontShowOnScreen)) {
        dialog.hide();
        // From here on UsesDesktop is false under Auto, so the probe is not repeated.
        found = Found::Widgets;
        return std::nullopt;
    }
    found = Found::Desktop;
    QEventLoop loop;
    // finished comes on accept and on reject alike, so either ends the loop; result() then tells
    // them apart.
    QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
    return guard && dialog.result() == QDialog::Accepted;
}

std::optional<OpenChoice> FileDialogs::ChooseOpenFile(QWidget* parent, const QString& title,
                                                      const QString& filter,
                                                      const std::string& initialFile) {
    // "A (*.a);;B (*.b)" becomes two filters; an empty string becomes an empty list rather than
    // one blank filter.
    const QStringList filters = filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (UsesDesktop()) {
        QFileDialog dialog(parent, title);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::ReadOnly);
        dialog.setNameFilters(filters);
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        if (!initialFile.empty()) dialog.selectFile(PathFromNative(initialFile));
        // Tests whether there is an answer, not whether it is yes: a cancel enters the block and
        // returns, so no second dialog opens after it, while nullopt goes on to CFileChooserDlg.
        if (const std::optional<bool> accepted = RunDesktop(dialog)) {
            if (!*accepted || dialog.selectedFiles().isEmpty()) return {};
            return OpenChoice{dialog.selectedFiles().front(), NativeOfChosen(dialog, Exists)};
        }
    }
    CFileChooserDlg dialog(CFileChooserDlg::Mode::Open, title, filters, parent);
    OfferPlaces(dialog);
    dialog.SetInitialPath(initialFile);
    if (dialog.exec() != QDialog::Accepted) return {};
    // The chooser's bytes are the source here and the QString is made from them, so nativePath
    // needs no check.
    return OpenChoice{PathFromNative(dialog.ChosenPath()), dialog.ChosenPath()};
}

std::optional<OpenChoice> FileDialogs::ChooseFolder(QWidget* parent, const QString& title,
                                                    const std::string& initialFolder) {
    if (UsesDesktop()) {
        QFileDialog dialog(parent, title);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        // setDirectory starts inside the folder, where selectFile would mark it within its parent.
        if (!initialFolder.empty()) dialog.setDirectory(PathFromNative(initialFolder));
        if (const std::optional<bool> accepted = RunDesktop(dialog)) {
            if (!*accepted || dialog.selectedFiles().isEmpty()) return {};
            return OpenChoice{dialog.selectedFiles().front(), NativeOfChosen(dialog, IsFolder)};
        }
    }
    CFileChooserDlg dialog(CFileChooserDlg::Mode::Folder, title, {}, parent);
    OfferPlaces(dialog);
    dialog.SetInitialPath(initialFolder);
    if (dialog.exec() != QDialog::Accepted) return {};
    return OpenChoice{PathFromNative(dialog.ChosenPath()), dialog.ChosenPath()};
}

std::optional<SaveChoice> FileDialogs::ChooseSaveFile(QWidget* parent, const QString& title,
                                                      const QStringList& filters,
                                                      const QString& defaultSuffix,
                                                      const QString& initialFile) {
    if (UsesDesktop()) {
        QFileDialog dialog(parent, title);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(filters);
        dialog.setDefaultSuffix(defaultSuffix);
        dialog.selectFile(initialFile);
        if (const std::optional<bool> accepted = RunDesktop(dialog)) {
            if (!*accepted || dialog.selectedFiles().isEmpty()) return {};
            return SaveChoice{dialog.selectedFiles().front(), dialog.selectedNameFilter(),
                              NativeOfChosen(dialog, [](const std::string& native) {
                                  // The file to save may not exist yet, so its folder is checked
                                  // instead: for "/a/new.csv" that is "/a/".
                                  return IsFolder(FolderOf(native));
                              })};
        }
    }
    CFileChooserDlg dialog(CFileChooserDlg::Mode::Save, title, filters, parent);
    dialog.SetDefaultSuffix(defaultSuffix);
    OfferPlaces(dialog);
    // Unlike in the other two methods, the starting path comes as a QString and is turned into
    // bytes for the chooser.
    dialog.SetInitialPath(NativeFromPath(initialFile));
    if (dialog.exec() != QDialog::Accepted) return {};
    return SaveChoice{PathFromNative(dialog.ChosenPath()), dialog.SelectedNameFilter(),
                      dialog.ChosenPath()};
}

QString CsvUtf8Filter() {
    // Both CSV filters have the pattern *.csv, so only the label tells the encodings apart; a
    // SaveChoice's nameFilter has to be compared as a whole text, not by its extension.
    return QStringLiteral("CSV UTF-8 (BOM付き) (*.csv)");
}

QString CsvSjisFilter() {
    return QStringLiteral("CSV Shift-JIS (*.csv)");
}

/*
 * Runs modal Qt dialogs to choose a file to open or save, giving an empty result on cancel. A save
 * choice also carries the chosen filter and, if the dialog's local URL leads to an existing
 * folder, the path's native bytes. NativePath prefers those bytes and otherwise converts the
 * QString.
 */
#include "qt/FileDialogs.h"

#include <sys/stat.h>

#include <QFileDialog>

#include "qt/QtText.h"

namespace {

// stat follows symbolic links, so a link to a folder counts; any failure of the call reads as no
// folder.
bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The slash is kept so that "/a.txt" gives "/" and not an empty path; a bare "a.txt" gives ".".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

}  // namespace

std::string SaveChoice::NativePath() const {
    return nativePath.empty() ? NativeFromPath(path) : nativePath;
}

QString FileDialogs::ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter,
                                    const QString& initialFile) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Keeps the user from renaming, deleting or creating entries inside the open dialog.
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (!initialFile.isEmpty()) dialog.selectFile(initialFile);
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

std::optional<SaveChoice> FileDialogs::ChooseSaveFile(QWidget* parent, const QString& title,
                                                      const QStringList& filters,
                                                      const QString& defaultSuffix,
                                                      const QString& initialFile) {
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(defaultSuffix);
    dialog.selectFile(initialFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    SaveChoice choice{dialog.selectedFiles().front(), dialog.selectedNameFilter(), {}};
    // The desktop's own dialog hands over a URL, which keeps the bytes of every folder's name.
    const QList<QUrl> urls = dialog.selectedUrls();
    if (!urls.isEmpty() && urls.front().isLocalFile()) {
        std::string native = NativeFromLocalUrl(urls.front());
        // Only the folder is tested, since the file to be saved may not exist yet. When the test
        // fails, nativePath stays empty and NativePath falls back to path.
        if (IsFolder(FolderOf(native))) choice.nativePath = std::move(native);
    }
    return choice;
}

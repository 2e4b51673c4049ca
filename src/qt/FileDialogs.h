#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "qt/FileChooserDlg.h"

class QFileDialog;
class QWidget;

// A file chosen in an open dialog.
struct OpenChoice {
    QString path;
    // The path's bytes where the dialog knows them (a folder whose name is not UTF-8 has no
    // QString that names it); empty: those of path.
    std::string nativePath;
    std::string NativePath() const;
};

// The two file types a CSV is saved as: UTF-8 with a byte order mark, and Shift-JIS.
QString CsvUtf8Filter();
QString CsvSjisFilter();

// A file named in a save dialog and the name filter (file type) it was saved under.
struct SaveChoice {
    QString path;
    QString nameFilter;
    // As OpenChoice's.
    std::string nativePath;
    std::string NativePath() const;
};

// Every file dialog of the windows, in one place that tests replace: this class shows the
// desktop's dialogs, a test's subclass answers them itself.
class FileDialogs {
  public:
    // Desktop: the desktop's own dialog where it has one (GTK, the portal, KDE), which lists
    // every name; Own: CFileChooserDlg, which reads folders by their bytes, where Qt would show
    // its own dialog, which leaves out names that are not UTF-8; Auto: the desktop's where
    // there is one, else ours, found out once for the process.
    enum class Kind { Auto, Desktop, Own };
    explicit FileDialogs(Kind kind = Kind::Auto) : kind_(kind) {}
    virtual ~FileDialogs() = default;
    // An existing file to open, starting at initialFile (the file system's bytes, so that a
    // folder whose name is not UTF-8 is started in even beside one that looks alike); nullopt
    // when the user cancelled.
    virtual std::optional<OpenChoice> ChooseOpenFile(QWidget* parent, const QString& title,
                                                     const QString& filter,
                                                     const std::string& initialFile);
    // An existing folder, starting in initialFolder (bytes, as above); nullopt when the user
    // cancelled.
    virtual std::optional<OpenChoice> ChooseFolder(QWidget* parent, const QString& title,
                                                   const std::string& initialFolder);
    // A file to write under one of the filters (the first chosen at the start); nullopt when
    // the user cancelled.
    virtual std::optional<SaveChoice> ChooseSaveFile(QWidget* parent, const QString& title,
                                                     const QStringList& filters,
                                                     const QString& defaultSuffix,
                                                     const QString& initialFile);

    // The places our own dialog lists after home, asked for each time it opens (the desktop's
    // dialog keeps its own).
    void SetPlaces(std::function<std::vector<FilePlace>()> places) { places_ = std::move(places); }

  private:
    bool UsesDesktop() const;
    void OfferPlaces(CFileChooserDlg& dialog) const;
    // Runs the desktop's dialog; nullopt when, asked for the first time, it turned out to be
    // Qt's own and was put away unseen.
    std::optional<bool> RunDesktop(QFileDialog& dialog);

    Kind kind_;
    std::function<std::vector<FilePlace>()> places_;
};

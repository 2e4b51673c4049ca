#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

class QWidget;

// A file named in a save dialog and the name filter (file type) it was saved under.
struct SaveChoice {
    QString path;
    QString nameFilter;
    // The path's bytes where the dialog knows them (a folder whose name is not UTF-8 has no
    // QString that names it); empty: those of path.
    std::string nativePath;
    std::string NativePath() const;
};

// Every file dialog of the windows, in one place that tests replace: this class shows the
// desktop's dialogs, a test's subclass answers them itself.
class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    // An existing file to open, "txt" as default extension, starting at initialFile; empty when
    // the user cancelled.
    virtual QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter,
                                   const QString& initialFile);
    // A file to write under one of the filters (the first chosen at the start); nullopt when
    // the user cancelled.
    virtual std::optional<SaveChoice> ChooseSaveFile(QWidget* parent, const QString& title,
                                                     const QStringList& filters,
                                                     const QString& defaultSuffix,
                                                     const QString& initialFile);
};

#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "settings/DataFileNames.h"

class CDlgLoadProp1;
class CDlgLoadProp2;
class FileDialogs;
class Notifier;
class QTabWidget;
class QWidget;

// The sheet "Nuvraﾃﾞｰﾀﾌｧｲﾙの設定" with its two pages, OK and Cancel. It works on a copy of the
// document's setup: opening it copies the stored OZ, ZEA and BA paths into their candidates;
// closing it (OK or Cancel) writes each shown page's edits into the candidate paths. Page 2 is
// made when its tab is first chosen; a page never shown writes nothing.
class CDataFileSheet : public QDialog {
    Q_OBJECT
  public:
    using Answer = DataFileAnswer;

    // Runs the sheet modally from the current setup; the caller applies the answer
    // (ApplyDataFileAnswer). Nullopt when it was cancelled with nothing to keep.
    static std::optional<Answer> Ask(QWidget* parent, const DataFileSetup& current,
                                     Notifier& notifier, FileDialogs& dialogs);

    CDataFileSheet(const DataFileSetup& current, Notifier& notifier, FileDialogs& dialogs,
                   QWidget* parent = nullptr);
    ~CDataFileSheet() override;

    // What the pages work on; once the sheet has closed, the setup it answers with.
    DataFileSetup& Setup() { return setup_; }

    void done(int result) override;

  protected:
    bool event(QEvent* event) override;

  private:
    void OnTabChosen(int index);

    DataFileSetup setup_;
    Notifier& notifier_;
    FileDialogs& dialogs_;
    QTabWidget* tabs_ = nullptr;
    QWidget* page2Holder_ = nullptr;
    CDlgLoadProp1* page1_ = nullptr;
    CDlgLoadProp2* page2_ = nullptr;
    bool writtenBack_ = false;
};

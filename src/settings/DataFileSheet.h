#pragma once

#include <QDialog>
#include <QString>
#include <memory>

class CNuvraDoc;
class CDlgLoadProp1;
class CDlgLoadProp2;
class QTabWidget;
class QWidget;

// Choosing an existing file to open: the step of the sheet that a test may replace.
class FileChooser {
  public:
    virtual ~FileChooser() = default;
    // Returns the chosen path, or an empty text when the user cancelled.
    virtual QString ChooseOpenFile(QWidget* parent, const QString& title, const QString& filter,
                                   const QString& initialFile) = 0;
};

// The sheet "Nuvraﾃﾞｰﾀﾌｧｲﾙの設定" with its two pages, OK and Cancel. It works on the document
// directly: opening it copies the stored OZ, ZEA and BA paths into their candidates; closing it
// (OK or Cancel) writes each shown page's edits into the candidate paths. Page 2 is made when
// its tab is first chosen; a page never shown writes nothing.
class CDataFileSheet : public QDialog {
    Q_OBJECT
  public:
    // A null chooser uses the desktop's file dialog.
    CDataFileSheet(CNuvraDoc& doc, FileChooser* chooser, QWidget* parent = nullptr);
    ~CDataFileSheet() override;

    CDlgLoadProp1* Page1() const { return page1_; }
    CDlgLoadProp2* Page2() const { return page2_; }  // null until its tab was chosen
    QTabWidget* Tabs() const { return tabs_; }

    void done(int result) override;

  protected:
    bool event(QEvent* event) override;

  private:
    void OnTabChosen(int index);

    CNuvraDoc& doc_;
    std::unique_ptr<FileChooser> ownChooser_;
    FileChooser* chooser_;
    QTabWidget* tabs_ = nullptr;
    QWidget* page2Holder_ = nullptr;
    CDlgLoadProp1* page1_ = nullptr;
    CDlgLoadProp2* page2_ = nullptr;
    bool writtenBack_ = false;
};

// Runs the sheet modally on the document. On OK the candidate paths are applied
// (ApplyCandidatePaths) and true is returned; on Cancel false. A null chooser uses the
// desktop's file dialog.
bool RunDataFileSheet(CNuvraDoc& doc, QWidget* parent, FileChooser* chooser = nullptr);

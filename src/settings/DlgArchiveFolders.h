#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

class FileDialogs;
class QListWidget;
class QPushButton;

// "ﾃﾞｰﾀの保存場所": the archive folders, searched in their order for the days' files (their
// sub-folders and the ZIP and LZH archives in them too). A folder is added through the
// program's folder dialog (a name that is not UTF-8 is kept as its bytes), taken out, or moved
// up and down.
class CDlgArchiveFolders : public QDialog {
    Q_OBJECT
  public:
    // Runs the dialog modally; the folders on OK, nullopt on Cancel.
    static std::optional<std::vector<std::string>> Ask(QWidget* parent,
                                                       const std::vector<std::string>& folders,
                                                       FileDialogs& dialogs);

    CDlgArchiveFolders(const std::vector<std::string>& folders, FileDialogs& dialogs,
                       QWidget* parent = nullptr);

    std::vector<std::string> Folders() const;
    QListWidget* List() const { return list_; }
    // The buttons' steps.
    void AddFolder();
    void RemoveSelected();
    void MoveSelected(int step);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void AddItem(const std::string& folder);
    void UpdateButtons();

    FileDialogs& dialogs_;
    QListWidget* list_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QPushButton* upButton_ = nullptr;
    QPushButton* downButton_ = nullptr;
};

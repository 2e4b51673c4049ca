#pragma once

#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// A folder offered in a file dialog's list of places: its name there, and its bytes.
struct FilePlace {
    QString label;
    std::string folder;
};

// A file dialog that reads folders by their bytes, so that a folder or file whose name is not
// UTF-8 is listed and chosen like any other (Qt's own dialog leaves such names out). Shown where
// the desktop offers no dialog of its own.
class CFileChooserDlg : public QDialog {
    Q_OBJECT
  public:
    enum class Mode { Open, Save, Folder };
    // More than this many entries in one folder are not listed.
    static constexpr int kMaxEntries = 100000;

    CFileChooserDlg(Mode mode, const QString& title, const QStringList& nameFilters,
                    QWidget* parent = nullptr);

    Mode ChooserMode() const { return mode_; }
    QStringList NameFilters() const;
    void SelectNameFilter(const QString& filter);
    QString SelectedNameFilter() const;
    // Added to a bare name in the save mode ("csv").
    void SetDefaultSuffix(const QString& suffix) { defaultSuffix_ = suffix; }
    QString DefaultSuffix() const { return defaultSuffix_; }
    // A file (its folder opened, its entry chosen) or a folder; a bare name stands in the
    // working folder. A path that names nothing opens the home folder.
    void SetInitialPath(const std::string& native);
    // Lists a folder; false, having said why, when it cannot be read (the folder shown stays).
    bool GoTo(const std::string& nativeFolder);
    const std::string& Folder() const { return folder_; }
    // The accepted file's (or folder's) bytes.
    const std::string& ChosenPath() const { return chosen_; }
    // The places listed after home (the archive folders, the recent days' folders); a folder
    // that is not there, or is listed already, is left out.
    void SetPlaces(const std::vector<FilePlace>& places);
    // Entries whose names begin with a dot; off at first, then as last chosen in the program.
    void SetShowsHidden(bool show);
    bool ShowsHidden() const { return showHidden_; }
    // "0.3 KB", "1.5 KB", "12.0 MB": one unit style and one decimal for every size.
    static QString SizeText(std::int64_t bytes);

    void accept() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    struct Entry {
        std::string name;  // the bytes
        QString shown;
        bool folder = false;
        bool hidden = false;
        bool statted = false;
        std::int64_t size = 0;
        std::int64_t modified = 0;  // seconds since the epoch
    };

    void GoUp();
    void AddPlace(const QString& label, const std::string& folder);
    void GoToPlace(QListWidgetItem* item);
    void GoToTypedLocation();
    void MakeFolder();
    void FillList();
    void Activate(QTreeWidgetItem* item);
    void OnCurrentItem(QTreeWidgetItem* item);
    std::string Join(const std::string& name) const;
    std::string NativeOfTyped(const QString& text) const;
    // The list's entry of that name (bytes), or null.
    QTreeWidgetItem* ItemNamed(const std::string& name) const;
    void Warn(const QString& text);
    bool AskReplace(const QString& shown);

    Mode mode_;
    QStringList filters_;
    QString defaultSuffix_;
    std::string folder_;
    std::vector<Entry> entries_;
    bool capped_ = false;
    bool showHidden_;
    std::string chosen_;
    // The file picked in the list, as the name field shows it and as its bytes.
    QString pickedShown_;
    std::string pickedName_;

    QLineEdit* location_;
    QToolButton* upButton_;
    QToolButton* homeButton_;
    QToolButton* newFolderButton_ = nullptr;
    QListWidget* places_;
    QCheckBox* hiddenCheck_;
    QTreeWidget* list_;
    QLabel* notice_;
    QLineEdit* fileName_;
    QComboBox* types_;
    QPushButton* acceptButton_;
};

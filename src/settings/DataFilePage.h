#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <string>

struct DataFileSetup;
class FileDialogs;
class Notifier;
class QLabel;
class QLineEdit;
class QPushButton;

// One row of a data-file page: a label, a path edit and its browse button, placed in dialog
// units (x, y, width, height) as on the original template.
struct DataFileRow {
    const char* label;
    int labelX, labelY, labelWidth;
    int editX, editY;
    int buttonY;
    const char* editName;
    const char* buttonName;
    const char* dialogTitle;
    const char* dialogFilter;  // Qt form: "text (pattern);;text (pattern)"
};

// What the two data-file pages share: three rows, the file dialog and the warnings. The pages
// work on the sheet's setup, never on the document.
class CDataFilePage : public QWidget {
    Q_OBJECT
  public:
    QLineEdit* Edit(int row) const { return edits_[row]; }
    QPushButton* Button(int row) const { return buttons_[row]; }
    // The page's size in pixels for its font (170 x 91 dialog units).
    static QSize PageSize(const QFont& font);

  protected:
    CDataFilePage(DataFileSetup& setup, Notifier& notifier, FileDialogs& dialogs,
                  const std::array<DataFileRow, 3>& rows, QWidget* parent);
    // Runs the row's file dialog with the edit's text as initial file: the chosen path's bytes,
    // empty when cancelled.
    std::string BrowseFile(int row);
    // Shows a path (file-system bytes) in the row's edit.
    void SetPath(int row, const std::string& native);
    // Shows a path the search beside runnerPath found or stored as kNoSuchFile for the prefix's
    // file; kNoSuchFile says what stands under the file's name when that is no plain file.
    void SetSearchedPath(int row, const std::string& native, const std::string& runnerPath,
                         const char* prefix);
    // The row's path: the bytes last shown while the edit still shows their text, else the
    // edit's text as a path. A byte that is not UTF-8 cannot come back from the shown text.
    std::string PathOf(int row) const;
    // A warning box with the program's caption, through the notifier (UTF-8 text).
    void Warn(const char* utf8Text);

    DataFileSetup& setup_;

  private:
    void SetShown(int row, const std::string& native, const QString& text);

    Notifier& notifier_;
    FileDialogs& dialogs_;
    const std::array<DataFileRow, 3>& rows_;
    std::array<QLineEdit*, 3> edits_{};
    std::array<QPushButton*, 3> buttons_{};
    std::array<std::string, 3> shown_;  // the bytes last shown
    std::array<QString, 3> shownText_;  // and the text that showed them
};

// The two warnings of the browse buttons (UTF-8).
extern const char* const kWrongFileText;  // "正しいﾌｧｲﾙを選択して下さい。"
extern const char* const kOtherDayText;   // "KYAﾃﾞｰﾀとの日付が異なります"

#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "season/HorseHistory.h"
#include "season/HorseHistoryTable.h"
#include "season/SeasonDbReader.h"

class FileDialogs;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QtSettingsStore;
class SettingsStore;
class UserStore;
class CHorseHistoryModel;
class CHorseChartView;

// "馬の履歴": one horse's runs across the season index, newest first, with the fan's mark and
// memo of each, the columns he adds (the index's items, his own figures) and a chart of two
// items. The main window owns it and calls ShowHorse at every change of its current row, so
// a change reads only the horse's rows: the index stays open, the store is read for the runs'
// days only and kept until NotesChanged. A missing, unfinished or damaged index is said in a
// line of the window.
class CDlgHorseHistory : public QDialog {
    Q_OBJECT
  public:
    // settings: where the chosen columns are kept; null: the user's settings.
    CDlgHorseHistory(QWidget* owner, UserStore& store, SettingsStore* settings = nullptr);
    ~CDlgHorseHistory() override;

    void SetIndexPath(const QString& path);
    // The horse of that code; an empty code or 00000000 shows that it has none. While the
    // window is hidden the horse is only noted, and read when it shows.
    void ShowHorse(const std::string& code, const std::string& name);

    // For tests and the main window: the table, the lines above it, the dialogs seam.
    QTableView* Table() const { return table_; }
    const HistoryTable& Rows() const { return rows_; }
    QString StatusText() const;
    QString FaultText() const;
    void SetFileDialogs(FileDialogs* dialogs) { dialogs_ = dialogs; }
    // The added columns, as the 列... dialog sets them (kept in the settings).
    const std::vector<HistorySource>& AddedColumns() const { return added_; }
    void SetAddedColumns(const std::vector<HistorySource>& columns);
    // The rows as the clipboard gets them: the selected ones, or all.
    QString CopyText() const;
    // Saves the rows as CSV to a file the user names; false when nothing was saved.
    bool SaveCsv();

  public slots:
    // The user's store changed: its notes and figures are read again.
    void NotesChanged();

  signals:
    void openRunRequested(QString date, int venue, int race, int horse);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void Load();
    bool EnsureReader();
    void Present();
    void FillChartChoices();
    void UpdateChart();
    void ChooseColumns();
    void OpenCurrent();
    void CopyRows();
    std::optional<HistorySource> ChartSource(int which) const;

    UserStore& store_;
    SettingsStore* settings_;
    std::unique_ptr<QtSettingsStore> ownSettings_;
    std::unique_ptr<FileDialogs> ownDialogs_;
    FileDialogs* dialogs_ = nullptr;
    HorseDayNotes notes_;

    std::string indexPath_;
    std::unique_ptr<SeasonDbReader> reader_;
    // The file the reader has open, to see it replaced (the index made anew).
    unsigned long long device_ = 0, inode_ = 0;

    std::string code_, name_;
    bool pending_ = false;  // a horse noted while hidden
    HorseHistory history_;
    HistoryTable rows_;
    std::vector<HistorySource> added_;
    QString status_;

    QLabel* titleLabel_ = nullptr;
    QLabel* namesLabel_ = nullptr;
    QLabel* sharedLabel_ = nullptr;
    QLabel* noteLabel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QComboBox* chartFirst_ = nullptr;
    QComboBox* chartSecond_ = nullptr;
    CHorseChartView* chart_ = nullptr;
    QTableView* table_ = nullptr;
    CHorseHistoryModel* model_ = nullptr;
    QPushButton* columnsButton_ = nullptr;
    QPushButton* csvButton_ = nullptr;
};

#pragma once

#include <QDialog>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "season/Scorecard.h"

class FileDialogs;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTreeWidget;
class SeasonDbReader;
class UserStore;
class CScorecardChartView;

// "成績集計": how the fan's marks, a rank within the race or the watch list's kinds fared
// over the archive's days with results: the table of the groups (a group of too few runs
// greyed, with the reason), a bar chart of its rates beside it, and the conditions above
// (dates, venue, surface, distance, class, what the runners are grouped by). Each change of
// a condition counts again at once. Ctrl+C copies the table, CSV保存 saves it, 印刷 prints
// it with the chart on one page.
class CDlgScorecard : public QDialog {
    Q_OBJECT
  public:
    CDlgScorecard(QWidget* owner, UserStore& store);
    ~CDlgScorecard() override;

    void SetIndexPath(const std::string& nativePath);
    // Counts again (the index or the store changed).
    void Refresh();

    // For tests: the conditions, the table and the last count.
    QComboBox* GroupingBox() const { return groupingBox_; }
    QComboBox* VenueBox() const { return venueBox_; }
    QComboBox* SurfaceBox() const { return surfaceBox_; }
    QComboBox* DistanceBox() const { return distanceBox_; }
    QComboBox* ClassBox() const { return classBox_; }
    QDateEdit* FromEdit() const { return fromEdit_; }
    QDateEdit* ToEdit() const { return toEdit_; }
    QTreeWidget* Table() const { return table_; }
    const std::optional<Scorecard>& Card() const { return card_; }
    QString StatusText() const;
    ScorecardQuery Query() const;
    void SetFileDialogs(FileDialogs* dialogs) { dialogs_ = dialogs; }
    bool SaveCsv();
    // The conditions in words, as the printed page heads them.
    QString ConditionsText() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool EnsureReader();
    void FillChoices();
    void Count();
    void ShowCard();
    void Copy();
    void Print();

    UserStore& store_;
    std::string indexPath_;
    std::unique_ptr<SeasonDbReader> reader_;
    std::optional<Scorecard> card_;
    ScorecardMemo memo_;  // the index's and the store's rows, kept until Refresh
    QString status_;
    bool filling_ = false;
    std::unique_ptr<FileDialogs> ownDialogs_;
    FileDialogs* dialogs_ = nullptr;

    QComboBox* groupingBox_ = nullptr;
    QComboBox* venueBox_ = nullptr;
    QComboBox* surfaceBox_ = nullptr;
    QComboBox* distanceBox_ = nullptr;
    QComboBox* classBox_ = nullptr;
    QDateEdit* fromEdit_ = nullptr;
    QDateEdit* toEdit_ = nullptr;
    QTreeWidget* table_ = nullptr;
    CScorecardChartView* chart_ = nullptr;
    QLabel* statusLabel_ = nullptr;
};

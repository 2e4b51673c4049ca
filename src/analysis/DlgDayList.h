#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QString>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "season/DayList.h"

class QComboBox;
class QLabel;
class QPushButton;

// The day list's table: typing a date's beginning (1219, 2026-12, 261219) chooses the newest
// day it names.
class CDayListView : public QTreeWidget {
    Q_OBJECT
  public:
    using QTreeWidget::QTreeWidget;
    void keyboardSearch(const QString& search) override;

  protected:
    // Any other key ends the typing: the next digits name a date anew.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QString typed_;
    QElapsedTimer sinceTyped_;
};

// "開催日一覧": the days of the archive folders, newest first, with their venues, races,
// runners, the files there and what the fan noted; filtered by month and venue. Enter, a
// double click or 開く asks for the chosen day. It shows what the main window gives it: the
// rows from the walk at once, completed when the index has been read.
class CDlgDayList : public QDialog {
    Q_OBJECT
  public:
    explicit CDlgDayList(QWidget* parent = nullptr);

    // The rows anew; the day chosen before stays chosen where it is still there, else `date`,
    // else the newest.
    void SetRows(const std::vector<DayListRow>& rows, const std::string& date);
    // Greys a day whose files were not there when it was to be opened.
    void MarkGone(const std::string& date);
    void SetStatus(const QString& text);
    // The chosen day's date, "" for none; choosing one that is shown.
    std::string ChosenDate() const;
    bool ChooseDate(const std::string& date);

    QTreeWidget* List() const { return list_; }
    QComboBox* MonthBox() const { return monthBox_; }
    QComboBox* VenueBox() const { return venueBox_; }

  signals:
    void dayChosen(const QString& date);

  private:
    void FillFilterBoxes(const std::vector<DayListRow>& rows);
    void ApplyFilters();
    void OpenChosen();

    CDayListView* list_ = nullptr;
    QComboBox* monthBox_ = nullptr;
    QComboBox* venueBox_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QLabel* countLabel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
};

#pragma once

#include <QDialog>
#include <vector>

#include "document/DayRaces.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

// "印の一覧": every race of the day in post-time order with its marks (the mark, the horse's
// number and name) and its memo. Enter (or a double click, or 開く) asks for the race; the two
// print buttons ask for every race's sheet, or only those of the races with marks. The window
// shows what the main window gives it.
class CDlgMarkList : public QDialog {
    Q_OBJECT
  public:
    explicit CDlgMarkList(QWidget* parent = nullptr);

    void SetRaces(const std::vector<RaceMarks>& races);
    // Makes the race's row current, when the list has it.
    void ShowRace(int venue, int race);
    QTreeWidget* List() const { return list_; }
    QCheckBox* OnlyMarkedBox() const { return onlyMarked_; }
    // The marks as a row shows them: "◎ 2 ミズフラワー　× 1 サクラボーイ".
    static QString MarksText(const RaceMarks& race);

  signals:
    void raceChosen(int venue, int race);
    void printRequested(bool preview, bool onlyMarked);

  private:
    void OpenChosen();
    void UpdateButtons();

    QTreeWidget* list_ = nullptr;
    QCheckBox* onlyMarked_ = nullptr;
    QPushButton* openButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    QPushButton* previewButton_ = nullptr;
    QLabel* countLabel_ = nullptr;
    int races_ = 0;
    int marked_ = 0;
};

#pragma once

#include <QString>

#include "shell/DialogBar.h"

class QComboBox;
class QLabel;
class QLineEdit;

// The race-info band: the course line and the conditions line of the race, the fan's memo
// of the race beside them, and the choice of a named column set.
class CRaceInfoBar : public CDialogBar {
    Q_OBJECT
  public:
    explicit CRaceInfoBar(QWidget* parent);
    QLineEdit* TrackBox() const { return trackBox_; }
    QLineEdit* ConditionsBox() const { return conditionsBox_; }
    QLabel* RaceMemoBox() const { return raceMemoBox_; }
    // "標準" (the default set) first, then the user's named sets.
    QComboBox* ColumnSetBox() const { return columnSetBox_; }

    // One line, cut with … to fit; the whole memo as the tooltip. Reached by Tab, it asks for
    // the memo's editor at Enter, Space or a double click.
    void SetRaceMemo(const QString& memo);

  signals:
    void raceMemoRequested();

  private:
    void ShowRaceMemo();

    QLineEdit* trackBox_;
    QLineEdit* conditionsBox_;
    QLabel* raceMemoBox_;
    QComboBox* columnSetBox_;
    QString raceMemo_;
};

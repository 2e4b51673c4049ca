#pragma once

#include "shell/DialogBar.h"

class QLineEdit;

// The race-info band: the course line and the conditions line of the race.
class CRaceInfoBar : public CDialogBar {
    Q_OBJECT
  public:
    explicit CRaceInfoBar(QWidget* parent);
    QLineEdit* TrackBox() const { return trackBox_; }
    QLineEdit* ConditionsBox() const { return conditionsBox_; }

  private:
    QLineEdit* trackBox_;
    QLineEdit* conditionsBox_;
};

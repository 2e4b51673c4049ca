#pragma once

#include "shell/DialogBar.h"

class QComboBox;
class QLineEdit;

// The race-choice band: venue list, race list and the race name with its start time.
class CRaceChoiceBar : public CDialogBar {
    Q_OBJECT
  public:
    explicit CRaceChoiceBar(QWidget* parent);
    QComboBox* VenueList() const { return venueList_; }
    QComboBox* RaceList() const { return raceList_; }
    QLineEdit* RaceName() const { return raceName_; }

  private:
    QComboBox* venueList_;
    QComboBox* raceList_;
    QLineEdit* raceName_;
};

#pragma once

#include <QDialog>
#include <array>
#include <vector>

#include "race/CompositeSortChoice.h"

class QCheckBox;
class QComboBox;

// "複合ｿｰﾄ": sorts the current race by up to three levels. Modeless and kept by the main
// window; closing it (the close box, Esc or "OK") only hides it, with its choices kept. It
// offers the columns shown when it was made. "ソート開始" asks for the sort through
// sortRequested; the main window applies it to the document.
class CSortDlg : public QDialog {
    Q_OBJECT
  public:
    CSortDlg(const std::vector<int>& columnItems, QWidget* parent = nullptr);


  signals:
    void sortRequested(const SortDescription& sort);

  private:
    void OnEntryChosen(int level, int index);
    void StartSort();
    void Mirror();

    CompositeSortChoice choice_;
    std::array<QComboBox*, 3> lists_{};
    std::array<QCheckBox*, 3> ticks_{};
};

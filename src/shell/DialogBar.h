#pragma once

#include <QToolBar>

#include "qt/DialogUnits.h"

class QLineEdit;

// A band holding a dialog-bar page: controls placed in dialog units of the bar's font
// ("ＭＳ Ｐゴシック" 12 point), movable so that it shows its gripper, never floating.
class CDialogBar : public QToolBar {
    Q_OBJECT
  public:
    CDialogBar(const QString& bandText, int widthUnits, int heightUnits, int minimumHeight,
               QWidget* parent);

  protected:
    QRect Place(int x, int y, int width, int height) const;
    // A read-only one-line box that scrolls sideways.
    QLineEdit* AddTextBox(const char* name, QRect box, const QString& prompt, const QString& tip);
    QWidget* Page() const { return page_; }

  private:
    QWidget* page_;
    DialogUnitScale place_;  // in the bar's font
};

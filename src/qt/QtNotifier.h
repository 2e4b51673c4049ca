#pragma once

#include <QPointer>
#include <QWidget>

#include "data/Notifier.h"

// The document's message boxes: caption "ケバリオ", application-modal, over the main window
// once there is one.
class QtNotifier : public Notifier {
  public:
    void Notify(std::string_view sjisText, NotifyIcon icon) override;
    void SetParentWindow(QWidget* parent) { parent_ = parent; }

  private:
    QPointer<QWidget> parent_;
};

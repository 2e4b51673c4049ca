#pragma once

#include <QPointer>
#include <QWidget>

#include "data/Notifier.h"

// The document's message boxes: caption "ケバリオ", application-modal, over the main window
// once there is one.
class QtNotifier : public Notifier {
  public:
    void Notify(std::string_view sjisText, NotifyIcon icon) override;
    void NotifyUtf8(std::string_view utf8Text, NotifyIcon icon) override;
    void SetParentWindow(QWidget* parent) { parent_ = parent; }

  private:
    void Show(const QString& text, NotifyIcon icon);

    QPointer<QWidget> parent_;
};

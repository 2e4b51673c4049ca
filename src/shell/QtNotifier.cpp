/*
 * Shows a Shift-JIS message in a box that blocks the whole application until the user closes it.
 */
#include "shell/QtNotifier.h"

#include <QMessageBox>

#include "shell/QtText.h"

void QtNotifier::Notify(std::string_view sjisText, NotifyIcon icon) {
    // An icon that is neither Information nor Error keeps the warning sign.
    QMessageBox::Icon boxIcon = QMessageBox::Warning;
    if (icon == NotifyIcon::Information) boxIcon = QMessageBox::Information;
    if (icon == NotifyIcon::Error) boxIcon = QMessageBox::Critical;
    QMessageBox box(boxIcon, QStringLiteral("ケバリオ"), FromSjis(sjisText), QMessageBox::Ok,
                    parent_.data());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

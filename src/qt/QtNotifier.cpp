/*
 * Turns both text encodings into a QString and shows it in one modal box, returning only once the
 * user has closed it.
 */
#include "qt/QtNotifier.h"

#include <QMessageBox>

#include "qt/AppIdentity.h"
#include "qt/QtText.h"

void QtNotifier::Notify(std::string_view sjisText, NotifyIcon icon) {
    Show(FromSjis(sjisText), icon);
}

void QtNotifier::NotifyUtf8(std::string_view utf8Text, NotifyIcon icon) {
    Show(FromUtf8(utf8Text), icon);
}

void QtNotifier::Show(const QString& text, NotifyIcon icon) {
    // Stays for an icon that is neither Information nor Error, such as Exclamation.
    QMessageBox::Icon boxIcon = QMessageBox::Warning;
    if (icon == NotifyIcon::Information) boxIcon = QMessageBox::Information;
    if (icon == NotifyIcon::Error) boxIcon = QMessageBox::Critical;
    QMessageBox box(boxIcon, ApplicationName(), text, QMessageBox::Ok, parent_.data());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

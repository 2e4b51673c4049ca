#include "qt/QtNotifier.h"

#include <QMessageBox>

#include "qt/AppIdentity.h"
#include "qt/QtText.h"

void QtNotifier::Notify(std::string_view sjisText, NotifyIcon icon) {
    QMessageBox::Icon boxIcon = QMessageBox::Warning;
    if (icon == NotifyIcon::Information) boxIcon = QMessageBox::Information;
    if (icon == NotifyIcon::Error) boxIcon = QMessageBox::Critical;
    QMessageBox box(boxIcon, ApplicationName(), FromSjis(sjisText), QMessageBox::Ok,
                    parent_.data());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

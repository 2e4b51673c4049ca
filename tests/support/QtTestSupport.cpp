#include "QtTestSupport.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QSettings>
#include <QWidget>

#include "document/NuvraDoc.h"
#include "qt/AppIdentity.h"
#include "qt/QtText.h"

TestSettingsFolder::TestSettingsFolder() {
    qputenv("XDG_CONFIG_HOME", folder_.path().toUtf8());
    // The user's store of marks and memos lives in the data folder: a test's stays here too.
    qputenv("XDG_DATA_HOME", (folder_.path() + QStringLiteral("/data")).toUtf8());
    // The archive's index lives in the cache folder.
    qputenv("XDG_CACHE_HOME", (folder_.path() + QStringLiteral("/cache")).toUtf8());
}

void ClearSettings() {
    QSettings(QSettings::IniFormat, QSettings::UserScope, OrganisationName(), ApplicationName())
        .clear();
}

QStringList Messages(const RecordingNotifier& notifier) {
    QStringList out;
    for (const auto& m : notifier.messages) out << FromSjis(m);
    return out;
}

bool TriggerAction(QWidget* window, const char* name, QString* why) {
    auto fail = [why](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    if (!window) return fail(QStringLiteral("no window"));
    auto* action = window->findChild<QAction*>(QString::fromLatin1(name));
    if (!action) return fail(QStringLiteral("no action named %1").arg(QLatin1String(name)));
    // The program applies its rules when the event loop is about to wait; this is that moment.
    if (auto* dispatcher = QAbstractEventDispatcher::instance(window->thread()))
        emit dispatcher->aboutToBlock();
    if (!action->isEnabled())
        return fail(QStringLiteral("%1 is disabled").arg(QLatin1String(name)));
    action->trigger();
    return true;
}

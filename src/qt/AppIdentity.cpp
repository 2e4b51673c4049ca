#include "qt/AppIdentity.h"

#include <QDir>
#include <QStandardPaths>

QString UserStorePath() {
    // Named here rather than through the application object, which a headless run lacks.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(OrganisationName() + QLatin1Char('/') + ApplicationName() +
                               QStringLiteral("/notes.sqlite"));
}

QString SeasonIndexPath() {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return QDir(cache).filePath(OrganisationName() + QLatin1Char('/') + ApplicationName() +
                                QStringLiteral("/season.sqlite"));
}

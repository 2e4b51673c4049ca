#pragma once

#include <QString>

#include "qt/AppVersion.h"

// Who the program is, for the settings store, the application object and the windows.
inline QString OrganisationName() {
    return QStringLiteral("Tarnowe");
}
inline QString ApplicationName() {
    return QStringLiteral("ケバリオ");
}
inline QString WindowCaption() {
    return QStringLiteral("ケバリオ for Nuvra");
}
inline QString ApplicationVersion() {
    return QString::fromLatin1(kAppVersion);
}

// The user's store of marks and memos: <data folder>/Tarnowe/ケバリオ/notes.sqlite, the data
// folder being $XDG_DATA_HOME (~/.local/share), as Qt's AppDataLocation for this program.
QString UserStorePath();

// The archive's index, a season database the program keeps and may make anew at any time:
// <cache folder>/Tarnowe/ケバリオ/season.sqlite, the cache folder being $XDG_CACHE_HOME
// (~/.cache).
QString SeasonIndexPath();

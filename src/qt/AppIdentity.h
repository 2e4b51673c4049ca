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

#pragma once

#include <QString>

#include "data/SettingsStore.h"
#include "qt/QtText.h"

// The data service's home page, also shown as the support address of the about box. Kept in
// the settings store so that it can be changed without a new build; never written.
inline QString SupportAddress(SettingsStore& settings) {
    return FromUtf8(settings.GetText("Settings", "HomePage", "https://example.invalid/kebario"));
}

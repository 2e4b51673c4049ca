/*
 * Keeps one on/off choice in the settings store, written as 1 or 0.
 */
#include "settings/NoteSettings.h"

#include "data/SettingsStore.h"

namespace {
constexpr const char* kSection = "Settings";
constexpr const char* kOneHonmei = "OneHonmei";
}  // namespace

bool OneHonmeiPerRace(SettingsStore& settings) {
    // Any nonzero number reads as on.
    return settings.GetInt(kSection, kOneHonmei, 1) != 0;
}

void SetOneHonmeiPerRace(SettingsStore& settings, bool on) {
    settings.SetInt(kSection, kOneHonmei, on ? 1 : 0);
}

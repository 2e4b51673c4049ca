#pragma once

class SettingsStore;

// One ◎ per race ("Settings"/"OneHonmei"): on unless the user turned it off.
bool OneHonmeiPerRace(SettingsStore& settings);
void SetOneHonmeiPerRace(SettingsStore& settings, bool on);

#pragma once

#include <QSettings>

#include "data/SettingsStore.h"

// The per-user settings store: organisation "Tarnowe", application "ケバリオ", sections as
// groups. A read-only store (headless runs) reads the user's values and never writes.
class QtSettingsStore : public SettingsStore {
  public:
    explicit QtSettingsStore(bool readOnly = false);
    int GetInt(std::string_view section, std::string_view name, int defaultValue) override;
    std::string GetText(std::string_view section, std::string_view name,
                        std::string_view defaultValue) override;
    void SetInt(std::string_view section, std::string_view name, int value) override;
    void SetText(std::string_view section, std::string_view name, std::string_view value) override;
    void Sync() { settings_.sync(); }

  private:
    QSettings settings_;
    bool readOnly_;
};

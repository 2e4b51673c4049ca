#pragma once

#include <QSettings>
#include <QVariant>
#include <map>

#include "data/SettingsStore.h"

// The per-user settings store: organisation "Tarnowe", application "ケバリオ", sections as
// groups. A read-only store (headless runs) reads the user's values and never writes.
// Changes are kept until Sync, which writes the whole file anew beside the old one, reads it
// back and only then renames it over the old one: a crash or a full disk while writing leaves
// the previous settings. (Qt's own writer can replace the file with a cut-off one when the disk
// fills up half-way.)
class QtSettingsStore : public SettingsStore {
  public:
    explicit QtSettingsStore(bool readOnly = false);
    ~QtSettingsStore() override;  // syncs what is left
    int GetInt(std::string_view section, std::string_view name, int defaultValue) override;
    std::string GetText(std::string_view section, std::string_view name,
                        std::string_view defaultValue) override;
    void SetInt(std::string_view section, std::string_view name, int value) override;
    void SetText(std::string_view section, std::string_view name, std::string_view value) override;
    // Writes what changed; false when the file could not be written (the changes are kept for
    // another try).
    bool Sync();
    QString FileName() const { return settings_.fileName(); }

  private:
    QVariant Value(const QString& key) const;

    QSettings settings_;  // reads only
    std::map<QString, QVariant> changes_;
    bool readOnly_;
};

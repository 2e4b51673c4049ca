#pragma once

#include <QSettings>
#include <QVariant>
#include <map>
#include <set>

#include "data/SettingsStore.h"

// The per-user settings store: organisation "Tarnowe", application "ケバリオ", sections as
// groups. A read-only store (headless runs) reads the user's values and never writes.
// Changes are kept until Sync, which reads the file again (another instance may have written
// it since), puts in the values this instance changed, writes the whole anew beside the old
// one, reads it back and only then renames it over the old one: a crash or a full disk while
// writing leaves the previous settings, and two instances never undo each other's changes.
// (Qt's own writer can replace the file with a cut-off one when the disk fills up half-way.)
class QtSettingsStore : public SettingsStore {
  public:
    explicit QtSettingsStore(bool readOnly = false);
    ~QtSettingsStore() override;  // syncs what is left
    int GetInt(std::string_view section, std::string_view name, int defaultValue) override;
    std::string GetText(std::string_view section, std::string_view name,
                        std::string_view defaultValue) override;
    void SetInt(std::string_view section, std::string_view name, int value) override;
    void SetText(std::string_view section, std::string_view name, std::string_view value) override;
    void SetIntAlways(std::string_view section, std::string_view name, int value) override;
    // Writes what changed; false when the file could not be written (the changes are kept for
    // another try).
    bool Sync() override;
    QString FileName() const { return settings_.fileName(); }

  private:
    QVariant Value(const QString& key) const;
    // Drops the changes that view holds already; on the disk's view, also those always
    // written.
    void DropUnchanged(const std::map<QString, QVariant>& view, bool onDisk);

    QSettings settings_;  // reads only
    std::map<QString, QVariant> changes_;
    std::set<QString> always_;          // written whether changed or not
    std::map<QString, QVariant> seen_;  // the file as this instance read or last wrote it
    bool readOnly_;
};

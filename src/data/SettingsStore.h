#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

// The per-user settings store, by section and value name. Texts are UTF-8.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    virtual int GetInt(std::string_view section, std::string_view name, int defaultValue) = 0;
    virtual std::string GetText(std::string_view section, std::string_view name,
                                std::string_view defaultValue) = 0;
    virtual void SetInt(std::string_view section, std::string_view name, int value) = 0;
    virtual void SetText(std::string_view section, std::string_view name,
                         std::string_view value) = 0;
    // As SetInt, for a value that each instance of the program writes when it ends, changed
    // or not: the window's placement, where the last one closed wins. Other values are written
    // only when this instance changed them, so that two instances never undo each other's.
    virtual void SetIntAlways(std::string_view section, std::string_view name, int value) {
        SetInt(section, name, value);
    }
    // Writes the changes now, merged with what another instance wrote, where the store has a
    // file; false when it could not (the changes stay for the next try).
    virtual bool Sync() { return true; }
};

// A store held in memory: for tests, and for runs that must not write the user's settings.
class MemorySettingsStore : public SettingsStore {
  public:
    int GetInt(std::string_view section, std::string_view name, int defaultValue) override;
    std::string GetText(std::string_view section, std::string_view name,
                        std::string_view defaultValue) override;
    void SetInt(std::string_view section, std::string_view name, int value) override;
    void SetText(std::string_view section, std::string_view name, std::string_view value) override;
    bool Has(std::string_view section, std::string_view name) const;

  private:
    using Key = std::pair<std::string, std::string>;
    std::map<Key, std::string> texts_;
    std::map<Key, int> ints_;
};

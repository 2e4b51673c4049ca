/*
 * Keeps integers and texts in two separate maps, both keyed by section and name. A value set as
 * one kind is therefore not found by the other kind's getter, which returns its default.
 */
#include "data/SettingsStore.h"

int MemorySettingsStore::GetInt(std::string_view section, std::string_view name, int defaultValue) {
    // Looked up with find, since operator[] would insert an entry that Has then reports as set.
    auto it = ints_.find({std::string(section), std::string(name)});
    return it == ints_.end() ? defaultValue : it->second;
}

std::string MemorySettingsStore::GetText(std::string_view section, std::string_view name,
                                         std::string_view defaultValue) {
    auto it = texts_.find({std::string(section), std::string(name)});
    return it == texts_.end() ? std::string(defaultValue) : it->second;
}

void MemorySettingsStore::SetInt(std::string_view section, std::string_view name, int value) {
    ints_[{std::string(section), std::string(name)}] = value;
}

void MemorySettingsStore::SetText(std::string_view section, std::string_view name,
                                  std::string_view value) {
    texts_[{std::string(section), std::string(name)}] = std::string(value);
}

bool MemorySettingsStore::Has(std::string_view section, std::string_view name) const {
    // One name may sit in both maps; either is enough.
    Key key{std::string(section), std::string(name)};
    return ints_.count(key) > 0 || texts_.count(key) > 0;
}

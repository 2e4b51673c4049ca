#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "items/ItemTable.h"

class SettingsStore;

// "枠番", the bracket column's title (used where brackets are listed as a column of their own).
const std::string& BracketHeading();

// --- The column set: the ordered items of the shown columns ---
// Positions 0 and 1 normally hold items 0 and 1; the user's choice stands behind them.

// The stored form when the settings store has none.
extern const char* const kDefaultColumnString;  // "0,1,2,3,4,5,6,11,14,17,6,7,19,21,18,10,23"

// The most columns a column set holds, the two fixed ones included.
constexpr std::size_t kMaxColumnCount = 17;

// The stored form to items. An empty string gives items 0 to 16. Otherwise the tokens between
// commas (empty ones dropped) are read as decimal numbers (a token without one reads 0), and
// numbers that are not items are skipped, so every returned number is 0..55; "f:NAME" and
// "r:COLUMN" give the figure and rank columns (Columns.h). Items beyond the first
// kMaxColumnCount are dropped.
std::vector<int> ParseColumnString(std::string_view stored);
// "0,1" followed by ",n" for each chosen item (the items behind the two fixed columns; a
// figure or rank column by its token).
std::string BuildColumnString(const std::vector<int>& chosenItems);
// Section "Top", value "Key", with the default above.
std::vector<int> LoadColumnSet(SettingsStore& settings);
void SaveColumnSet(SettingsStore& settings, const std::vector<int>& chosenItems);
// The display list: the headings of the items in order.
std::vector<std::string> ColumnHeadings(const std::vector<int>& items);

// --- Named column sets: the user's sets kept under names beside the current one ("Key") ---
struct NamedColumnSet {
    std::string name;    // UTF-8, trimmed, not empty
    std::string stored;  // the stored form, as "Key" holds it
    friend bool operator==(const NamedColumnSet&, const NamedColumnSet&) = default;
};
// Section "ColumnSets": "Count", then "Name1", "Key1", ... in the user's order.
std::vector<NamedColumnSet> LoadColumnSets(SettingsStore& settings);
void SaveColumnSets(SettingsStore& settings, const std::vector<NamedColumnSet>& sets);
// Adds the set, or replaces the one of the same name where it stands.
void PutColumnSet(std::vector<NamedColumnSet>& sets, NamedColumnSet set);
// The set of that name, or null.
const NamedColumnSet* FindColumnSet(const std::vector<NamedColumnSet>& sets, std::string_view name);

/*
 * Converts column sets between the comma-separated text kept in the settings store and the list of
 * column numbers used in the program, and keeps the user's named sets. ParseColumnString and
 * BuildColumnString are the two directions, and loading and saving the current set go through
 * them. Named sets keep their text unparsed, so a damaged one is only sorted out when it is
 * parsed.
 */
#include "items/ColumnCatalog.h"

#include <algorithm>

#include "data/FieldConvert.h"
#include "data/SettingsStore.h"
#include "data/Sjis.h"
#include "items/Columns.h"

// Seventeen items, exactly kMaxColumnCount, so another one added at the end would be cut off by
// the parser. Item 6 stands twice; the parser keeps duplicates.
const char* const kDefaultColumnString = "0,1,2,3,4,5,6,11,14,17,6,7,19,21,18,10,23";

const std::string& BracketHeading() {
    static const std::string heading = ToSjis(std::string_view("枠番"));
    return heading;
}

std::vector<int> ParseColumnString(std::string_view stored) {
    std::vector<int> items;
    // An empty text gives the plain run of items, which is not the default set: that one comes
    // from the fallback string in LoadColumnSet.
    if (stored.empty()) {
        for (int n = 0; n <= 16; ++n) items.push_back(n);
        return items;
    }
    std::size_t pos = 0;
    // A hand-edited store may hold any number of items; the set never shows more.
    while (pos <= stored.size() && items.size() < kMaxColumnCount) {
        std::size_t comma = stored.find(',', pos);
        if (comma == std::string_view::npos) comma = stored.size();
        // Two commas in a row, or one at either end, leave an empty token, which is dropped and
        // not read as item 0.
        if (comma > pos) {
            const std::string_view token = stored.substr(pos, comma - pos);
            if (token.starts_with("f:") || token.starts_with("r:")) {
                // Reading a figure token can give the name a new slot, so parsing a set also
                // registers its figures.
                if (const std::optional<int> column = ColumnFromToken(token))
                    items.push_back(*column);
            } else {
                // Only a hand-edited store holds anything else: skip the rest.
                const std::int32_t n = ParseInteger(token);
                if (FindItem(n)) items.push_back(n);
            }
        }
        // After the last token comma equals the size, so pos passes it and the loop ends.
        pos = comma + 1;
    }
    return items;
}

std::string BuildColumnString(const std::vector<int>& chosenItems) {
    // The two fixed columns are always written here, so chosenItems must not contain them or they
    // come back twice. Choosing 5 and 2005 gives "0,1,5,r:5".
    std::string s = "0,1";
    for (int n : chosenItems) {
        s += ',';
        s += ColumnToken(n);
    }
    return s;
}

std::vector<int> LoadColumnSet(SettingsStore& settings) {
    return ParseColumnString(settings.GetText("Top", "Key", kDefaultColumnString));
}

void SaveColumnSet(SettingsStore& settings, const std::vector<int>& chosenItems) {
    settings.SetText("Top", "Key", BuildColumnString(chosenItems));
}

std::vector<std::string> ColumnHeadings(const std::vector<int>& items) {
    std::vector<std::string> headings;
    headings.reserve(items.size());
    for (int n : items) headings.push_back(ItemHeading(n));
    return headings;
}

namespace {
constexpr const char* kSetsSection = "ColumnSets";
constexpr int kMaxColumnSets = 100;
}  // namespace

std::vector<NamedColumnSet> LoadColumnSets(SettingsStore& settings) {
    std::vector<NamedColumnSet> sets;
    // The limit keeps a damaged count from making the loop read an endless run of values.
    const int count = std::clamp(settings.GetInt(kSetsSection, "Count", 0), 0, kMaxColumnSets);
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        NamedColumnSet set{settings.GetText(kSetsSection, "Name" + n, ""),
                           settings.GetText(kSetsSection, "Key" + n, "")};
        // A hand-edited store may leave a hole or a name twice: the first of a name stands.
        if (!set.name.empty() && !set.stored.empty() && !FindColumnSet(sets, set.name))
            sets.push_back(std::move(set));
    }
    return sets;
}

void SaveColumnSets(SettingsStore& settings, const std::vector<NamedColumnSet>& sets) {
    const int count = std::min<int>(static_cast<int>(sets.size()), kMaxColumnSets);
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        settings.SetText(kSetsSection, "Name" + n, sets[i - 1].name);
        settings.SetText(kSetsSection, "Key" + n, sets[i - 1].stored);
    }
    // Entries of a longer earlier list are not removed above; the count is what keeps
    // LoadColumnSets from reading them.
    settings.SetInt(kSetsSection, "Count", count);
}

void PutColumnSet(std::vector<NamedColumnSet>& sets, NamedColumnSet set) {
    for (NamedColumnSet& s : sets) {
        if (s.name == set.name) {
            // Assigning in place keeps the set's position in the user's order.
            s = std::move(set);
            return;
        }
    }
    sets.push_back(std::move(set));
}

// The pointer leads into the vector, so it must not be used after PutColumnSet has appended a set.
const NamedColumnSet* FindColumnSet(const std::vector<NamedColumnSet>& sets,
                                    std::string_view name) {
    for (const NamedColumnSet& s : sets)
        if (s.name == name) return &s;
    return nullptr;
}

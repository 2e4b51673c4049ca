/*
 * Converts the list of shown columns between item numbers and the comma-separated text kept in the
 * settings, and supplies column headings. Loading parses the stored text; saving builds it again
 * behind a fixed prefix.
 */
#include "items/ColumnCatalog.h"

#include "data/FieldConvert.h"
#include "data/SettingsStore.h"
#include "data/Sjis.h"

// Item 6 is listed twice, and parsing keeps duplicates.
const char* const kDefaultColumnString = "0,1,2,3,4,5,6,11,14,17,6,7,19,21,18,10,23";

const std::string& BracketHeading() {
    static const std::string heading = ToSjis(std::string_view("枠番"));
    return heading;
}

// Empty text gives items 0 to 16, not the default string above.
std::vector<int> ParseColumnString(std::string_view stored) {
    std::vector<int> items;
    if (stored.empty()) {
        for (int n = 0; n <= 16; ++n) items.push_back(n);
        return items;
    }
    std::size_t pos = 0;
    // A hand-edited store may hold any number of items; the set never shows more.
    while (pos <= stored.size() && items.size() < kMaxColumnCount) {
        std::size_t comma = stored.find(',', pos);
        if (comma == std::string_view::npos) comma = stored.size();
        // Skips empty parts: "0,,3" gives 0 and 3.
        if (comma > pos) {
            // Only a hand-edited store holds anything but item numbers: skip the rest.
            const std::int32_t n = ParseInteger(stored.substr(pos, comma - pos));
            if (FindItem(n)) items.push_back(n);
        }
        pos = comma + 1;
    }
    return items;
}

// Items 0 and 1 are always written first, so the caller passes only the others: {5, 9} becomes
// "0,1,5,9".
std::string BuildColumnString(const std::vector<int>& chosenItems) {
    std::string s = "0,1";
    for (int n : chosenItems) {
        s += ',';
        s += std::to_string(n);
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

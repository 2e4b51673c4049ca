/*
 * Converts the item table's UTF-8 texts to Shift-JIS on first use and serves them by item number,
 * or finds the number from a text. The lookups share one constant object that lives until the
 * program ends, so the references they return stay valid. CellAlignment reads the table directly.
 */
#include "items/ItemTable.h"

#include <array>
#include <unordered_map>

#include "data/Sjis.h"

namespace {

struct ItemTexts {
    std::array<std::string, kItemCount> headings;
    std::array<std::string, kItemCount> longNames;
    std::array<std::string, kItemCount> helps;
    std::unordered_map<std::string, int> itemByHeading;
    std::unordered_map<std::string, int> itemByLongName;

    ItemTexts() {
        for (int n = 0; n < kItemCount; ++n) {
            headings[n] = ToSjis(std::string_view(kItemTable[n].heading));
            longNames[n] = ToSjis(std::string_view(kItemTable[n].longName));
            helps[n] = ToSjis(std::string_view(kItemTable[n].help));
            // emplace keeps the entry already present, so for a repeated text the lowest item
            // number would win.
            itemByHeading.emplace(headings[n], n);
            itemByLongName.emplace(longNames[n], n);
        }
    }
};

const ItemTexts& TheTexts() {
    static const ItemTexts texts;
    return texts;
}

// Returned by reference for numbers outside the table; a temporary in its place would dangle.
const std::string kEmpty;

bool IsItem(int n) {
    return n >= 0 && n < kItemCount;
}

int Find(const std::unordered_map<std::string, int>& map, std::string_view key) {
    auto it = map.find(std::string(key));
    return it == map.end() ? -1 : it->second;
}

}  // namespace

const std::string& ItemHeading(int item) {
    return IsItem(item) ? TheTexts().headings[item] : kEmpty;
}

const std::string& ItemLongName(int item) {
    return IsItem(item) ? TheTexts().longNames[item] : kEmpty;
}

const std::string& ItemHelpText(int item) {
    return IsItem(item) ? TheTexts().helps[item] : kEmpty;
}

int ItemFromHeading(std::string_view sjisHeading) {
    return Find(TheTexts().itemByHeading, sjisHeading);
}

int ItemFromLongName(std::string_view sjisLongName) {
    return Find(TheTexts().itemByLongName, sjisLongName);
}

// Item 1 is Right in the table, so it gives Left at position 1 but Right at position 3; item 11
// stays Centre at both. An unknown item counts as Right.
ItemAlign CellAlignment(std::size_t position, int item) {
    const ItemEntry* entry = FindItem(item);
    const ItemAlign align = entry ? entry->align : ItemAlign::Right;
    if (align == ItemAlign::Centre) return align;
    return position == 1 ? ItemAlign::Left : align;
}

/*
 * Holds a three-level sort choice as texts and ticks, and turns it into a SortDescription only
 * when asked. The constructor fixes the entries, ChooseEntry records a pick, and Request
 * translates the present texts back into item numbers through ItemByName, so texts set directly
 * from outside count just as much as chosen ones.
 */
#include "race/CompositeSortChoice.h"

#include <algorithm>

#include "data/Sjis.h"
#include "items/ItemTable.h"

namespace {

const std::string& NoneText() {
    static const std::string none = ToSjis(u8"なし");
    return none;
}

}  // namespace

CompositeSortChoice::CompositeSortChoice(const std::vector<int>& columnItems) {
    entries_.push_back(NoneText());
    // Both lists skip a column without a long name, so offered_[i] stays the item behind
    // entries_[i + 1].
    for (std::size_t pos = 2; pos < columnItems.size(); ++pos) {
        const std::string& name = ItemLongName(columnItems[pos]);
        if (name.empty()) continue;
        entries_.push_back(name);
        offered_.push_back(columnItems[pos]);
    }
    levelText.fill(NoneText());
}

std::optional<std::int16_t> CompositeSortChoice::ItemByName(std::string_view text) const {
    if (text == NoneText()) return kSortLevelNone;
    // By the offered columns' own names: a figure or a rank column has no item number to look
    // up by name.
    const auto found = std::find_if(offered_.begin(), offered_.end(),
                                    [&](int column) { return ItemLongName(column) == text; });
    if (found == offered_.end()) return std::nullopt;
    return static_cast<std::int16_t>(*found);
}

void CompositeSortChoice::ChooseEntry(int level, std::string_view text) {
    static const std::string kCode = ToSjis(u8"ｺｰﾄﾞ");
    // at() throws for a level outside 0 to 2 before the unchecked indexing below is reached.
    levelText.at(level) = std::string(text);
    if (text.ends_with(kCode)) ascending[level] = true;
    if (level + 1 < 3) enabled_[level + 1] = true;
}

SortDescription CompositeSortChoice::Request() const {
    SortDescription sort;
    const std::int16_t first = ItemByName(levelText[0]).value_or(kSortLevelNone);
    if (first == kSortLevelNone) return sort;
    sort.levels[0] = {first, !ascending[0]};
    const std::optional<std::int16_t> third = ItemByName(levelText[2]);
    // Returning here leaves the lower levels at kNoSortItem, a single sort. An unknown second text
    // instead becomes kSortLevelNone and the third level still runs.
    if (!third) return sort;
    sort.levels[1] = {ItemByName(levelText[1]).value_or(kSortLevelNone), !ascending[1]};
    sort.levels[2] = {*third, !ascending[2]};
    return sort;
}

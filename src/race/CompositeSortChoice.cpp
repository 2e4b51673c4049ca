#include "race/CompositeSortChoice.h"

#include "data/NuvraDoc.h"
#include "data/Sjis.h"
#include "table/ColumnCatalog.h"

CompositeSortChoice::CompositeSortChoice(const std::vector<int>& columnItems) {
    const std::string none = ToSjis(u8"なし");
    entries_.push_back(none);
    itemByName_.emplace(none, kNoneLevelItem);
    for (std::size_t pos = 2; pos < columnItems.size(); ++pos) {
        const std::string& name = ItemLongName(columnItems[pos]);
        if (name.empty()) continue;
        entries_.push_back(name);
        itemByName_.emplace(name, static_cast<std::int16_t>(columnItems[pos]));
    }
    levelText.fill(none);
}

std::optional<std::int16_t> CompositeSortChoice::ItemByName(std::string_view text) const {
    const auto found = itemByName_.find(text);
    if (found == itemByName_.end()) return std::nullopt;
    return found->second;
}

void CompositeSortChoice::ChooseEntry(int level, std::string_view text) {
    static const std::string kCode = ToSjis(u8"ｺｰﾄﾞ");
    levelText.at(level) = std::string(text);
    if (text.ends_with(kCode)) ascending[level] = true;
    if (level + 1 < 3) enabled_[level + 1] = true;
}

CompositeSortRequest CompositeSortChoice::Request() const {
    CompositeSortRequest request;
    for (int level = 0; level < 3; ++level) request.descending[level] = !ascending[level];
    // A text that no entry has counts as "なし" at levels 1 and 2; at level 3 it stops the
    // composite pass.
    request.items[0] = ItemByName(levelText[0]).value_or(kNoneLevelItem);
    if (request.items[0] == kNoneLevelItem) return request;
    request.levelsSorted = 1;
    request.sortItems[0] = request.items[0];
    request.items[1] = ItemByName(levelText[1]).value_or(kNoneLevelItem);
    const std::optional<std::int16_t> third = ItemByName(levelText[2]);
    if (!third) return request;
    request.items[2] = *third;
    request.levelsSorted = 3;
    request.sortItems[1] = request.items[1];
    request.sortItems[2] = request.items[2];
    return request;
}

void ApplyCompositeSort(CNuvraDoc& doc, const CompositeSortRequest& request) {
    if (request.levelsSorted >= 1) doc.SortByItem(request.descending[0], request.items[0], false);
    if (request.levelsSorted == 3)
        doc.SortComposite(request.items[0], request.items[1], request.descending[1],
                          request.items[2], request.descending[2], 0,
                          static_cast<int>(doc.entries.size()) - 1);
    doc.sortItems = request.sortItems;
    doc.UpdateAllViews();
}

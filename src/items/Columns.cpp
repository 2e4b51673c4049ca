/*
 * Gives items, figures and ranks one common numbering and translates it to and from tokens. A
 * figure name gets the next free slot the first time FigureColumn sees it, and the slot tables
 * live as long as the program. Slots are not freed or reordered, so a column number keeps its
 * meaning during a run; the token is the form to store, because slots may differ in the next run.
 */
#include "items/Columns.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "items/ItemTable.h"

namespace {

// Both members describe the same slots and must grow together: names[s] is the name that
// slotByName maps to s.
struct FigureSlots {
    std::deque<std::string> names;  // by slot; a deque keeps the references handed out
    std::unordered_map<std::string, int> slotByName;
};

FigureSlots& Slots() {
    static FigureSlots slots;
    return slots;
}

// FigureName returns a reference, so its empty answer needs an object that outlives the call.
const std::string kNoName;

std::optional<int> ItemNumber(std::string_view token) {
    if (token.empty()) return std::nullopt;
    int n = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return std::nullopt;
        // Capping at kItemCount, one past the last item, prevents overflow on long digit runs:
        // "999" goes 9, 56, 56 and is then refused as no item.
        n = std::min(n * 10 + (c - '0'), kItemCount);
    }
    if (!FindItem(n)) return std::nullopt;
    return n;
}

}  // namespace

bool IsRankable(int column) {
    if (IsFigureColumn(column)) return true;
    const ItemEntry* entry = FindItem(column);
    if (!entry || !entry->number || column == 0) return false;
    // The number of a code item only names a category, so ranking by it would mean nothing.
    return entry->form != CellForm::Code && entry->form != CellForm::CodeIfNotNegative;
}

int RankColumnOf(int column) {
    return IsRankable(column) ? kRankColumnBase + column : -1;
}

bool IsKnownColumn(int column) {
    if (FindItem(column) || IsFigureColumn(column)) return true;
    return IsRankColumn(column) && IsRankable(RankedColumn(column));
}

int FigureColumn(std::string_view utf8Name) {
    // A comma would split the name in two when a stored column set is parsed.
    if (utf8Name.empty() || utf8Name.find(',') != std::string_view::npos) return -1;
    FigureSlots& slots = Slots();
    const std::string name(utf8Name);
    auto found = slots.slotByName.find(name);
    if (found != slots.slotByName.end()) return kFigureColumnBase + found->second;
    if (slots.names.size() >= static_cast<std::size_t>(kMaxFigureSlots)) return -1;
    const int slot = static_cast<int>(slots.names.size());
    slots.names.push_back(name);
    slots.slotByName.emplace(name, slot);
    return kFigureColumnBase + slot;
}

const std::string& FigureName(int column) {
    if (!IsFigureColumn(column)) return kNoName;
    const FigureSlots& slots = Slots();
    // A number in the figure range may belong to a slot not given out yet, hence the size check
    // below.
    const auto slot = static_cast<std::size_t>(column - kFigureColumnBase);
    return slot < slots.names.size() ? slots.names[slot] : kNoName;
}

std::vector<std::string> FigureNamesBySlot() {
    const FigureSlots& slots = Slots();
    return {slots.names.begin(), slots.names.end()};
}

bool AdoptFigureNames(const std::vector<std::string>& names) {
    const FigureSlots& slots = Slots();
    // Slots already given out must agree with the incoming list, because columns in use refer to
    // them by number.
    for (std::size_t slot = 0; slot < slots.names.size(); ++slot)
        if (slot >= names.size() || slots.names[slot] != names[slot]) return false;
    // Each new name must land on its own position. A repeated name returns its earlier slot and an
    // empty one -1, and both end the adoption with false.
    for (std::size_t slot = slots.names.size(); slot < names.size(); ++slot)
        if (FigureColumn(names[slot]) != kFigureColumnBase + static_cast<int>(slot)) return false;
    return true;
}

std::string ColumnToken(int column) {
    // The recursion goes one level deep, as the ranked column lies below 2000: 3003 becomes "r:",
    // then 1003 becomes "f:" and the name in slot 3.
    if (IsRankColumn(column)) return "r:" + ColumnToken(RankedColumn(column));
    if (IsFigureColumn(column)) return "f:" + FigureName(column);
    return std::to_string(column);
}

std::optional<int> ColumnFromToken(std::string_view token) {
    if (token.starts_with("r:")) {
        const std::optional<int> ranked = ColumnFromToken(token.substr(2));
        // This also refuses a rank of a rank: "r:r:5" reads 2005 inside, which is not rankable.
        if (!ranked || !IsRankable(*ranked)) return std::nullopt;
        return RankColumnOf(*ranked);
    }
    if (token.starts_with("f:")) {
        const int column = FigureColumn(token.substr(2));
        if (column < 0) return std::nullopt;
        return column;
    }
    return ItemNumber(token);
}

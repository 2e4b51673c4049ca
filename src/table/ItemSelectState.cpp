/*
 * Keeps the state behind a dialog in which the user builds a list of up to 15 items from a list of
 * offered ones. A pick in the offered list notes the item, and its rank column if there is one, as
 * pending; a later call appends the pending one to the shown list. The other handlers select, move
 * or remove shown items, and each updates the button flags along with the lists. Confirm puts the
 * first two columns, set aside by the constructor, back in front of the shown items.
 */
#include "table/ItemSelectState.h"

#include <algorithm>
#include <utility>

#include "data/Sjis.h"
#include "items/ColumnCatalog.h"
#include "items/Columns.h"

namespace {

constexpr int kFirstOffered = 2;  // items 0 and 1 are the fixed columns

// Also turns away -1, the value for no selection, so handlers can pass a selection on unchecked.
bool IsValidPosition(const std::vector<int>& list, int position) {
    return position >= 0 && position < static_cast<int>(list.size());
}

}  // namespace

ItemSelectState::ItemSelectState(const std::vector<int>& columnItems,
                                 const std::vector<int>& figureColumns) {
    for (int item = kFirstOffered; item < kItemCount; ++item) available_.push_back(item);
    if (!figureColumns.empty()) {
        available_.push_back(kFigureGroup);
        available_.insert(available_.end(), figureColumns.begin(), figureColumns.end());
    }
    // A column set of fewer than two items must not be read past its end; the shown list is then
    // empty.
    const std::size_t fixed = std::min<std::size_t>(columnItems.size(), 2);
    firstColumns_.assign(columnItems.begin(), columnItems.begin() + fixed);
    shown_.assign(columnItems.begin() + fixed, columnItems.end());
    helpText_ = ToSjis(u8"★ワンポイント★\n表示できる項目数は最大１５項目です。");
}

// An item without a help text leaves the previous one standing.
void ItemSelectState::ShowHelpOf(int item) {
    const std::string& help = ItemHelpText(item);
    if (!help.empty()) helpText_ = help;
}

bool ItemSelectState::HighlightIfShown(int item) {
    const auto found = std::find(shown_.begin(), shown_.end(), item);
    if (found == shown_.end()) return false;
    // Only the highlight moves: the shown list's own selection rules do not run.
    shownSelection_ = static_cast<int>(found - shown_.begin());
    return true;
}

// Returns true only when the item became pending: false for a bad position, the group's heading,
// an item already shown or a full list. A bad position changes nothing at all.
bool ItemSelectState::Pick(int position) {
    if (!IsValidPosition(available_, position)) return false;
    const int item = available_[position];
    if (item == kFigureGroup) {
        availableSelection_ = -1;
        helpText_ = ToSjis(
            u8"自分で読みこんだ指数です。\nファイルメニューの「自分の指数の読みこみ..."
            u8"」で加えます。");
        enabled_.rank = false;
        return false;
    }
    availableSelection_ = position;
    ShowHelpOf(item);
    // Its rank can be added whether or not the entry itself is shown.
    const int rank = RankColumnOf(item);
    const bool room = static_cast<int>(shown_.size()) < kMaxShown;
    // -1 when the list is full, the item has no rank column or that rank is shown already; the
    // rank button follows from this alone. So an item already shown can still offer its rank.
    pendingRank_ =
        room && rank >= 0 && std::find(shown_.begin(), shown_.end(), rank) == shown_.end() ? rank
                                                                                           : -1;
    enabled_.rank = pendingRank_ >= 0;
    if (HighlightIfShown(item) || !room) return false;
    pending_ = item;
    return true;
}

void ItemSelectState::PickAvailable(int position) {
    if (Pick(position)) enabled_.add = true;
}

void ItemSelectState::PickAndAddAvailable(int position) {
    if (!Pick(position)) return;
    enabled_.removeAll = true;
    AddPending();
}

void ItemSelectState::AddPending() {
    // The button can still be enabled from a pick made before the list filled up ("標準に戻す"
    // fills it to 15): never let a sixteenth item in.
    if (pending_ < 0 || static_cast<int>(shown_.size()) >= kMaxShown) {
        enabled_.add = false;
        return;
    }
    shown_.push_back(pending_);
    enabled_.add = false;
    enabled_.ok = true;
    // With 14 items shown this one is the fifteenth, which leaves no place for a rank either.
    if (static_cast<int>(shown_.size()) >= kMaxShown) enabled_.rank = false;
}

// Tests again what Pick tested, as the list may have filled up or gained this rank since the pick.
void ItemSelectState::AddRankOfPick() {
    if (pendingRank_ < 0 || static_cast<int>(shown_.size()) >= kMaxShown ||
        std::find(shown_.begin(), shown_.end(), pendingRank_) != shown_.end()) {
        enabled_.rank = false;
        return;
    }
    shown_.push_back(pendingRank_);
    pendingRank_ = -1;
    enabled_.rank = false;
    enabled_.ok = true;
    enabled_.removeAll = true;
}

void ItemSelectState::SelectShown(int position) {
    if (!IsValidPosition(shown_, position)) return;
    shownSelection_ = position;
    enabled_.remove = true;
    enabled_.removeAll = true;
    const int last = static_cast<int>(shown_.size()) - 1;
    if (position == 0) {
        enabled_.up = false;
        enabled_.down = true;
    } else if (position == last) {
        enabled_.up = true;
        enabled_.down = false;
    } else {
        enabled_.up = true;
        enabled_.down = true;
    }
    helpText_ = ItemHelpText(shown_[position]);
}

void ItemSelectState::RemoveSelected() {
    if (!IsValidPosition(shown_, shownSelection_)) return;
    shown_.erase(shown_.begin() + shownSelection_);
    // With no selection left, a second call does nothing until an item is selected again.
    shownSelection_ = -1;
    enabled_.ok = true;
}

void ItemSelectState::RemoveAll() {
    shown_.clear();
    shownSelection_ = -1;
    // Confirm returns nothing for an empty list, so OK goes off with the last item.
    enabled_.ok = false;
    enabled_.remove = false;
    enabled_.removeAll = false;
}

void ItemSelectState::RestoreStandard() {
    // Needs at least kMaxShown entries in available_, and counts on the constructor putting the
    // catalogue's items before the figures.
    shown_.assign(available_.begin(), available_.begin() + kMaxShown);
    shownSelection_ = -1;
    enabled_.ok = true;
    enabled_.removeAll = true;
    // The list is full now; an earlier pick must not add to it.
    enabled_.add = false;
    enabled_.rank = false;
}

void ItemSelectState::MoveUp() {
    const int s = shownSelection_;
    if (!IsValidPosition(shown_, s)) return;
    if (s == 0) {
        enabled_.up = false;
    } else {
        std::swap(shown_[s - 1], shown_[s]);
        // The selection follows the moved item: from position 3 it goes to 2, so repeated calls
        // carry the same item on up.
        shownSelection_ = s - 1;
        enabled_.ok = true;
    }
    enabled_.down = true;
}

void ItemSelectState::MoveDown() {
    const int s = shownSelection_;
    if (!IsValidPosition(shown_, s)) return;
    // At the end nothing moves and only the button goes off.
    if (s == static_cast<int>(shown_.size()) - 1) {
        enabled_.down = false;
    } else {
        std::swap(shown_[s], shown_[s + 1]);
        shownSelection_ = s + 1;
        enabled_.ok = true;
    }
    enabled_.up = true;
}

// Changes no state. chosenItems leaves out the two first columns, which belong to the view and not
// to the choice.
std::optional<ItemSelectState::Result> ItemSelectState::Confirm() const {
    if (shown_.empty()) return std::nullopt;
    Result result;
    result.columnItems = firstColumns_;
    result.columnItems.insert(result.columnItems.end(), shown_.begin(), shown_.end());
    result.chosenItems = shown_;
    return result;
}

#include <utility>

#include "document/NuvraDoc.h"
#include "items/ItemTable.h"

namespace {

constexpr std::int32_t kNoKey = 2147483647;
constexpr std::size_t kSortHistoryLimit = 1000;

// The sort key of one column over the rows, the item's field (or the figure or rank column's
// values) looked up once: the sort reads keys in its inner loops. Texts, non-columns and
// positions without a row give no key. An item's key is its number, exactly, as a double.
class RowKeys {
  public:
    RowKeys(const std::vector<RunnerEntry>& rows, int item, const std::vector<double>* values)
        : rows_(rows), values_(values) {
        const ItemEntry* entry = FindItem(item);
        number_ = entry ? entry->number : nullptr;
    }
    double operator()(int row) const {
        if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return kNoKey;
        if (number_) return number_(rows_[row]);
        if (!values_) return kNoKey;
        const std::size_t place = rows_[row].rowInRace;
        return place < values_->size() ? (*values_)[place] : kNoKey;
    }

  private:
    const std::vector<RunnerEntry>& rows_;
    ItemNumberField number_;
    const std::vector<double>* values_;
};

}  // namespace

std::int32_t CNuvraDoc::ItemSortKey(int row, int item) const {
    return FindItem(item) ? static_cast<std::int32_t>(RowKeys(entries_, item, nullptr)(row))
                          : kNoKey;
}

bool CNuvraDoc::QuickSortRows(int item, bool descending, int low, int high) {
    if (low >= high) return false;
    const int count = static_cast<int>(entries_.size());
    if (low < 0) low = 0;
    if (high > count - 1) high = count - 1;
    // The order of equal keys is part of the result, so the partition is always this one. The
    // two parts are disjoint, so sorting the smaller one first and looping on the larger gives
    // the same rows as recursing on both in order, with a stack depth of log n.
    const RowKeys key(entries_, item, ColumnValues(item));
    while (low < high) {
        const double p = key(low + (high - low) / 2);
        int i = low - 1, j = high + 1;
        for (;;) {
            ++i;
            if (descending)
                while (key(i) > p) ++i;
            else
                while (key(i) < p) ++i;
            --j;
            if (descending)
                while (key(j) < p) --j;
            else
                while (key(j) > p) --j;
            if (i >= j) break;
            std::swap(entries_[i], entries_[j]);
        }
        if (i - 1 - low < high - (j + 1)) {
            QuickSortRows(item, descending, low, i - 1);
            low = j + 1;
        } else {
            QuickSortRows(item, descending, j + 1, high);
            high = i - 1;
        }
    }
    return true;
}

bool CNuvraDoc::SortByItem(bool descending, int item, bool redraw) {
    if (!day_.fileEnabled[kKya]) return false;
    const bool sorted = QuickSortRows(item, descending, 0, static_cast<int>(entries_.size()) - 1);
    if (sorted && redraw) UpdateAllViews();
    return sorted;
}

bool CNuvraDoc::SortComposite(int item1, int item2, bool descending2, int item3, bool descending3,
                              int first, int last) {
    if (first < 0) first = 0;
    if (last > static_cast<int>(entries_.size()) - 1) last = static_cast<int>(entries_.size()) - 1;
    const RowKeys keys1(entries_, item1, ColumnValues(item1));
    const RowKeys keys2(entries_, item2, ColumnValues(item2));
    bool result = true;
    int start = first;
    while (start <= last) {
        const double key1 = keys1(start);
        int end = start;
        while (end + 1 <= last && keys1(end + 1) == key1) ++end;
        if (end > start) {
            result = QuickSortRows(item2, descending2, start, end);
            int sub = start;
            while (sub <= end) {
                const double key2 = keys2(sub);
                int subEnd = sub;
                while (subEnd + 1 <= end && keys2(subEnd + 1) == key2) ++subEnd;
                if (subEnd > sub) result = QuickSortRows(item3, descending3, sub, subEnd);
                sub = subEnd + 1;
            }
        }
        start = end + 1;
    }
    return result;
}

bool CNuvraDoc::ApplySort(const SortDescription& sort) {
    bool redraw = false;
    const bool sorted = SortRows(sort, redraw);
    if (sortHistory_.size() >= kSortHistoryLimit) sortHistory_.erase(sortHistory_.begin());
    sortHistory_.push_back(sort);
    if (redraw) UpdateAllViews();
    return sorted;
}

bool CNuvraDoc::SortRows(const SortDescription& sort, bool& redraw) {
    const SortLevel& first = sort.levels[0];
    if (first.item == kNoSortItem) {
        sortItems_.fill(kNoSortItem);
        redraw = true;
        return false;
    }
    if (sort.IsSingle()) {
        const bool sorted = SortByItem(first.descending, first.item, false);
        sortItems_ = {first.item, kNoSortItem, kNoSortItem};
        redraw = sorted;
        return sorted;
    }
    const SortLevel& second = sort.levels[1];
    const SortLevel& third = sort.levels[2];
    SortByItem(first.descending, first.item, false);
    SortComposite(first.item, second.item, second.descending, third.item, third.descending, 0,
                  static_cast<int>(entries_.size()) - 1);
    sortItems_ = {first.item, second.item, third.item};
    redraw = true;
    return true;
}

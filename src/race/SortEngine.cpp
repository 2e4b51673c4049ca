/*
 * Sorts the runner entries in place by numeric keys. ItemSortKey turns a row and an item number
 * into a key, QuickSortRows orders a range by it, and both public sorts go through that one
 * routine. SortByItem orders all rows by one item; SortComposite only refines ties, so rows with
 * equal first keys must already stand together when it is called. The sort is not stable: rows
 * with equal keys can change places.
 */
#include <utility>

#include "data/NuvraDoc.h"

namespace {

// The largest 32-bit value: a row with this key goes last in an ascending sort and first in a
// descending one.
constexpr std::int32_t kNoKey = 2147483647;

}  // namespace

// A row out of range or an item without a number gives kNoKey instead of failing. For such an item
// all rows compare equal, but a sort by it still runs and can move rows.
std::int32_t CNuvraDoc::ItemSortKey(int row, int item) const {
    if (row < 0 || static_cast<std::size_t>(row) >= entries.size()) return kNoKey;
    const RunnerEntry& e = entries[row];
    switch (item) {
        case 0:
            return e.horseNumber;
        case 2:
            return e.baseWinOdds;
        case 3:
            return e.basePlaceOdds;
        case 4:
            return e.totalIndex;
        case 5:
            return e.idm;
        case 6:
            return e.jockeyIndex;
        case 7:
            return e.infoIndex;
        case 8:
            return e.popularityIndex;
        case 9:
            return e.trainingIndex;
        case 10:
            return e.stableIndex;
        case 11:
            return e.improvement;
        case 12:
            return e.runningStyle;
        case 13:
            return e.distanceAptitude;
        case 14:
            return e.rotation;
        case 15:
            return e.baseWinRank;
        case 16:
            return e.basePlaceRank;
        case 17:
            return e.trainingArrow;
        case 18:
            return e.stableRating;
        case 19:
            return e.jockeyTop2Rate;
        case 20:
            return e.surgeIndex;
        case 21:
            return e.hoofCode;
        case 22:
            return e.heavyTrackCode;
        case 23:
            return e.classCode;
        case 24:
        case 25:
        case 26:
        case 27:
        case 28:
            // Items 24 to 28 are the five marks in order: item 26 reads specialMarks[2]. Items 29
            // to 33 read overallMarks the same way.
            return e.specialMarks[item - 24];
        case 29:
        case 30:
        case 31:
        case 32:
        case 33:
            return e.overallMarks[item - 29];
        case 34:
            return e.blinker;
        case 36:
            return e.weightCarried;
        case 37:
            return e.apprenticeCode;
        case 40:
            return e.winOddsJo;
        case 41:
            return e.placeOddsJo;
        case 42:
            return e.cidTraining;
        case 43:
            return e.cidStable;
        case 44:
            return e.cidRaw;
        case 45:
            return e.cid;
        case 46:
            return e.lsIndex;
        case 47:
            return e.lsRating;
        case 48:
            return e.em;
        case 49:
            return e.idmTy;
        case 50:
            return e.jockeyIndexTy;
        case 51:
            return e.infoIndexTy;
        case 52:
            return e.oddsIndexTy;
        case 53:
            return e.paddockIndexTy;
        case 54:
            return e.totalIndexTy;
        case 55:
            return e.equipmentChangeTy;
        default:
            return kNoKey;  // texts (1, 35, 38, 39) and non-items
    }
}

bool CNuvraDoc::QuickSortRows(int item, bool descending, int low, int high) {
    // False means that the range as given held fewer than two rows, as with an empty list, where
    // high is -1. True does not mean that a row moved.
    if (low >= high) return false;
    const int count = static_cast<int>(entries.size());
    if (low < 0) low = 0;
    if (high > count - 1) high = count - 1;
    // The order of equal keys is part of the result, so the partition is always this one. The
    // two parts are disjoint, so sorting the smaller one first and looping on the larger gives
    // the same rows as recursing on both in order, with a stack depth of log n.
    while (low < high) {
        // The key's value is kept, not the row's position, because the swaps below can move the
        // pivot row.
        const std::int32_t p = ItemSortKey(low + (high - low) / 2, item);
        int i = low - 1, j = high + 1;
        for (;;) {
            // Both scans start one step outside the range and stop at keys equal to the pivot,
            // which also keeps them inside it. Equal rows are therefore swapped: two rows with the
            // same key come out exchanged.
            ++i;
            if (descending)
                while (ItemSortKey(i, item) > p) ++i;
            else
                while (ItemSortKey(i, item) < p) ++i;
            --j;
            if (descending)
                while (ItemSortKey(j, item) < p) --j;
            else
                while (ItemSortKey(j, item) > p) --j;
            if (i >= j) break;
            std::swap(entries[i], entries[j]);
        }
        // The scans end on the same row, which is then in its final place and left out, or just
        // past each other. Ascending keys 3, 1, 2 have pivot 1 and become 1, 3, 2 with i = 1 and j
        // = 0. The left part is row 0 and the right part rows 1 to 2, so the loop goes on with the
        // right.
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
    if (!fileEnabled[kKya]) return false;
    const bool sorted = QuickSortRows(item, descending, 0, static_cast<int>(entries.size()) - 1);
    // The views are told only when there were at least two rows to sort.
    if (sorted && redraw) UpdateAllViews();
    return sorted;
}

// Both ends are inclusive and clamped to the list. The first item's direction is not needed, since
// its order is only read here.
bool CNuvraDoc::SortComposite(int item1, int item2, bool descending2, int item3, bool descending3,
                              int first, int last) {
    if (first < 0) first = 0;
    if (last > static_cast<int>(entries.size()) - 1) last = static_cast<int>(entries.size()) - 1;
    bool result = true;
    int start = first;
    while (start <= last) {
        // Finds the run of rows sharing the first key. Keys 5, 5, 7 give the run 0 to 1, which is
        // sorted by the second item, then row 2 alone, which is skipped.
        const std::int32_t key1 = ItemSortKey(start, item1);
        int end = start;
        while (end + 1 <= last && ItemSortKey(end + 1, item1) == key1) ++end;
        if (end > start) {
            result = QuickSortRows(item2, descending2, start, end);
            int sub = start;
            // The run has just been sorted by the second item, so its ties are adjacent and can be
            // found by the same walk. It must not pass end, or rows with another first key would
            // be mixed in.
            while (sub <= end) {
                const std::int32_t key2 = ItemSortKey(sub, item2);
                int subEnd = sub;
                while (subEnd + 1 <= end && ItemSortKey(subEnd + 1, item2) == key2) ++subEnd;
                if (subEnd > sub) result = QuickSortRows(item3, descending3, sub, subEnd);
                sub = subEnd + 1;
            }
        }
        start = end + 1;
    }
    return result;
}

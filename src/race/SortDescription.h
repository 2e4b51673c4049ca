#pragma once

#include <array>
#include <cstdint>

// A level of sortItems, or of a sort asked for, holds an item number or one of these.
constexpr std::int16_t kNoSortItem = 32767;      // no column at this level
constexpr std::int16_t kSortLevelNone = -32768;  // "なし": takes part, every row compares equal

struct SortLevel {
    std::int16_t item = kNoSortItem;
    bool descending = true;

    friend bool operator==(const SortLevel&, const SortLevel&) = default;
};

// A sort of the current race's rows: up to three levels, first priority first. A heading
// click fills the first level; the composite sort dialog and the headless --sort fill more.
struct SortDescription {
    std::array<SortLevel, 3> levels;

    static SortDescription ByItem(int item, bool descending) {
        SortDescription sort;
        sort.levels[0] = {static_cast<std::int16_t>(item), descending};
        return sort;
    }
    // Only the first level is set: the sort of a heading click.
    bool IsSingle() const { return levels[1].item == kNoSortItem && levels[2].item == kNoSortItem; }

    friend bool operator==(const SortDescription&, const SortDescription&) = default;
};

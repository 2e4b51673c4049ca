#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "race/SortDescription.h"

// The composite sort dialog without widgets: the entries offered in each of the three lists,
// their texts and ticks, which levels can be used, and the translation of the levels into a
// sort. Texts are Shift-JIS.
class CompositeSortChoice {
  public:
    // The entries are fixed here: "なし", then the long names of the shown columns from
    // position 2 on (a column shown twice is offered twice).
    explicit CompositeSortChoice(const std::vector<int>& columnItems);

    const std::vector<std::string>& Entries() const { return entries_; }
    // The item of an offered entry's text; kSortLevelNone for "なし"; nothing for any other
    // text, also the long name of a column that is not offered.
    std::optional<std::int16_t> ItemByName(std::string_view text) const;

    // A choice confirmed in a level's list (level 0 to 2): a text ending in "ｺｰﾄﾞ" ticks the
    // level's box, and the level below becomes usable. Nothing is ever unticked or disabled.
    void ChooseEntry(int level, std::string_view text);
    bool LevelEnabled(int level) const { return enabled_.at(level); }

    // The texts in the lists' fields (chosen or typed) and the "昇順" ticks.
    std::array<std::string, 3> levelText;
    std::array<bool, 3> ascending = {false, false, false};

    // "ソート開始" on the present texts and ticks, for CNuvraDoc::ApplySort. A first level of
    // "なし" (or a text no entry has) sorts nothing; a third text no entry has leaves the first
    // level alone; otherwise all three levels run, "なし" below the first included.
    SortDescription Request() const;

  private:
    std::vector<std::string> entries_;
    std::vector<int> offered_;  // the items behind entries_[1..]
    std::array<bool, 3> enabled_ = {true, false, false};
};

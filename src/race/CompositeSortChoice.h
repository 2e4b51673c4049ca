#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CNuvraDoc;

// The item number of a level set to "なし".
constexpr std::int16_t kNoneLevelItem = -32768;
// sortItems at a level that no column ordered.
constexpr std::int16_t kUnsortedLevel = 32767;

// What "ソート開始" asks for, read from the three levels.
struct CompositeSortRequest {
    // 0: the first level is "なし", nothing is sorted; 1: the first level only (the third
    // level's text is unknown); 3: the first level, then the composite pass of levels 2 and 3.
    int levelsSorted = 0;
    std::array<std::int16_t, 3> items = {kNoneLevelItem, kNoneLevelItem, kNoneLevelItem};
    std::array<bool, 3> descending = {true, true, true};
    // What the document records as the order's columns.
    std::array<std::int16_t, 3> sortItems = {kUnsortedLevel, kUnsortedLevel, kUnsortedLevel};
};

// The composite sort dialog without widgets: the entries offered in each of the three lists,
// their texts and ticks, which levels can be used, and the translation of the levels into a
// request. Texts are Shift-JIS.
class CompositeSortChoice {
  public:
    // The entries are fixed here: "なし", then the long names of the shown columns from
    // position 2 on (a column shown twice is offered twice).
    explicit CompositeSortChoice(const std::vector<int>& columnItems);

    const std::vector<std::string>& Entries() const { return entries_; }
    // The item of an entry's text; kNoneLevelItem for "なし"; nothing for a text no entry has.
    std::optional<std::int16_t> ItemByName(std::string_view text) const;

    // A choice confirmed in a level's list (level 0 to 2): a text ending in "ｺｰﾄﾞ" ticks the
    // level's box, and the level below becomes usable. Nothing is ever unticked or disabled.
    void ChooseEntry(int level, std::string_view text);
    bool LevelEnabled(int level) const { return enabled_.at(level); }

    // The texts in the lists' fields (chosen or typed) and the "昇順" ticks.
    std::array<std::string, 3> levelText;
    std::array<bool, 3> ascending = {false, false, false};

    // "ソート開始" on the present texts and ticks.
    CompositeSortRequest Request() const;

  private:
    std::vector<std::string> entries_;
    std::map<std::string, std::int16_t, std::less<>> itemByName_;
    std::array<bool, 3> enabled_ = {true, false, false};
};

// Runs a request on the document's current race: the first level through SortByItem, levels
// 2 and 3 through SortComposite, then records sortItems and redraws every view.
void ApplyCompositeSort(CNuvraDoc& doc, const CompositeSortRequest& request);

#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CNuvraDoc;

// A runner of the current race as two readings of the day are compared: its horse number and,
// for a number that stands more than once in the race, which of them in file order. The rows'
// order on the screen does not enter: a sort moves no mark.
struct RunnerSlot {
    std::int16_t horseNumber = 0;
    std::int16_t occurrence = 0;
    friend auto operator<=>(const RunnerSlot&, const RunnerSlot&) = default;
};

// The slot of each row of the current race, in display order.
std::vector<RunnerSlot> RowSlots(const CNuvraDoc& doc);

// The current race's cells as the table shows them (Shift-JIS, as FormatItem gives them), by
// runner and column item: what a reading again is compared with. Only the race shown and its
// columns are taken, so it stays cheap.
struct RaceCells {
    std::string venueText, raceText;  // the race they are of
    std::vector<int> items;
    std::map<RunnerSlot, std::vector<std::string>> texts;  // each runner's, in the items' order
};
RaceCells TakeRaceCells(const CNuvraDoc& doc, const std::vector<int>& items);

// The cells of one race that changed over its readings again, with the text each had before
// the reading that changed it. They are the window's marks and last until the race changes.
class CellChanges {
  public:
    // Adds what differs from before to after: a cell whose text changed, and every cell of a
    // runner that came. Returns how many places changed: each such cell of a runner in both,
    // and each runner that came or went once. Marks of another race are dropped first; before
    // and after of different races are not compared (0).
    int Add(const RaceCells& before, const RaceCells& after);
    void Clear();
    bool Empty() const { return before_.empty() && newRunners_.empty(); }
    // Whether the marks held are of this race (an empty set is of none).
    bool IsOf(const std::string& venueText, const std::string& raceText) const;
    bool Changed(RunnerSlot slot, int item) const;
    // The text the cell had before the reading that changed it, or null for a cell of a runner
    // that came, and for one that did not change.
    const std::string* Before(RunnerSlot slot, int item) const;
    bool CameNew(RunnerSlot slot) const { return newRunners_.count(slot) > 0; }

  private:
    std::string venueText_, raceText_;
    std::map<std::pair<RunnerSlot, int>, std::string> before_;
    std::set<RunnerSlot> newRunners_;
};

// What the pointer shows over a changed cell (UTF-8): "前回: 12.5", the text trimmed;
// "前回: (空欄)" for a cell that was blank; "前回: (この馬はいませんでした)" for a runner
// that came. "" for a cell that did not change.
std::string PreviousValueText(const CellChanges& changes, RunnerSlot slot, int item);

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CNuvraDoc;
struct RunnerEntry;

// One box of the development diagram.
struct StyleBox {
    int horse = 0;    // the horse number (the row's x10 value / 10)
    int bracket = 0;  // as the row holds it; an out-of-range value draws as bracket 8
};

constexpr int kStyleRows = 6;
// A row has room for 12 boxes; the 11th runs over the cell edge, the 12th lies beyond the
// canvas. Runners after the 12th are left out of the list.
constexpr int kStyleSlots = 12;

using StyleLists = std::array<std::vector<StyleBox>, kStyleRows>;

// The diagram row (top to bottom) of a stored running-style code: 10 逃げ 0, 20 先行 1,
// 50 好位差し 2, 30 差し 3, 40 追い込み 4, 60 自在 5; -1 for any other code (missing included).
int StyleRowOf(int runningStyle);

// The name of a diagram row (Shift-JIS); "" outside 0 .. 5.
const std::string& StyleName(int row);

// The runners of each row in the order of the race's rows (the table order after any sort),
// at most kStyleSlots each.
StyleLists BuildStyleLists(const std::vector<RunnerEntry>& entries);

// The left edge of box k of a row, in canvas pixels.
constexpr int StyleSlotX(int k) {
    return 86 + 20 * k;
}

// Whether a refresh draws: the runner file is on and the race has rows. Otherwise the last
// diagram and caption stay.
bool HasDevelopmentData(const CNuvraDoc& doc);

// "展開  " + the race title + " -" (Shift-JIS).
std::string DevelopmentCaption(const CNuvraDoc& doc);

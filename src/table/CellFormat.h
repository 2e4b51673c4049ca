#pragma once

#include "items/ItemFormat.h"

class CNuvraDoc;

// The cell of the runner at that position of the current race, also for the figure and rank
// columns (right-aligned numbers, dashes where the runner has none); a position that has no
// runner gives "" in white.
CellText FormatItem(const CNuvraDoc& doc, int runnerIndex, int item);

// The rank within the race that a figure column (its value among the race's) or a rank column
// (its own value) gives the runner at that position; 0 for another column or no value.
int ColumnRank(const CNuvraDoc& doc, int runnerIndex, int item);
// The cell as the window shows it: FormatItem's, with ranks 1 to 3 of a figure or rank column
// in the colours the code tables give their high values (1 as their highest, 2 and 3 as the
// next), so that the top of the fan's own columns is seen at a glance. The sheet and the CSV
// keep FormatItem's.
CellText FormatShownItem(const CNuvraDoc& doc, int runnerIndex, int item);

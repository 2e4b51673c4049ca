#pragma once

#include "items/ItemFormat.h"

class CNuvraDoc;

// The cell of the runner at that position of the current race, also for the figure and rank
// columns (right-aligned numbers, dashes where the runner has none); a position that has no
// runner gives "" in white.
CellText FormatItem(const CNuvraDoc& doc, int runnerIndex, int item);

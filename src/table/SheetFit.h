#pragma once

// Where the race sheet goes on a printer's page, in 0.1 mm. The sheet is drawn at true size
// from the printable area's corner, and its own margins are part of the drawing: everything
// lies between x = 100 and 1980 and between y = 50 and 2750, so a portrait page of 198 x 275 mm
// holds it.
constexpr int kSheetLeft = 100;
constexpr int kSheetTop = 50;
constexpr int kSheetWidth = 1980;   // the right edge of the drawing
constexpr int kSheetHeight = 2750;  // its bottom edge

// The sheet's drawing coordinates (x, y) land at (x * scale + left, y * scale + top) of the
// printable area.
struct SheetPlacement {
    double scale = 1;
    double left = 0;
    double top = 0;
    bool TrueSize() const { return scale == 1 && left == 0 && top == 0; }
    bool operator==(const SheetPlacement&) const = default;
};

// A printable area that holds the sheet prints it as it always has: true size, from the
// corner. A smaller one (a landscape page, smaller paper) would cut it, so there it shrinks,
// its proportions kept, until the drawing with its left and top margins on every side fits,
// and is centred; a larger one does not enlarge it. An empty area places it as on a large one.
SheetPlacement FitSheet(double areaWidth, double areaHeight);

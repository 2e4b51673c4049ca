#pragma once

#include <optional>
#include <string>
#include <vector>

#include "race/SortDescription.h"

class CNuvraDoc;

// A race as the two lists name it: the venue text ("05:東京") and the race label ("11R"),
// Shift-JIS.
struct SheetRace {
    std::string venue;
    std::string race;
};

// What `kebario --sheet` hands to the sheet module: the loaded day, the file to write (a
// native path), the columns, and the races to draw, one page each, in this order. The module
// chooses each race on the document as the race lists do, then sorts its rows.
struct SheetJob {
    CNuvraDoc* doc = nullptr;
    std::string outPath;
    std::vector<int> columns;
    std::vector<SheetRace> races;
    std::optional<SortDescription> sort;   // none: the file's order
    std::vector<std::string> figureNames;  // the program's figure slots (FigureNamesBySlot)
};

// The export module's entry point (kebario_export.so): writes the PDF; 0 on success, 1 with a
// message on standard error when the file cannot be written.
using SheetEntry = int (*)(const SheetJob&);
constexpr const char* kSheetModule = "kebario_export.so";
constexpr const char* kSheetEntry = "KebarioWriteSheets";

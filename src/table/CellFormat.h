#pragma once

#include <string>

#include "data/Rgb.h"

class CNuvraDoc;
struct RunnerEntry;

// The text (Shift-JIS) and text colour of one cell. Colours start white; only code tables
// change them.
struct CellText {
    std::string text;
    Rgb colour = kWhite;
};

// The cell of one display item of one runner. An item outside 0..55 gives "" in white.
CellText FormatItem(const RunnerEntry& entry, int item);
// The same for the runner at that position of the current race; a position that has no
// runner gives "" in white.
CellText FormatItem(const CNuvraDoc& doc, int runnerIndex, int item);

// Code tables, keyed by the stored code (the file's code x10). An unlisted code gives "" in
// white, except HeavyTrackText, which gives "---".
CellText RiseText(int code);              // item 11
CellText RunningStyleText(int code);      // item 12
CellText DistanceAptitudeText(int code);  // item 13
CellText ArrowText(int code);             // item 17
CellText StableRatingText(int code);      // item 18
CellText HoofText(int code);              // item 21
CellText HeavyTrackText(int code);        // item 22
CellText ClassText(int code);             // item 23
CellText BlinkerText(int code);           // item 34
CellText ApprenticeText(int code);        // item 37
CellText EquipmentText(int code);         // item 55

// "①" .. "⑱" (Shift-JIS 0x8740 .. 0x8751) for 1..18; "" otherwise.
std::string CircledNumber(int n);

// The number forms of the cells, locale-independent.
std::string FormatTenths(int v);             // "%.1f" of v / 10.0: 125 -> "12.5", -15 -> "-1.5"
std::string FormatHundredths(int v);         // "%.1f" of v / 100.0: 5700 -> "57.0"
std::string FormatTruncTenths(long long v);  // v / 10 toward zero: 37 -> "3", -37 -> "-3"

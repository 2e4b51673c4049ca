#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/Marks.h"
#include "data/Rgb.h"

class CNuvraDoc;
struct RunnerEntry;

// A horse's label box as both analysis windows draw it: the circled number (Shift-JIS) on a box
// in its bracket colour.
struct HorseLabel {
    std::string text;
    Rgb box;
    Rgb textColour;
};

// Black on the light brackets 1, 5, 6 and 7; white on every other value.
Rgb LabelTextColour(int bracket);

// The bracket of the first row whose horse number is `horse` (the rows hold it x10). A horse
// without a row gets the missing marker, so it is drawn like any out-of-range bracket: magenta
// with white text.
std::int16_t LabelBracket(const std::vector<RunnerEntry>& entries, int horse);

// The label of a horse with a known bracket.
HorseLabel LabelForBracket(int horse, int bracket);
// The label of horse `horse` of the current race's rows.
HorseLabel LabelOf(const std::vector<RunnerEntry>& entries, int horse);

// The fan's mark on horse `horse` of the current race (None without a row or a mark).
Mark HorseMark(const CNuvraDoc& doc, int horse);

struct WatchKind;
// The watch list's kind of horse `horse` of the current race, null when it is not watched.
const WatchKind* HorseWatchKind(const CNuvraDoc& doc, int horse);

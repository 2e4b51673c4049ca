#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The rules of the race-choice bar's two lists, apart from any widget.

// The order in which a sorted list shows its texts: byte by byte, ASCII letters compared
// without case, a double-byte character compared as its two bytes. An empty text comes first.
bool ListTextLess(std::string_view a, std::string_view b);

// The venue list's entries (venue texts, Shift-JIS) in shown order: "05:東京" before
// "06:中山", an empty text (an unknown venue code) first.
std::vector<std::string> VenueListOrder(const std::unordered_map<int, std::string>& venueNames);
// The race list's entries in shown order: "01R", "02R" ... "12R".
std::vector<std::string> RaceListOrder(
    const std::unordered_map<std::string, std::string>& raceLabels);

// Whether a race code's label (RaceLabel) is exactly label, without building it.
bool RaceLabelMatches(std::int32_t raceCode, std::string_view label);
// A number for a race code's label: two codes have the same label exactly when their keys are
// equal, and RaceLabelMatches(code, label) exactly when RaceLabelKey(code) ==
// RaceLabelKey(label). 0..99 for two digits, 100..109 for one, 201..209 for a minus and one.
int RaceLabelKey(std::int32_t raceCode);
// The key of a label text; -1 for a text that no race code has as its label.
int RaceLabelKey(std::string_view label);

// Next and previous race. selectedPos is the race list's selected position, -1 for none.
// Next is disabled on the last entry and on an empty list; previous on the first entry.
bool NextRaceEnabled(bool dataLoaded, int count, int selectedPos);
bool PreviousRaceEnabled(bool dataLoaded, int selectedPos);
// The position the list moves to; without a selection, or at the end, it stays.
int NextRacePosition(int count, int selectedPos);
int PreviousRacePosition(int selectedPos);

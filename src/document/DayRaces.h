#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Marks.h"

class CNuvraDoc;

// The horse's name as the notes keep it: UTF-8, trailing blanks (half and full width) gone.
std::string TrimmedHorseName(std::string_view sjis);

// A race of the open day as the race-choice lists name it, with its post time.
struct DayRaceEntry {
    std::string venueText;  // Shift-JIS, the venue list's text ("05:東京")
    std::string raceLabel;  // "11R"
    int venue = 0;          // plain code
    int race = 0;           // the race number (the notes' key)
    std::string postTime;   // "HH:MM" from the race programme; "" without one
};

// Every race of the day in post-time order, as a fan follows the day across the venues; races
// of one time, and those without a time (after all the others), in the lists' order.
std::vector<DayRaceEntry> DayRacesByPostTime(const CNuvraDoc& doc);

// The position of the race that starts after (step 1) or before (step -1) the race of that
// venue and label; none past either end, or for a race that is not in the list.
std::optional<std::size_t> NeighbourPostRace(const std::vector<DayRaceEntry>& races,
                                             std::string_view venueText, std::string_view raceLabel,
                                             int step);

// A horse of the day whose name holds the text searched for.
struct HorseMatch {
    DayRaceEntry race;
    int horse = 0;     // horse number
    std::string name;  // UTF-8, trimmed
};

// The runners of the day whose names hold part (UTF-8, blanks around it ignored), in
// post-time order of their races, then by horse number. Hiragana finds the katakana name and
// Latin letters match in either case; an empty text finds nothing.
std::vector<HorseMatch> FindHorses(const CNuvraDoc& doc, std::string_view part);

// A race's marks and memo, for the list of the day's marks.
struct MarkedHorse {
    Mark mark = Mark::None;
    int horse = 0;
    std::string name;  // UTF-8: the runner's in the file, else the one the note kept
};
struct RaceMarks {
    DayRaceEntry race;
    std::vector<MarkedHorse> horses;  // in the marks' order (◎ first), then by horse number
    std::string memo;                 // the race memo, UTF-8
};
// Every race of the day in post-time order with its marks and memo (none for a race without).
std::vector<RaceMarks> DayMarks(const CNuvraDoc& doc);

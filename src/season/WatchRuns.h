#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "season/SeasonDbReader.h"

// A run of a horse as a list names it: where, and the race's name.
struct RunPlace {
    std::string date;  // 2026-12-19
    int venue = 0;     // plain code
    int race = 0;
    int horse = 0;
    std::string venueName;  // 場名
    std::string raceName;   // レース名
    friend bool operator==(const RunPlace&, const RunPlace&) = default;
};

// A horse's last run before a day and its next run from that day on.
struct LastAndNext {
    std::optional<RunPlace> last;
    std::optional<RunPlace> next;
};

// For each code, its runs in the index around `date` (ISO): the newest run dated before it
// and the first dated on or after it. None when the index cannot be read; a code without runs
// has neither.
std::optional<std::map<std::string, LastAndNext>> FindLastAndNextRuns(
    SeasonDbReader& reader, const std::vector<std::string>& codes, const std::string& date);

// "12/19 東京 11R レース名" (the year left out where it is `year`).
std::string RunPlaceText(const RunPlace& run, const std::string& year);

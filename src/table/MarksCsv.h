#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/BilingualText.h"
#include "data/Marks.h"
#include "data/Records.h"
#include "data/Sjis.h"  // DecodeCsvBytes
#include "table/CsvRecords.h"

// The fan's notes as CSV, in UTF-8, as --marks writes them and --import-marks reads them:
// 日付,開催場所,レース番号,馬番,馬名,馬コード,印,メモ; one row per runner's note, and one per
// race memo with 馬番, 馬名 (and 馬コード, 印) empty. Fields are quoted as --table quotes them.
// A file of the heading without 馬コード, as it was written before, is read as well.

// The heading line, with its line end.
const std::string& MarksCsvHeader();
// "05:東京" for a venue code that has a name, "12" for one without.
std::string MarksVenueText(int venue);
// The race as a note names it when its day is not at hand: "05R", "-3R".
std::string MarksRaceText(int race);
// The day's own label of each race as the notes key it (venue, race number): "5R" for race
// code 5, "05R" for 265305, "-3R" for -3. Where two labels share a key, the first in the
// file's order.
std::map<std::pair<int, int>, std::string> MarksRaceLabels(std::span<const RunnerRecord> runners);
// A note as a CSV line, with its line end; its race as the day labels it (raceLabel), or
// MarksRaceText where that is empty.
std::string MarksCsvLine(const RunnerNote& note, std::string_view raceLabel = {});
std::string MarksCsvLine(const RaceNote& note, std::string_view raceLabel = {});
// The races' memos alone, as --race-memos writes them: 日付,開催場所,レース番号,メモ.
const std::string& RaceMemosCsvHeader();
std::string RaceMemoCsvLine(const RaceNote& note, std::string_view raceLabel = {});

using MarksCsvRefusal = CsvRefusal;

// What a file holds: the notes of the rows taken, and the rows refused.
struct MarksCsvContent {
    std::vector<RunnerNote> runners;
    std::vector<RaceNote> races;
    std::vector<MarksCsvRefusal> refused;
    int rows = 0;  // rows read below the heading, blank lines not counted
};

// Reads a decoded file. A race is named as --table takes it (11R, 11, 5R, 05R, 0R, -3R).
// Every row is checked (date, venue, race and horse numbers, mark,
// horse code of eight digits or none, column count, a runner or race named twice); a file
// whose first line is neither heading is refused at its line 1. Horse names, codes and memos
// are kept as given (code 00000000 is none), unless they are no UTF-8, hold a control
// character (a memo may hold tabs and line breaks) or are too long (TextChecks).
MarksCsvContent ParseMarksCsv(std::string_view utf8);
// A file's bytes: UTF-16, or a UTF-8 heading over rows of Shift-JIS, is refused at line 1 with
// what is wrong; otherwise as DecodeCsvBytes reads them.
MarksCsvContent ParseMarksCsvBytes(std::string_view bytes);
// Whether a file's first line is the heading of such a CSV (either form), so that a file can be
// told from the figures' CSV by its heading alone.
bool HasMarksCsvHeading(std::string_view bytes);

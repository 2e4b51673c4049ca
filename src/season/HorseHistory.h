#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/BilingualText.h"
#include "data/Marks.h"
#include "season/SeasonDbReader.h"

// A horse across the season: its runs found by its code in one or more season indexes, each
// with every column the index keeps of it, newest first. What the data service gets wrong is
// kept and told rather than hidden: a code under two names, a code on two runners of one race.

// One run: where it stands and the name the horse ran under.
struct HorseRun {
    RunnerKey key;  // date, venue, race, horse number
    std::string name;
    bool sharedRace = false;  // the code stands on another runner of the same race too
    friend bool operator==(const HorseRun&, const HorseRun&) = default;
};

struct HorseHistory {
    std::string code;
    // Every column of the runs (the runner's, then its race's 場名, 発走, レース名, グレード,
    // 距離, コース, 条件, 頭数), newest first: rows.rows[i] is runs[i].
    SeasonRows rows;
    std::vector<HorseRun> runs;
    // The names it ran under, in the order first met from its oldest run; more than one when
    // the files gave the code another name.
    std::vector<std::string> names;
    // The races where the code stands on more than one runner, newest first.
    std::vector<RaceKey> sharedRaces;
};

// The runs of `code` in the readers' indexes. A day kept in more than one index is taken
// from the first that has the horse on it. None, with that reader's reason in `error`, when a
// reader fails.
std::optional<HorseHistory> ReadHorseHistory(const std::string& code,
                                             const std::vector<SeasonDbReader*>& readers,
                                             BilingualText* error);

// The decimals a column's numbers are shown with: 1 for an item the table shows in tenths
// (IDM(KYA), 基準単勝ｵｯｽﾞ(KYA), 負担重量 ...), 0 for any other column.
int SeasonColumnDecimals(std::string_view column);
// A cell as the table shows it: a number with its column's decimals, a text as it is, ""
// for NULL and for a column the rows do not have.
std::string SeasonCellText(const SeasonRows& rows, std::size_t row, std::string_view column);

// What to tell of the faults, empty when there are none: the names the code ran under when
// more than one; the races where the code stands twice, with the horse numbers.
BilingualText HorseNamesMessage(const HorseHistory& history);
BilingualText SharedRacesMessage(const HorseHistory& history);

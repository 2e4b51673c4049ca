#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/UserStore.h"
#include "season/ArchiveDays.h"

class SeasonDbReader;

// The day list's rules, apart from any window: its rows come from a walk of the archive
// folders at once (dates and files, by name), then from the season index (venues, races,
// runners) and the user's store (what the fan noted); the dates a typed text names; the day
// before or after another.

struct DayListRow {
    std::string date;        // 2026-12-19
    std::string weekday;     // 土 (UTF-8)
    std::string types;       // "KYB JO TY OZ BA"
    std::string runnerPath;  // the runner file's bytes, as the walk found it
    // Known once the index holds the day as the walk found it.
    bool indexed = false;
    std::vector<int> venues;  // plain codes, in code order
    int races = 0;
    int runners = 0;
    DayNoteCounts notes;
};

// The walk's days, newest first.
std::vector<DayListRow> DayListRows(const ArchiveScan& scan);
// Fills in the rows whose runner file the index keeps as the walk found it (the same place,
// size and time); a day changed since is left for the index's next pass. False, with the
// reader's reason, when the index could not be read; the rows then stay as they were.
// aliases: where the index's writer read a folder under another name (a link to it), that name
// and the folder's own; the index's paths under the first are taken as under the second.
bool CompleteFromIndex(std::vector<DayListRow>& rows, const ArchiveScan& scan,
                       SeasonDbReader& index,
                       const std::vector<std::pair<std::string, std::string>>& aliases = {});
void PutNoteCounts(std::vector<DayListRow>& rows,
                   const std::map<std::string, DayNoteCounts>& counts);

// "05:東京 06:中山" (UTF-8); a code without a name as its two digits.
std::string VenuesText(const std::vector<int>& venues);
// What the fan noted on the day: "印 ﾒﾓ 指数", each where there is one (a race memo is a ﾒﾓ).
std::string NotesText(const DayNoteCounts& notes);

// Whether a typed text names the date (2026-12-19): a beginning of the date as written, or of
// its digits as 20261219, 261219 or 1219.
bool DateMatchesTyped(std::string_view isoDate, std::string_view typed);

// The walk's day before (step < 0) or after (step > 0) the date, which need not be one of the
// walk's days itself; null when there is none.
const ArchiveDay* NeighbourDay(const ArchiveScan& scan, std::string_view date, int step);

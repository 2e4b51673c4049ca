/*
 * Makes the rows of the day list and fills them in. DayListRows builds one row a day from the walk
 * alone; CompleteFromIndex and PutNoteCounts then complete those rows in place, each finding a
 * row's data by its date text, so the rows must exist first. The remaining functions turn codes
 * and counts into text, match typed text to a date, and step from one day to the next.
 */
#include "season/DayList.h"

#include <algorithm>

#include "data/Venues.h"
#include "season/SeasonDbReader.h"
#include "season/SeasonIndex.h"

std::vector<DayListRow> DayListRows(const ArchiveScan& scan) {
    std::vector<DayListRow> rows;
    rows.reserve(scan.days.size());
    // The walk keeps its days oldest first, so going through them backwards gives the newest first
    // without a sort.
    for (auto day = scan.days.rbegin(); day != scan.days.rend(); ++day) {
        DayListRow& row = rows.emplace_back();
        row.date = day->date;
        row.weekday = WeekdayText(day->date);
        row.types = day->TypesText();
        if (const DayFile* runner = day->Runner()) row.runnerPath = runner->path;
    }
    return rows;
}

namespace {

// Puts the folder's own name in place of an alias at the front of both paths. The '/' test keeps
// to whole folder names: "/mnt/dl" matches "/mnt/dl/a.txt" but not "/mnt/dl2/a.txt", so an alias
// must come without a closing slash. The pairs apply in turn, each to what the one before left.
DayFile Unaliased(DayFile file, const std::vector<std::pair<std::string, std::string>>& aliases) {
    for (const auto& [alias, real] : aliases) {
        for (std::string* path : {&file.path, &file.archive}) {
            if (path->size() > alias.size() && path->starts_with(alias) &&
                (*path)[alias.size()] == '/')
                *path = real + path->substr(alias.size());
        }
    }
    return file;
}

}  // namespace

bool CompleteFromIndex(std::vector<DayListRow>& rows, const ArchiveScan& scan,
                       SeasonDbReader& index,
                       const std::vector<std::pair<std::string, std::string>>& aliases) {
    // Each read is tried only when the one before succeeded, and all three are done before any row
    // is touched; that is what leaves the rows unchanged on failure.
    const auto days = index.Days();
    const auto files = days ? index.IndexedFiles() : std::nullopt;
    const auto venues = files ? index.DayVenues() : std::nullopt;
    if (!venues) return false;
    std::map<std::string, DayFile> runners;
    for (const IndexedFile& file : *files)
        if (file.kind == "KYA" || file.kind == "KYB")
            runners[file.date] = Unaliased(file.file, aliases);
    // These pointers lead into `days`, which must stay alive and unchanged while the map is used.
    std::map<std::string, const SeasonDay*> counts;
    for (const SeasonDay& day : *days) counts[day.date] = &day;
    for (DayListRow& row : rows) {
        const ArchiveDay* found = scan.Find(row.date);
        const auto runner = runners.find(row.date);
        const auto count = counts.find(row.date);
        // The comparison covers path, size, time and archive, which is why the aliases had to be
        // undone first. A row skipped here keeps the values it came with.
        if (!found || !found->Runner() || runner == runners.end() || count == counts.end() ||
            !(runner->second == *found->Runner()))
            continue;
        row.indexed = true;
        row.races = count->second->races;
        row.runners = count->second->runners;
        const auto venue = venues->find(row.date);
        row.venues = venue == venues->end() ? std::vector<int>() : venue->second;
    }
    return true;
}

void PutNoteCounts(std::vector<DayListRow>& rows,
                   const std::map<std::string, DayNoteCounts>& counts) {
    for (DayListRow& row : rows) {
        // A date without counts is set back to the default, so a second call also clears what an
        // earlier one put there.
        const auto it = counts.find(row.date);
        row.notes = it == counts.end() ? DayNoteCounts() : it->second;
    }
}

std::string VenuesText(const std::vector<int>& venues) {
    std::string text;
    for (int venue : venues) {
        std::string name = VenueText(venue);
        // A code without a name is padded to two digits: 7 gives "07", 12 stays "12".
        if (name.empty()) name = std::string(venue < 10 ? "0" : "") + std::to_string(venue);
        text += (text.empty() ? "" : " ") + name;
    }
    return text;
}

std::string NotesText(const DayNoteCounts& notes) {
    std::string text;
    auto add = [&](bool there, const char* word) {
        if (there) text += (text.empty() ? "" : " ") + std::string(word);
    };
    add(notes.marks > 0, "印");
    add(notes.memos > 0 || notes.raceMemos > 0, "ﾒﾓ");
    add(notes.figures > 0, "指数");
    return text;
}

bool DateMatchesTyped(std::string_view isoDate, std::string_view typed) {
    // An empty text would count as a beginning of every date, and the length test keeps the substr
    // calls below within the string.
    if (typed.empty() || isoDate.size() != 10) return false;
    if (isoDate.starts_with(typed)) return true;
    const std::string digits = std::string(isoDate.substr(0, 4)) +
                               std::string(isoDate.substr(5, 2)) +
                               std::string(isoDate.substr(8, 2));
    const std::string_view d = digits;
    // The offsets 0, 2 and 4 drop nothing, the century, or the whole year. A short text can match
    // in more than one way: "12" finds days of 2012 as well as days in December.
    return d.starts_with(typed) || d.substr(2).starts_with(typed) || d.substr(4).starts_with(typed);
}

// Only the sign of step counts, and 0 looks up the date itself. Both searches need scan.days in
// rising date order. The pointer leads into the scan and is good only as long as its days are.
const ArchiveDay* NeighbourDay(const ArchiveScan& scan, std::string_view date, int step) {
    const auto& days = scan.days;
    if (step > 0) {
        const auto it = std::upper_bound(
            days.begin(), days.end(), date,
            [](std::string_view d, const ArchiveDay& day) { return d < day.date; });
        return it == days.end() ? nullptr : &*it;
    }
    if (step < 0) {
        // This finds the first day not before the date, so the element ahead of it is the last one
        // strictly earlier.
        const auto it = std::lower_bound(
            days.begin(), days.end(), date,
            [](const ArchiveDay& day, std::string_view d) { return day.date < d; });
        return it == days.begin() ? nullptr : &*(it - 1);
    }
    return scan.Find(date);
}

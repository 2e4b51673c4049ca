// --days: the days that archive folders, archives or an index hold, one CSV line each.
#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <string>

#include "cli/HeadlessCommand.h"
#include "cli/HeadlessDay.h"
#include "cli/SeasonIndexes.h"
#include "cli/TidyCommands.h"
#include "data/DataArchive.h"
#include "data/FileNames.h"
#include "data/Venues.h"
#include "season/ArchiveDays.h"
#include "season/DayList.h"
#include "season/SeasonDbReader.h"
#include "season/SeasonIndex.h"
#include "store/SqliteFile.h"
#include "table/TidyCsv.h"

namespace {

// Takes the list by value, so the summary the caller holds keeps its own order. Sorting by venue
// number makes days with the same venues show them alike, whatever order they were read in.
std::vector<int> SortedVenues(std::vector<int> venues) {
    std::sort(venues.begin(), venues.end());
    return venues;
}

// Joins the seven fields in the order of the heading that RunDays writes, so the two must change
// together. With counted false the race and runner fields stay empty: a day that could not be read
// ends up as ",," there and not as 0 races.
std::string Row(const SeasonDaySummary& day, bool counted) {
    return day.date + "," + WeekdayText(day.date) + "," +
           TidyField(VenuesText(SortedVenues(day.venues))) + "," +
           (counted ? std::to_string(day.races) : "") + "," +
           (counted ? std::to_string(day.runners) : "") + "," + day.types + "," +
           TidyField(day.place) + "\n";
}

// Index words are read in the loop, while folders and archives are only gathered there and scanned
// together afterwards. A word or day that fails is reported and the rest are still listed; the
// failure shows only in the exit status.
int RunDays(const CommandLine& line) {
    std::map<std::string, std::string> rows;  // date -> its line; a folder's over an index's
    bool failed = false;
    std::vector<std::string> roots;
    for (const std::string& word : line.runnerFiles) {
        if (!IsSeasonIndexWord(word)) {
            // A file that is no day's, no archive and no index would stand for nothing.
            struct stat info {};
            // A path that stat cannot reach is not refused here; it goes on to ScanArchive with
            // the folders.
            if (::stat(word.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) &&
                !IsArchiveName(word) && !ParseDayFileName(FileName(word))) {
                SayBilingual({word + " は開催日のﾃﾞｰﾀﾌｧｲﾙでも書庫でも索引でもありません",
                              "not a day's data file, an archive or an index: " + word});
                failed = true;
                continue;
            }
            roots.push_back(word);
            continue;
        }
        SeasonDbReader index;
        // When either the opening or the reading fails, days is empty and the one check below
        // covers both.
        const auto days = index.Open(word) ? index.DaySummaries() : std::nullopt;
        if (!days) {
            SayBilingual(index.Error());
            failed = true;
            continue;
        }
        // emplace leaves a date that is already there, so of two indexes holding the same day the
        // one named first gives the line.
        for (const SeasonDaySummary& day : *days) rows.emplace(day.date, Row(day, true));
    }
    const ArchiveScan scan = ScanArchive(roots);
    for (const ArchiveDay& day : scan.days) {
        std::string error;
        // The pointer is used unchecked from here on, so each day of the scan must have a runner
        // file.
        const DayFile* runner = day.Runner();
        const std::optional<RunnerFileSummary> summary = SummarizeRunnerFile(runner->path, error);
        if (!summary) {
            SayBilingual({error, "cannot read " + runner->path});
            failed = true;
        }
        // These notes do not set failed: a day with two copies of a file is still listed in full.
        for (const std::string& note : day.notes)
            SayBilingual(
                {day.date + ": " + note, day.date + ": two copies of a file; the newer is used"});
        SeasonDaySummary shown{day.date,
                               summary ? summary->venues : std::vector<int>(),
                               summary ? summary->races : 0,
                               summary ? summary->runners : 0,
                               day.TypesText(),
                               runner->archive.empty() ? runner->path : runner->archive};
        // Assignment replaces an index's line for the date, whatever the order of the words. This
        // holds even when the file could not be read: an index line with 36 races gives way to one
        // with empty counts.
        rows[day.date] = Row(shown, summary.has_value());
    }
    std::string out = "日付,曜日,開催場所,レース数,頭数,種類,場所\n";
    // The map goes through its dates as text, which for dates like 2026-12-19 is oldest first.
    for (const auto& [date, row] : rows) out += row;
    PrintTidy(line, out);
    // SayUnread stands first so that it is called even when failed is already true; the other way
    // round, || would skip its messages.
    return SayUnread(scan) || failed ? 1 : 0;
}

}  // namespace

extern const HeadlessCommand kDaysCommand = {
    .id = Command::Days,
    .word = "--days",
    .manyFiles = true,
    .needs = {"--days には FOLDER か ARCHIVE か INDEX が要ります",
              "--days needs FOLDER, ARCHIVE or INDEX"},
    .usage =
        "  kebario --days FOLDER|ARCHIVE|INDEX...\n"
        "      ﾌｫﾙﾀﾞ (その下のﾌｫﾙﾀﾞも) と ZIP・LZH の書庫にある日を、古い順に一日一行の\n"
        "      CSV (UTF-8) で出します: 日付, 曜日, 開催場所, レース数, 頭数, 種類 (ある\n"
        "      ﾌｧｲﾙ: KYB JO TY OZ BA), 場所 (競争馬ﾃﾞｰﾀﾌｧｲﾙか、それを入れた書庫)。\n"
        "      INDEX (--export-db のﾌｧｲﾙ) からは、ﾌｧｲﾙを読まずに書いてある日を出します。\n"
        "      Lists the days found in the folders (and their sub-folders) and in ZIP and LZH\n"
        "      archives, oldest first, one CSV line (UTF-8) each: date, weekday, venues,\n"
        "      races, runners, the files there (KYB JO TY OZ BA) and where the runner file\n"
        "      is (the file, or the archive that holds it). From an INDEX (a file that\n"
        "      --export-db wrote) the days it keeps are listed without reading any data file.\n",
    .run = RunDays,
};

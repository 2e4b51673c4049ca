// --days: the days the archive folders hold, one CSV line each.
#include <cstdio>
#include <string>

#include "cli/HeadlessCommand.h"
#include "cli/HeadlessDay.h"
#include "cli/TidyCommands.h"
#include "data/Venues.h"
#include "season/ArchiveDays.h"
#include "season/SeasonIndex.h"
#include "table/TidyCsv.h"

namespace {

int RunDays(const CommandLine& line) {
    const ArchiveScan scan = ScanArchive(line.runnerFiles);
    std::string out = "日付,曜日,開催場所,レース数,頭数,種類,場所\n";
    bool failed = false;
    for (const ArchiveDay& day : scan.days) {
        std::string error;
        const DayFile* runner = day.Runner();
        const std::optional<RunnerFileSummary> summary = SummarizeRunnerFile(runner->path, error);
        std::string venues;
        if (summary)
            for (int venue : summary->venues) {
                const std::string text = VenueText(venue);
                venues +=
                    (venues.empty() ? "" : " ") + (text.empty() ? std::to_string(venue) : text);
            }
        else
            failed = true;
        if (!error.empty()) SayBilingual({error, "cannot read " + runner->path});
        for (const std::string& note : day.notes)
            SayBilingual(
                {day.date + ": " + note, day.date + ": two copies of a file; the newer is used"});
        out += day.date + "," + WeekdayText(day.date) + "," + TidyField(venues) + "," +
               (summary ? std::to_string(summary->races) : "") + "," +
               (summary ? std::to_string(summary->runners) : "") + "," + day.TypesText() + "," +
               TidyField(runner->archive.empty() ? runner->path : runner->archive) + "\n";
    }
    PrintTidy(line, out);
    for (const std::string& message : scan.messages)
        SayBilingual({message, "passed over (the line above says why): " + message});
    if (scan.unreadableFolders)
        SayBilingual(
            {"読めないﾌｫﾙﾀﾞを " + std::to_string(scan.unreadableFolders) + " 個飛ばしました",
             std::to_string(scan.unreadableFolders) + " unreadable folders skipped"});
    return failed || !scan.messages.empty() || scan.unreadableFolders ? 1 : 0;
}

}  // namespace

extern const HeadlessCommand kDaysCommand = {
    .id = Command::Days,
    .word = "--days",
    .manyFiles = true,
    .needs = {"--days には FOLDER か ARCHIVE が要ります", "--days needs FOLDER or ARCHIVE"},
    .usage =
        "  kebario --days FOLDER|ARCHIVE...\n"
        "      ﾌｫﾙﾀﾞ (その下のﾌｫﾙﾀﾞも) と ZIP・LZH の書庫にある日を、古い順に一日一行の\n"
        "      CSV (UTF-8) で出します: 日付, 曜日, 開催場所, レース数, 頭数, 種類 (ある\n"
        "      ﾌｧｲﾙ: KYB JO TY OZ BA), 場所 (競争馬ﾃﾞｰﾀﾌｧｲﾙか、それを入れた書庫)。\n"
        "      Lists the days found in the folders (and their sub-folders) and in ZIP and LZH\n"
        "      archives, oldest first, one CSV line (UTF-8) each: date, weekday, venues,\n"
        "      races, runners, the files there (KYB JO TY OZ BA) and where the runner file\n"
        "      is (the file, or the archive that holds it).\n",
    .run = RunDays,
};

// --race-memos: the day's race memos, of a race or of every race, as CSV.
#include <optional>
#include <string>

#include "cli/HeadlessCommand.h"
#include "cli/HeadlessDay.h"
#include "cli/TidyCommands.h"
#include "table/MarksCsv.h"
#include "table/TidyCsv.h"

namespace {

// In the order of the races' codes, as --marks has them.
int RunRaceMemos(const CommandLine& line) {
    // Loads the day with its notes; a nonzero status ends the command before anything is printed.
    HeadlessDay day;
    // Stays empty when all races are wanted, and the loop below then skips nothing.
    std::optional<RaceKey> race;
    if (const int status = day.LoadNotes(line, race)) return status;
    std::string out = line.tidy ? TidyRaceMemosHeader() : RaceMemosCsvHeader();
    // The labels come from the day's runners and are keyed by venue and race, without the date.
    const auto labels = MarksRaceLabels(day.doc.Day().runners);
    for (const auto& [key, note] : day.doc.RaceNotes()) {
        if (race && key != *race) continue;
        const auto label = labels.find({key.venue, key.race});
        // A memo whose race has no label is still printed, with an empty label, instead of being
        // lost. The tidy row is made from the note alone and needs no label.
        out += line.tidy ? TidyNoteRow(note)
                         : RaceMemoCsvLine(note, label == labels.end() ? "" : label->second);
    }
    // Printed even when no memo was found, so the output then consists of the header alone.
    PrintTidy(line, out);
    return 0;
}

}  // namespace

extern const HeadlessCommand kRaceMemosCommand = {
    .id = Command::RaceMemos,
    .word = "--race-memos",
    .raceWords = RaceWords::VenueRaceOrAll,
    .tidyOptions = true,
    .noCodes = true,
    .needs = {"--race-memos には VENUE RACE (または --all) と RUNNERFILE が要ります",
              "--race-memos needs VENUE RACE (or --all) and RUNNERFILE"},
    .usage =
        "  kebario --race-memos (VENUE RACE | --all) RUNNERFILE\n"
        "      レースの (--all で全レースの) メモを CSV で出力します。見出しは\n"
        "      日付,開催場所,レース番号,メモ (--tidy では 日付,場コード,場名,レース,メモ)。\n"
        "      Prints the race's memo (every race's with --all) as CSV under the header\n"
        "      日付,開催場所,レース番号,メモ (with --tidy 日付,場コード,場名,レース,メモ).\n",
    .run = RunRaceMemos,
};

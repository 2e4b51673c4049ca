// --marks: the day's marks and memos, of a race or of every race, as CSV.
#include <cstdio>
#include <map>
#include <string>

#include "cli/HeadlessCommand.h"
#include "cli/HeadlessDay.h"
#include "cli/TidyCommands.h"
#include "table/MarksCsv.h"
#include "table/TidyCsv.h"

namespace {

// The notes of the races `keep` lets through, race by race in the order of their codes, each
// race's memo before its runners' notes, each race named as the day labels it.
// The tidy form has the runners' notes only (--race-memos has the races').
template <typename Keep>
std::string NotesCsv(const CNuvraDoc& doc, Keep keep, bool tidy) {
    const auto labels = MarksRaceLabels(doc.Day().runners);
    const auto labelOf = [&](const RaceKey& race) -> std::string_view {
        const auto it = labels.find({race.venue, race.race});
        return it == labels.end() ? std::string_view() : std::string_view(it->second);
    };
    std::map<RaceKey, std::string> races;  // each race's lines
    for (const auto& [key, note] : doc.RaceNotes())
        if (keep(key) && !tidy) races[key] = MarksCsvLine(note, labelOf(key));
    for (const auto& [key, note] : doc.RunnerNotes()) {
        const RaceKey race{key.date, key.venue, key.race};
        if (keep(race)) races[race] += tidy ? TidyNoteRow(note) : MarksCsvLine(note, labelOf(race));
    }
    std::string out = tidy ? TidyMarksHeader() : MarksCsvHeader();
    for (const auto& [key, lines] : races) out += lines;
    return out;
}

int RunMarks(const CommandLine& line) {
    HeadlessDay day;
    std::optional<RaceKey> race;
    if (const int status = day.LoadNotes(line, race)) return status;
    const auto keep = [&](const RaceKey& key) { return !race || key == *race; };
    PrintTidy(line, NotesCsv(day.doc, keep, line.tidy));
    return 0;
}

}  // namespace

extern const HeadlessCommand kMarksCommand = {
    .id = Command::Marks,
    .word = "--marks",
    .raceWords = RaceWords::VenueRaceOrAll,
    .tidyOptions = true,
    .needs = {"--marks には VENUE RACE (または --all) と RUNNERFILE が要ります",
              "--marks needs VENUE RACE (or --all) and RUNNERFILE"},
    // The note on VENUE and RACE closes the commands that take them.
    .usage =
        "  kebario --marks (VENUE RACE | --all) RUNNERFILE\n"
        "      レースの (--all で全レースの) 印とメモを CSV で出力します。見出しは\n"
        "      日付,開催場所,レース番号,馬番,馬名,馬コード,印,メモ (日付は 2026-12-19、\n"
        "      開催場所は 05:東京、レース番号は --table で選ぶとおりの 11R (5R、-3R なども)、\n"
        "      馬コードは 8 桁でコードのない馬は空)。\n"
        "      馬番と馬名が空の行はレースのメモです。--tidy では馬の印とメモだけを出します\n"
        "      (レースのメモは --race-memos)。\n"
        "      Prints the race's marks and memos (every race's with --all) as CSV under the\n"
        "      header 日付,開催場所,レース番号,馬番,馬名,馬コード,印,メモ (date 2026-12-19,\n"
        "      venue 05:東京, race 11R as --table takes it (5R, -3R ...), the horse's code of\n"
        "      eight digits or empty); a row with 馬番 and 馬名 empty is the race's memo.\n"
        "      With --tidy only the runners' notes are written (the races' memos by\n"
        "      --race-memos).\n"
        "      VENUE と RACE は見た目に関わらずその値です (-3R もレース)。\n"
        "      VENUE and RACE are taken whatever they look like (-3R is a race).\n",
    .run = RunMarks,
};

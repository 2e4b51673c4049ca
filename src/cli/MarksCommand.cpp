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
// race's memo before its runners' notes.
template <typename Keep>
std::string NotesCsv(const CNuvraDoc& doc, Keep keep, bool tidy) {
    std::map<RaceKey, std::string> races;  // each race's lines
    for (const auto& [key, note] : doc.RaceNotes())
        if (keep(key)) races[key] = tidy ? TidyNoteRow(note) : MarksCsvLine(note);
    for (const auto& [key, note] : doc.RunnerNotes()) {
        const RaceKey race{key.date, key.venue, key.race};
        if (keep(race)) races[race] += tidy ? TidyNoteRow(note) : MarksCsvLine(note);
    }
    std::string out = tidy ? TidyMarksHeader() : MarksCsvHeader();
    for (const auto& [key, lines] : races) out += lines;
    return out;
}

int RunMarks(const CommandLine& line) {
    HeadlessDay day;
    if (!day.Load(line, line.allRaces ? std::nullopt : VenueFilterOf(line.venue)))
        return kUsageError;
    CNuvraDoc& doc = day.doc;
    if (doc.RaceDate().empty())
        return FailUsage(
            {"競争馬ﾃﾞｰﾀﾌｧｲﾙの名前に日付がありません (KYB261219.txt の形): " + day.runnerFile,
             "the runner file's name holds no date (KYB261219.txt): " + day.runnerFile});
    std::string out;
    if (line.allRaces) {
        if (!day.ReadNotes()) return 1;
        out = NotesCsv(
            doc, [](const RaceKey&) { return true; }, line.tidy);
    } else {
        if (!day.SelectNamedRace(line)) return kUsageError;
        if (!day.ReadNotes()) return 1;
        const RaceKey selected = doc.SelectedRaceKey();
        out = NotesCsv(
            doc, [&](const RaceKey& key) { return key == selected; }, line.tidy);
    }
    PrintTidy(line, out);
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
        "      開催場所は 05:東京、レース番号は 11R、馬コードは 8 桁でコードのない馬は空)。\n"
        "      馬番と馬名が空の行はレースのメモです。\n"
        "      Prints the race's marks and memos (every race's with --all) as CSV under the\n"
        "      header 日付,開催場所,レース番号,馬番,馬名,馬コード,印,メモ (date 2026-12-19,\n"
        "      venue 05:東京, race 11R, the horse's code of eight digits or empty); a row\n"
        "      with 馬番 and 馬名 empty is the race's memo.\n"
        "      VENUE と RACE は見た目に関わらずその値です (-3R もレース)。\n"
        "      VENUE and RACE are taken whatever they look like (-3R is a race).\n",
    .run = RunMarks,
};

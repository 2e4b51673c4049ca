// --races: every race of the day, one line each.
#include <string>

#include "cli/HeadlessCommand.h"
#include "cli/HeadlessDay.h"
#include "cli/SeasonDays.h"
#include "cli/TidyCommands.h"

namespace {

// The composer comes in as a member pointer so that one lookup serves the start, course and
// condition texts. When FindRaceProgram finds no entry the composer is not called, as index would
// still be -1, and the empty text leaves the column blank instead of dropping it.
std::string ProgrammeText(const CNuvraDoc& doc,
                          bool (CNuvraDoc::*compose)(int, std::string&) const) {
    int index = -1;
    std::string text;
    if (doc.FindRaceProgram(index)) (doc.*compose)(index, text);
    return text;
}

// A race's line of the display form.
std::string RaceLine(const CNuvraDoc& doc, const std::string& venue, const std::string& race) {
    // Only venue and race are passed in; the runner count, title and programme texts come from the
    // document's current race. Call this while doc stands on that race, as inside a VisitRaces
    // callback, or the columns will describe another one.
    return venue + "\t" + race + "\t" + std::to_string(doc.Rows().size()) + "\t" + doc.TitleText() +
           "\t" + ProgrammeText(doc, &CNuvraDoc::ComposeStartLine) + "\t" +
           ProgrammeText(doc, &CNuvraDoc::ComposeCourseText) + "\t" +
           ProgrammeText(doc, &CNuvraDoc::ComposeConditionText) + "\n";
}

// The list shows no odds and no information values: their files are only checked.
void KeepNoValues(HeadlessDay& day) {
    // Must be set before Load, which is why Visit runs it as its prepare step and RunRaces calls
    // it first.
    day.baseOdds = false;
    day.information = false;
}

// Several days, each read in turn: the display form's lines led by the date, the tidy form's
// header once.
int RunSeasonRaces(const SeasonDays& days, const CommandLine& line) {
    PrintBom(line);
    // Stays true until a day has been written. Visit does not call the lambda for a day that fails
    // to load, so if the first of three days is unreadable the second still gets the header.
    bool header = true;
    Utf8Output out;
    out.excel = line.bom;
    return days.Visit(line, KeepNoValues, [&](HeadlessDay& day) {
        if (line.tidy) {
            WriteTidyRacesDay(day, line, header);
        } else {
            const std::string date = day.doc.RaceDate() + "\t";
            day.doc.VisitRaces([&](const std::string& venue, const std::string& race) {
                out.Write(date + RaceLine(day.doc, venue, race));
            });
        }
        header = false;
        // Visit counts a false answer as a day not written and turns it into exit status 1.
        return true;
    });
}

int RunRaces(const CommandLine& line) {
    const SeasonDays days(line.runnerFiles);
    if (days.IsSeason()) return RunSeasonRaces(days, line);
    HeadlessDay day;
    KeepNoValues(day);
    if (!day.Load(line, std::nullopt)) return kUsageError;
    if (line.tidy) return RunTidyRaces(day, line);
    PrintBom(line);
    CNuvraDoc& doc = day.doc;
    // A single day is gathered whole and printed once, whereas a season writes each line as it
    // goes.
    std::string out;
    doc.VisitRaces([&](const std::string& venue, const std::string& race) {
        out += RaceLine(doc, venue, race);
    });
    PrintUtf8(out, line.bom);
    return 0;
}

}  // namespace

// A const at namespace scope has internal linkage by default; extern lets other source files link
// to it.
extern const HeadlessCommand kRacesCommand = {
    .id = Command::Races,
    .word = "--races",
    .tidyOptions = true,
    .seasonFiles = true,
    .needs = {"--races には RUNNERFILE (またはﾌｫﾙﾀﾞ、書庫) が要ります",
              "--races needs RUNNERFILE (or a folder or an archive)"},
    .usage =
        "  kebario --races RUNNERFILE|FOLDER|ARCHIVE...\n"
        "      全レースを一行ずつ出力します (開催場所, レース番号, 頭数, タイトル, 発走, "
        "コース, 条件; タブ区切り)。\n"
        "      Lists every race, one per line: venue, race, runners, title, start line, "
        "course\n"
        "      line and conditions line, separated by tabs.\n"
        "      ﾌｧｲﾙが二つ以上、またはﾌｫﾙﾀﾞや二日以上の書庫なら、その日々を日付の順に一つの\n"
        "      出力にします (--export-db と同じく日を探します)。各行の前に日付 (2026-12-19) が\n"
        "      付き、--tidy の見出しは一行です。一日ずつ読んで書くので、日数が増えても\n"
        "      使うﾒﾓﾘは増えません。\n"
        "      Several files, or a folder or an archive of more than one day, give their days\n"
        "      in date order as one output (the days found as --export-db finds them): each\n"
        "      line is led by its date (2026-12-19), and --tidy writes one header. The days\n"
        "      are read and written one at a time, so memory does not grow with their number.\n",
    .run = RunRaces,
};

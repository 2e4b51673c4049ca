// --races: every race of the day, one line each.
#include <string>

#include "cli/HeadlessCommand.h"
#include "cli/HeadlessDay.h"
#include "cli/TidyCommands.h"

namespace {

std::string ProgrammeText(const CNuvraDoc& doc,
                          bool (CNuvraDoc::*compose)(int, std::string&) const) {
    int index = -1;
    std::string text;
    if (doc.FindRaceProgram(index)) (doc.*compose)(index, text);
    return text;
}

int RunRaces(const CommandLine& line) {
    HeadlessDay day;
    // The list shows no odds and no information values: their files are only checked.
    day.baseOdds = false;
    day.information = false;
    if (!day.Load(line, std::nullopt)) return kUsageError;
    if (line.tidy) return RunTidyRaces(day, line);
    PrintBom(line);
    CNuvraDoc& doc = day.doc;
    std::string out;
    doc.VisitRaces([&](const std::string& venue, const std::string& race) {
        out += venue + "\t" + race + "\t" + std::to_string(doc.Rows().size()) + "\t" +
               doc.TitleText() + "\t" + ProgrammeText(doc, &CNuvraDoc::ComposeStartLine) + "\t" +
               ProgrammeText(doc, &CNuvraDoc::ComposeCourseText) + "\t" +
               ProgrammeText(doc, &CNuvraDoc::ComposeConditionText) + "\n";
    });
    PrintUtf8(out, line.bom);
    return 0;
}

}  // namespace

extern const HeadlessCommand kRacesCommand = {
    .id = Command::Races,
    .word = "--races",
    .tidyOptions = true,
    .needs = {"--races には RUNNERFILE が一つ要ります", "--races needs RUNNERFILE"},
    .usage =
        "  kebario --races RUNNERFILE\n"
        "      全レースを一行ずつ出力します (開催場所, レース番号, 頭数, タイトル, 発走, "
        "コース, 条件; タブ区切り)。\n"
        "      Lists every race, one per line: venue, race, runners, title, start line, "
        "course\n"
        "      line and conditions line, separated by tabs.\n",
    .run = RunRaces,
};

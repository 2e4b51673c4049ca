/*
 * Keeps the one table of headless commands and finds entries in it, by word for callers that look
 * one up and by id when a parsed command line is run. A new command must be entered here to be
 * found or run.
 */
#include "cli/HeadlessCommand.h"

#include "cli/StandardOutput.h"

namespace {

constexpr const HeadlessCommand* kCommands[] = {
    &kRacesCommand,
    &kTableCommand,
    &kOddsCommand,
    &kSheetCommand,
    &kMarksCommand,
    &kRaceMemosCommand,
    &kImportMarksCommand,
    &kImportFiguresCommand,
    &kFiguresCommand,
    &kImportResultsCommand,
    &kWatchListCommand,
    &kImportWatchCommand,
    &kHorseNotesCommand,
    &kImportHorseNotesCommand,
    &kExportDbCommand,
    &kDaysCommand,
    &kHistoryCommand,
    &kScorecardCommand,
    &kItemsCommand,
    &kVersionCommand,
    &kHelpCommand,
};

}  // namespace

std::span<const HeadlessCommand* const> HeadlessCommands() {
    return kCommands;
}

const HeadlessCommand* FindHeadlessCommand(std::string_view word) {
    // shortWord is tested first because a string_view must not be compared with a null pointer.
    for (const HeadlessCommand* command : kCommands)
        if (word == command->word || (command->shortWord && word == command->shortWord))
            return command;
    return nullptr;
}

int RunHeadless(const CommandLine& line) {
    // The command's status passes through FinishStandardOutput, whose result is the exit status.
    for (const HeadlessCommand* command : kCommands)
        if (command->id == line.command) return FinishStandardOutput(command->run(line));
    SayBilingual({"そのｺﾏﾝﾄﾞはありません", "no headless command"});
    return kUsageError;
}

#pragma once

#include <span>
#include <string_view>

#include "cli/Bilingual.h"
#include "cli/CommandLine.h"

// What a command takes right behind its word; those words are its own whatever they look
// like (a damaged file can give a race label "-3R").
enum class RaceWords { None, VenueRace, VenueRaceOrAll };

// One command of the command line besides the window: how its words are read, its lines of
// the help, and what it does. Each is defined in its own file (RacesCommand.cpp ...).
struct HeadlessCommand {
    Command id;
    const char* word;                       // "--races"
    const char* shortWord = nullptr;        // "-h", or null
    bool answersAlone = false;              // --help, --version: the other words are not looked at
    bool outPath = false;                   // an OUT word first
    RaceWords raceWords = RaceWords::None;  // then VENUE RACE, or --all where allowed
    bool tableOptions = false;              // takes --columns, --sort and --marks
    bool readsCsv = false;                  // its file is a CSV to read, not a runner file
    bool horseWord = false;                 // HORSE comes before its files
    bool tidyOptions = false;               // takes --tidy, --codes and --bom
    bool noCodes = false;                   // with tidyOptions: --tidy and --bom only
    bool manyFiles = false;                 // takes one runner file or folder or more (after
                                            // its CSV, when it reads one)
    bool seasonFiles = false;               // with --all (or without race words), takes one
                                            // runner file, folder or archive or more
    bool noFile = false;                    // takes no file: it reads the user's store only
    bool progressOption = false;            // takes --progress
    bool incrementalOption = false;         // takes --incremental
    bool scorecardOptions = false;          // takes --from, --to, --by, --venue, --surface,
                                            // --distance and --class
    BilingualLiteral needs = {};            // the message when its words are missing
    const char* usage = nullptr;            // its lines of --help, Japanese and English
    int (*run)(const CommandLine&) = nullptr;  // returns the exit status
};

extern const HeadlessCommand kRacesCommand;
extern const HeadlessCommand kTableCommand;
extern const HeadlessCommand kOddsCommand;
extern const HeadlessCommand kSheetCommand;
extern const HeadlessCommand kMarksCommand;
extern const HeadlessCommand kRaceMemosCommand;
extern const HeadlessCommand kImportMarksCommand;
extern const HeadlessCommand kImportFiguresCommand;
extern const HeadlessCommand kImportResultsCommand;
extern const HeadlessCommand kFiguresCommand;
extern const HeadlessCommand kWatchListCommand;
extern const HeadlessCommand kImportWatchCommand;
extern const HeadlessCommand kHorseNotesCommand;
extern const HeadlessCommand kImportHorseNotesCommand;
extern const HeadlessCommand kExportDbCommand;
extern const HeadlessCommand kDaysCommand;
extern const HeadlessCommand kHistoryCommand;
extern const HeadlessCommand kScorecardCommand;
extern const HeadlessCommand kItemsCommand;
extern const HeadlessCommand kVersionCommand;
extern const HeadlessCommand kHelpCommand;

// Every command, in the order of --help.
std::span<const HeadlessCommand* const> HeadlessCommands();

// The command of that word ("--races", "-h"), or null.
const HeadlessCommand* FindHeadlessCommand(std::string_view word);

// Runs a headless command (every command but the window) and returns the exit status.
int RunHeadless(const CommandLine& line);

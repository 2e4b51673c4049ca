#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Bilingual.h"
#include "race/SortDescription.h"
#include "season/Scorecard.h"

// What a command line asks for. Each command but the window is one file of src/cli, listed
// in the command table (HeadlessCommand.h).
enum class Command {
    Window,
    Help,
    Version,
    Races,
    Table,
    Odds,
    Sheet,
    Marks,
    RaceMemos,
    ImportMarks,
    ImportFigures,
    ImportResults,
    Figures,
    ExportDb,
    Days,
    History,
    WatchList,
    ImportWatch,
    HorseNotes,
    ImportHorseNotes,
    Scorecard,
    Items,
};

struct CommandLine {
    Command command = Command::Window;
    // The words that follow the command word, taken whatever they look like.
    std::string outPath;    // OUT, for a command that writes a file
    bool allRaces = false;  // --all in place of VENUE RACE
    std::string venue;
    std::string race;
    std::string runnerFile;
    std::string csvFile;                      // the CSV an --import-... command reads
    std::string horse;                        // HORSE of --history: a code or a name (UTF-8)
    std::optional<std::vector<int>> columns;  // --columns, checked: items 0..55, at most 17
    std::optional<std::string> columnSet;     // --column-set: a named column set (UTF-8)
    std::vector<SortLevel> sortKeys;          // --sort, checked; empty: the file's order
    bool marks = false;                       // --marks behind --table or --sheet
    bool tidy = false;                        // --tidy: the analysis form of the output
    bool codes = false;                       // --codes: with --tidy, the codes beside
    bool bom = false;                         // --bom: a UTF-8 byte order mark first
    bool progress = false;                    // --progress: the progress line, terminal or not
    bool incremental = false;                 // --incremental: only the days that changed
    std::vector<std::string> runnerFiles;     // the files (or folders) of --export-db,
                                              // --import-figures, and of --races, --table
                                              // --all and --odds --all (runnerFile too when
                                              // there is one)
    ScorecardQuery scorecard;  // --from, --to, --by, --venue, --surface, --distance, --class
    // For the window toolkit (program name first): the words before "--" as given, those
    // after it made unmistakable for options ("-3R" becomes "./-3R").
    std::vector<std::string> windowArgs;
};

constexpr int kUsageError = 2;

struct ParsedCommandLine {
    CommandLine line;
    BilingualText error;  // when not empty: what was wrong; the program ends with kUsageError
};

// args[0] is the program's name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The value of --columns: item numbers 0..55 (or f:FIGURE, r:COLUMN) separated by commas, at
// most 17 of them; an empty text stands for items 0 to 16. For the analysis form (tidy) the
// count is not limited and "all" stands for every item 0 to 55; without it "all" is refused.
// Returns the message saying what is wrong, or none.
BilingualText ParseColumnList(std::string_view text, std::vector<int>& items, bool tidy = false);
// The value of --sort: one to three item numbers, each optionally followed by a (ascending)
// or d (descending, the default), separated by commas. Returns a message or none.
BilingualText ParseSortKeys(std::string_view text, std::vector<SortLevel>& keys);

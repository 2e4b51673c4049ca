// The command line's parsing, without a process.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "items/Columns.h"

namespace {

// Splits at white space and puts the program's name in front, as in argv. The word '' becomes an
// empty argument, which could not be written otherwise. There is no other quoting, so an argument
// in these tests cannot contain a space.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words{"kebario"};
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w == "''" ? std::string() : w);
    return words;
}

// Takes the line without the program's name. Faults come back in the result's error, so a test can
// look at both the error and what was read.
ParsedCommandLine Parse(const std::string& line) {
    return ParseCommandLine(Words(line));
}

// The two words behind --table or --odds are VENUE and RACE even when they begin with a dash: in
// "--table -h --help day.txt" they are "-h" and "--help". Once both places are filled, as in
// "--table 05 1R -h", the same word asks for help again.
TEST(CommandLine, WordsBehindACommandAreItsOwn) {
    // The expected fields of one line. With --all the venue and race stay empty. For the window
    // the runner file stays empty too, since its words are passed on in windowArgs.
    struct Case {
        const char* line;
        Command command;
        const char* venue;
        const char* race;
        bool all;
        const char* runnerFile;
    } cases[] = {
        {"--table 05 -3R day.txt", Command::Table, "05", "-3R", false, "day.txt"},
        {"--table -h --help day.txt", Command::Table, "-h", "--help", false, "day.txt"},
        {"--table -- --sort -3R day.txt", Command::Table, "--sort", "-3R", false, "day.txt"},
        {"--table --all day.txt", Command::Table, "", "", true, "day.txt"},
        {"day.txt --table 05:東京 11R", Command::Table, "05:東京", "11R", false, "day.txt"},
        {"--races -- -day.txt", Command::Races, "", "", false, "-day.txt"},
        {"--table 05 1R -- --columns", Command::Table, "05", "1R", false, "--columns"},
        {"--races day.txt", Command::Races, "", "", false, "day.txt"},
        {"--bogus --help", Command::Help, "", "", false, ""},
        {"--table 05 1R -h", Command::Help, "05", "1R", false, ""},
        {"--version", Command::Version, "", "", false, ""},
        {"--odds 05 -3R day.txt", Command::Odds, "05", "-3R", false, "day.txt"},
        {"--sheet -o.pdf --all day.txt", Command::Sheet, "", "", true, "day.txt"},
        {"--sheet out.pdf 05 -3R --sort 1a day.txt", Command::Sheet, "05", "-3R", false, "day.txt"},
        {"-style fusion day.txt", Command::Window, "", "", false, ""},
    };
    // Every line here must be accepted, even "--bogus --help", where the request for help wins
    // over the unknown option.
    for (const Case& c : cases) {
        ParsedCommandLine p = Parse(c.line);
        EXPECT_TRUE(p.error.empty()) << c.line << p.error.english;
        EXPECT_EQ(p.line.command, c.command) << c.line;
        EXPECT_EQ(p.line.venue, c.venue) << c.line;
        EXPECT_EQ(p.line.race, c.race) << c.line;
        EXPECT_EQ(p.line.allRaces, c.all) << c.line;
        // A request for help leaves open which file was read, so that field is compared for the
        // other commands only.
        if (c.command != Command::Help) {
            EXPECT_EQ(p.line.runnerFile, c.runnerFile) << c.line;
        }
    }
}

// --marks: a command of its own, or behind --table and --sheet their option; --import-marks
// names a CSV, not a runner file.
TEST(CommandLine, MarksAsCommandAndAsOption) {
    // marks is the option, not the command: it is false for "--marks --all day.txt", where the
    // command itself says it, and true for "--table --all --marks day.txt".
    struct Case {
        const char* line;
        Command command;
        bool marks;
        const char* runnerFile;
        const char* csvFile;
    } cases[] = {
        {"--marks 05 11R day.txt", Command::Marks, false, "day.txt", ""},
        {"--marks --all day.txt", Command::Marks, false, "day.txt", ""},
        {"--table 05 11R --marks day.txt", Command::Table, true, "day.txt", ""},
        {"--table --all --marks day.txt", Command::Table, true, "day.txt", ""},
        {"day.txt --sheet out.pdf --all --marks", Command::Sheet, true, "day.txt", ""},
        {"--table 05 11R day.txt", Command::Table, false, "day.txt", ""},
        {"--import-marks notes.csv", Command::ImportMarks, false, "", "notes.csv"},
    };
    // Both file fields are compared for each line, so a name that lands in the wrong one is
    // noticed: notes.csv must be in csvFile and leave runnerFile empty.
    for (const Case& c : cases) {
        ParsedCommandLine p = Parse(c.line);
        EXPECT_TRUE(p.error.empty()) << c.line << p.error.english;
        EXPECT_EQ(p.line.command, c.command) << c.line;
        EXPECT_EQ(p.line.marks, c.marks) << c.line;
        EXPECT_EQ(p.line.runnerFile, c.runnerFile) << c.line;
        EXPECT_EQ(p.line.csvFile, c.csvFile) << c.line;
    }
}

// The first lines combine the options of the analysis form with each other and with --marks. The
// later ones look at commands whose first word has a meaning of its own and whose other words are
// a list of files and folders.
TEST(CommandLine, AnalysisFormAndExportOptions) {
    ParsedCommandLine tidy = Parse("--table --all --codes --tidy --bom --marks day.txt");
    EXPECT_TRUE(tidy.error.empty());
    EXPECT_TRUE(tidy.line.tidy && tidy.line.codes && tidy.line.bom && tidy.line.marks);
    // An option that was not given stays false while its neighbours are set.
    EXPECT_FALSE(tidy.line.progress);
    for (const char* line :
         {"--races --tidy day.txt", "--odds 05 1R --bom day.txt", "--marks --all --tidy day.txt"})
        EXPECT_TRUE(Parse(line).error.empty()) << line;
    // Several files and folders, whatever they look like after --.
    ParsedCommandLine db = Parse("--export-db out.sqlite a/KYB261219.txt --progress days -- -x");
    // The first word is the output. --progress between two inputs is still read as an option and
    // does not end the list, while -x behind "--" is an input like the others.
    EXPECT_TRUE(db.error.empty());
    EXPECT_EQ(db.line.command, Command::ExportDb);
    EXPECT_EQ(db.line.outPath, "out.sqlite");
    EXPECT_TRUE(db.line.progress);
    // The inputs keep the order of the command line, and neither the output path nor "--" is among
    // them.
    EXPECT_EQ(db.line.runnerFiles, (std::vector<std::string>{"a/KYB261219.txt", "days", "-x"}));
    // A CSV, then the days it is matched against.
    ParsedCommandLine figures = Parse("--import-figures own.csv a/KYB261219.txt days -- -x");
    // Read like --export-db, except that the first word goes to csvFile, not to outPath.
    EXPECT_TRUE(figures.error.empty()) << figures.error.english;
    EXPECT_EQ(figures.line.command, Command::ImportFigures);
    EXPECT_EQ(figures.line.csvFile, "own.csv");
    EXPECT_EQ(figures.line.runnerFiles,
              (std::vector<std::string>{"a/KYB261219.txt", "days", "-x"}));
    // This command lists what is there and is complete without a file; with one it is refused, as
    // FaultsSayWhatIsWrong checks.
    ParsedCommandLine list = Parse("--figures");
    EXPECT_TRUE(list.error.empty()) << list.error.english;
    EXPECT_EQ(list.line.command, Command::Figures);
}

// Each option fills one part of the query, and the words left over, here an index and a folder,
// become runnerFiles. The parser already turns names into numbers, so the query holds no text for
// a venue or an item.
TEST(CommandLine, ScorecardOptionsMakeItsQuery) {
    ParsedCommandLine p = Parse(
        "--scorecard --from 2027-01-09 --to 2027-03-28 --by rank:IDM(KYA) --venue 05,阪神 "
        "--surface ダート --distance 1401-1800 --class ３歳未勝利 --tidy a.sqlite days");
    // Stops the test here on a fault, since the comparisons below would only repeat it.
    ASSERT_TRUE(p.error.empty()) << p.error.english;
    EXPECT_EQ(p.line.command, Command::Scorecard);
    EXPECT_TRUE(p.line.tidy);
    EXPECT_EQ(p.line.runnerFiles, (std::vector<std::string>{"a.sqlite", "days"}));
    const ScorecardQuery& q = p.line.scorecard;
    EXPECT_EQ(q.from, "2027-01-09");
    EXPECT_EQ(q.to, "2027-03-28");
    // The item is given by its name, IDM(KYA), and kept by its number, 5.
    EXPECT_EQ(q.grouping, (ScorecardGrouping{ScorecardBy::Rank, 5, {}}));
    // A code and a name may be mixed in one list: 05 becomes 5 and 阪神 becomes 9, in the order
    // given.
    EXPECT_EQ(q.races.venues, (std::vector<int>{5, 9}));
    EXPECT_EQ(q.races.surface, "ダート");
    // The band 1401-1800 is split at the dash into its two limits.
    EXPECT_EQ(q.races.minDistance, 1401);
    EXPECT_EQ(q.races.maxDistance, 1800);
    EXPECT_EQ(q.races.raceClass, "３歳未勝利");
    // Without options: by mark over every day and race.
    ParsedCommandLine plain = Parse("--scorecard a.sqlite");
    // An empty date or venue list means no limit, so the plain command must leave them empty and
    // not fill in a value.
    ASSERT_TRUE(plain.error.empty()) << plain.error.english;
    EXPECT_EQ(plain.line.scorecard.grouping, ScorecardGrouping{});
    EXPECT_TRUE(plain.line.scorecard.from.empty() && plain.line.scorecard.races.venues.empty());
}

// What the window is started with: the program's name, the toolkit's options as they were given,
// and the file.
TEST(CommandLine, TheWindowGetsTheToolkitsOptionsAndSafeFileNames) {
    // "--" itself is not passed on. A file behind it that begins with a dash gets "./" in front,
    // so "-3R/KYA261219.txt" becomes "./-3R/KYA261219.txt" and the toolkit cannot take it for an
    // option; day.txt needs no change.
    struct Case {
        const char* line;
        std::vector<std::string> windowArgs;
    } cases[] = {
        {"", {"kebario"}},
        {"-platform offscreen day.txt", {"kebario", "-platform", "offscreen", "day.txt"}},
        {"-style fusion -- -3R/KYA261219.txt",
         {"kebario", "-style", "fusion", "./-3R/KYA261219.txt"}},
        {"-- day.txt", {"kebario", "day.txt"}},
    };
    // An empty line is no fault either: it opens the window with the program's name alone.
    for (const Case& c : cases) {
        ParsedCommandLine p = Parse(c.line);
        EXPECT_TRUE(p.error.empty()) << c.line << p.error.english;
        EXPECT_EQ(p.line.command, Command::Window) << c.line;
        EXPECT_EQ(p.line.windowArgs, c.windowArgs) << c.line;
    }
}

// --races, --table --all and --odds --all take any number of runner files, folders and
// archives; one of them is also the runner file of a single day.
TEST(CommandLine, SeasonCommandsTakeSeveralFiles) {
    // runnerFiles has every input, and runnerFile is filled only when there is exactly one:
    // "--odds --all day.zip" sets both, "--races a.txt dir b.zip" leaves runnerFile empty. Code
    // that reads runnerFile must therefore expect it to be empty.
    struct Case {
        const char* line;
        Command command;
        std::vector<std::string> files;
        const char* runnerFile;
    } cases[] = {
        {"--races a.txt dir b.zip", Command::Races, {"a.txt", "dir", "b.zip"}, ""},
        {"--races --tidy day.txt", Command::Races, {"day.txt"}, "day.txt"},
        {"--table --all dir -- -x.txt", Command::Table, {"dir", "-x.txt"}, ""},
        {"--odds --all --tidy a.txt b.txt", Command::Odds, {"a.txt", "b.txt"}, ""},
        {"--odds --all day.zip", Command::Odds, {"day.zip"}, "day.zip"},
    };
    // The two fields are compared together, since a change to one can easily leave the other
    // behind.
    for (const Case& c : cases) {
        ParsedCommandLine p = Parse(c.line);
        EXPECT_TRUE(p.error.empty()) << c.line << ": " << p.error.english;
        EXPECT_EQ(p.line.command, c.command) << c.line;
        EXPECT_EQ(p.line.runnerFiles, c.files) << c.line;
        EXPECT_EQ(p.line.runnerFile, c.runnerFile) << c.line;
    }
}

// Compares the whole English message, so a changed wording or a new option in one of the lists has
// to be changed here too. Where a line has more than one fault, the row also fixes which of them
// is reported: "--races day.txt --tabel" names the unknown word.
TEST(CommandLine, FaultsSayWhatIsWrong) {
    // error is the message without its ending " (see --help)", which the loop adds for all rows.
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"--bogus", "unknown option: --bogus"},
        {"--races -x day.txt", "unknown option: -x"},
        {"-V", "unknown option: -V"},  // no window is tried for a mistyped option
        {"-V day.txt", "unknown option: -V"},
        {"--races day.txt --tabel", "unknown option: --tabel"},
        {"--races --table 05 1R day.txt", "--races and --table exclude each other"},
        {"--races", "--races needs RUNNERFILE (or a folder or an archive)"},
        {"--table 05 1R a.txt b.txt", "--table needs VENUE RACE (or --all) and RUNNERFILE"},
        {"--odds 05 1R a.txt b.txt", "--odds needs VENUE RACE (or --all) and RUNNERFILE"},
        {"--table 05", "--table needs VENUE RACE (or --all) and RUNNERFILE"},
        {"--table --all", "--table needs VENUE RACE (or --all) and RUNNERFILE"},
        {"--table 05 1R", "--table needs VENUE RACE (or --all) and RUNNERFILE"},
        {"--all day.txt",
         "--all stands for VENUE RACE behind --table, --odds, --sheet, --marks and --race-memos"},
        {"--table 05 1R --all day.txt",
         "--all stands for VENUE RACE behind --table, --odds, --sheet, --marks and --race-memos"},
        {"--odds --all", "--odds needs VENUE RACE (or --all) and RUNNERFILE"},
        {"--sheet out.pdf --all a.txt b.txt",
         "--sheet needs OUT.pdf, VENUE RACE or --all, and RUNNERFILE"},
        {"--columns 1 day.txt", "--columns, --column-set and --sort belong to --table and --sheet"},
        {"--races --sort 5 day.txt",
         "--columns, --column-set and --sort belong to --table and --sheet"},
        {"--odds 05 1R --sort 5 day.txt",
         "--columns, --column-set and --sort belong to --table and --sheet"},
        {"--odds 05 1R", "--odds needs VENUE RACE (or --all) and RUNNERFILE"},
        {"--sheet out.pdf", "--sheet needs OUT.pdf, VENUE RACE or --all, and RUNNERFILE"},
        {"--table 05 1R day.txt --sort", "--sort needs a value"},
        {"--table 05 1R --sort 5 --sort 5 day.txt", "--sort is given more than once"},
        {"--table 05 1R --columns 1 --columns 2 day.txt", "--columns is given more than once"},
        {"--table 05 1R --columns 1,,2 day.txt",
         "--columns: an item number is missing between commas"},
        {"--table 05 1R --columns 1,2, day.txt",
         "--columns: an item number is missing between commas"},
        {"--table 05 1R --columns 56 day.txt",
         "--columns: \"56\" is not an "
         "item number 0-55, f:FIGURE or r:COLUMN"},
        {"--table 05 1R --columns 1,-2 day.txt",
         "--columns: \"-2\" is not an "
         "item number 0-55, f:FIGURE or r:COLUMN"},
        {"--table 05 1R --columns 1,2a day.txt",
         "--columns: \"2a\" is not an "
         "item number 0-55, f:FIGURE or r:COLUMN"},
        {"--table 05 1R --columns 99999999999 day.txt",
         "--columns: \"99999999999\" is "
         "not an item number 0-55, f:FIGURE or r:COLUMN"},
        {"--table 05 1R --columns 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17 day.txt",
         "--columns: 18 items, at most 17"},
        // Behind a command without table options --marks is a second command.
        {"--races day.txt --marks", "--races and --marks exclude each other"},
        {"--odds 05 1R --marks day.txt", "--odds and --marks exclude each other"},
        {"--table --all --marks --marks day.txt", "--marks is given more than once"},
        {"--marks --all --sort 5 day.txt",
         "--columns, --column-set and --sort belong to --table and --sheet"},
        {"--marks day.txt", "--marks needs VENUE RACE (or --all) and RUNNERFILE"},
        {"--import-marks", "--import-marks needs FILE.csv"},
        // The analysis form belongs to the commands of tables and lists.
        {"--sheet out.pdf --all --tidy day.txt",
         "--tidy, --codes and --bom belong to --races, --table, --odds, --marks, --race-memos, "
         "--watch-list, "
         "--horse-notes, --history and --scorecard"},
        {"--import-marks --bom notes.csv",
         "--tidy, --codes and --bom belong to --races, --table, --odds, --marks, --race-memos, "
         "--watch-list, "
         "--horse-notes, --history and --scorecard"},
        {"--races --codes day.txt", "--codes comes with --tidy"},
        {"--races --tidy --tidy day.txt", "--tidy is given more than once"},
        {"--table --all --progress day.txt", "--progress belongs to --export-db"},
        {"--export-db season.sqlite", "--export-db needs OUT.sqlite and RUNNERFILE (or a folder)"},
        {"--export-db", "--export-db needs OUT.sqlite and RUNNERFILE (or a folder)"},
        {"--export-db season.sqlite --tidy day.txt",
         "--tidy, --codes and --bom belong to --races, --table, --odds, --marks, --race-memos, "
         "--watch-list, "
         "--horse-notes, --history and --scorecard"},
        {"--import-marks a.csv b.csv", "--import-marks needs FILE.csv"},
        {"--import-figures", "--import-figures needs FILE.csv and RUNNERFILE (or a folder)"},
        {"--import-figures own.csv",
         "--import-figures needs FILE.csv and RUNNERFILE (or a folder)"},
        {"--import-figures own.csv --progress days", "--progress belongs to --export-db"},
        {"--figures own.csv", "--figures takes no file"},
        {"--watch-list list.csv", "--watch-list takes no file"},
        {"--horse-notes --tidy --codes",
         "--codes belongs to --races, --table, --odds, --marks and --history"},
        {"--import-watch", "--import-watch needs FILE.csv"},
        {"--import-horse-notes a.csv b.csv", "--import-horse-notes needs FILE.csv"},
        {"--import-watch --tidy list.csv",
         "--tidy, --codes and --bom belong to --races, --table, --odds, --marks, --race-memos, "
         "--watch-list, "
         "--horse-notes, --history and --scorecard"},
        {"--figures --marks", "--figures and --marks exclude each other"},
        {"--table 05 1R --columns 0,r:11 day.txt",
         "--columns: \"r:11\" is not an item number 0-55, f:FIGURE or r:COLUMN"},
        {"--table 05 1R --columns 0,1 --column-set 芝 day.txt",
         "--columns and --column-set exclude each other"},
        {"--races --column-set 芝 day.txt",
         "--columns, --column-set and --sort belong to --table and --sheet"},
        // The scorecard's options and their values.
        {"--races --from 2027-01-09 day.txt",
         "--from, --to, --by, --venue, --surface, --distance and --class belong to --scorecard"},
        {"--scorecard", "--scorecard needs FOLDER, ARCHIVE or INDEX"},
        {"--scorecard --by mark --by watch a.sqlite", "--by is given more than once"},
        {"--scorecard a.sqlite --class", "--class needs a value"},
        {"--scorecard --from 2027-1-9 a.sqlite",
         "--from: \"2027-1-9\" is not a date (write it as 2027-01-09)"},
        {"--scorecard --to 2027-02-30x a.sqlite",
         "--to: \"2027-02-30x\" is not a date (write it as 2027-01-09)"},
        {"--scorecard --from 2027-02-01 --to 2027-01-31 a.sqlite", "--from is later than --to"},
        {"--scorecard --by rank:1 a.sqlite",
         "--by: \"rank:1\" is no grouping (mark, watch, rank:ITEM, rank:f:FIGURE)"},
        {"--scorecard --venue 大井 a.sqlite",
         "--venue: \"大井\" is no venue (05 or 東京, several separated by commas)"},
        {"--scorecard --surface 障害 a.sqlite", "--surface: \"障害\": 芝 (turf) or ダート (dirt)"},
        {"--scorecard --distance 1800-1400 a.sqlite",
         "--distance: \"1800-1400\" is no distance band (-1400, 1401-1800, 2201-)"},
        {"--scorecard --codes --tidy a.sqlite",
         "--codes belongs to --races, --table, --odds, --marks and --history"},
        {"--table 05 1R --sort 5,6,7,8 day.txt",
         "--sort takes one to three item numbers 0-55 (or f:FIGURE, r:COLUMN), each optionally "
         "followed by a or d, "
         "separated by commas"},
    };
    // Parsing must come back with a message for each of these lines, also for a number too large
    // for an int such as 99999999999.
    for (const Case& c : cases) {
        ParsedCommandLine p = Parse(c.line);
        EXPECT_EQ(p.error.english, std::string(c.error) + " (see --help)") << c.line;
        // Each fault is said in Japanese too, and points to --help in it.
        EXPECT_TRUE(p.error.japanese.ends_with(" (--help を見てください)")) << c.line;
        // The check of the ending alone would accept a message that is nothing but the pointer to
        // --help, so the text must also be longer than that.
        EXPECT_GT(p.error.japanese.size(), std::string_view(" (--help を見てください)").size())
            << c.line;
    }
}

// The Japanese line of each kind of fault.
TEST(CommandLine, FaultsSayItInJapaneseToo) {
    // One or a few lines for each kind of message, not every line of the English test; that one
    // checks only the ending of the Japanese text. The common ending is left out here as well.
    struct Case {
        const char* line;
        const char* japanese;
    } cases[] = {
        {"--bogus", "--bogus というｵﾌﾟｼｮﾝはありません"},
        {"--races -x day.txt", "-x というｵﾌﾟｼｮﾝはありません"},
        {"--races --table 05 1R day.txt", "--races と --table は一緒に使えません"},
        {"--races", "--races には RUNNERFILE (またはﾌｫﾙﾀﾞ、書庫) が要ります"},
        {"--table 05", "--table には VENUE RACE (または --all) と RUNNERFILE が要ります"},
        {"--odds 05 1R", "--odds には VENUE RACE (または --all) と RUNNERFILE が要ります"},
        {"--sheet out.pdf", "--sheet には OUT.pdf、VENUE RACE または --all、RUNNERFILE が要ります"},
        {"--marks day.txt", "--marks には VENUE RACE (または --all) と RUNNERFILE が要ります"},
        {"--import-marks", "--import-marks には FILE.csv が一つ要ります"},
        {"--export-db", "--export-db には OUT.sqlite と RUNNERFILE (またはﾌｫﾙﾀﾞ) が要ります"},
        {"--all day.txt",
         "--all は --table, --odds, --sheet, --marks と --race-memos の VENUE RACE "
         "に代わるものです"},
        {"--columns 1 day.txt",
         "--columns、--column-set と --sort は --table と --sheet のｵﾌﾟｼｮﾝです"},
        {"--sheet out.pdf --all --tidy day.txt",
         "--tidy, --codes と --bom は --races, --table, --odds, --marks, --race-memos, "
         "--watch-list, "
         "--horse-notes, --history と --scorecard のｵﾌﾟｼｮﾝです"},
        {"--table --all --progress day.txt", "--progress は --export-db のｵﾌﾟｼｮﾝです"},
        {"--races --codes day.txt", "--codes は --tidy と一緒に使います"},
        {"--table 05 1R day.txt --sort", "--sort の後に値が要ります"},
        {"--table 05 1R --sort 5 --sort 5 day.txt", "--sort が二度以上あります"},
        {"--table --all --marks --marks day.txt", "--marks が二度以上あります"},
        {"--table 05 1R --columns 1,,2 day.txt", "--columns: カンマの間に項目番号がありません"},
        {"--table 05 1R --columns 56 day.txt",
         "--columns: 「56」 は項目番号 0-55、f:指数名、r:項目 のどれでもありません"},
        {"--table 05 1R --columns 0,1 --column-set 芝 day.txt",
         "--columns と --column-set は同時に使えません"},
        {"--table 05 1R --columns 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17 day.txt",
         "--columns: 項目が 18 個あります (17 個まで)"},
        {"--table 05 1R --sort 5,6,7,8 day.txt",
         "--sort には項目番号 0-55 (または f:指数名、r:項目) を一つから三つ、カンマで区切って"
         "指定します (それぞれ後に a か d を付けられます)"},
    };
    // Compares the whole text, so the names of the options inside the Japanese sentence are
    // checked too.
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.line).error.japanese,
                  std::string(c.japanese) + " (--help を見てください)")
            << c.line;
}

// Calls the list's parser directly, without a command around it. Accepted lists only; the refused
// ones are among the faults above.
TEST(CommandLine, ColumnLists) {
    struct Case {
        const char* text;
        // The order is kept and an item may come twice, as in "6,6". An empty text gives the 17
        // items 0 to 16. "f:" names a figure, "r:" the rank by a column, and "r:f:" the rank by a
        // figure. The expected numbers of these come from FigureColumn and RankColumnOf, so the
        // test is not tied to particular values.
        std::vector<int> items;
    } cases[] = {
        {"", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"0,1,5,2", {0, 1, 5, 2}},
        {"55", {55}},
        {"6,6", {6, 6}},
        {"0,1,2,3,4,5,6,11,14,17,6,7,19,21,18,10,23",
         {0, 1, 2, 3, 4, 5, 6, 11, 14, 17, 6, 7, 19, 21, 18, 10, 23}},
        {"0,1,f:スピード,5,r:5,r:f:スピード",
         {0, 1, FigureColumn("スピード"), 5, RankColumnOf(5),
          RankColumnOf(FigureColumn("スピード"))}},
    };
    for (const Case& c : cases) {
        // A new list for each row, so no items are left from the row before.
        std::vector<int> items;
        // The parser returns its message; an empty one means the text was accepted.
        EXPECT_TRUE(ParseColumnList(c.text, items).empty()) << c.text;
        EXPECT_EQ(items, c.items) << c.text;
    }
    // An empty value and no option at all are different: the first sets the 17 standard items, the
    // second leaves the optional empty, so the caller can tell that nothing was chosen.
    ParsedCommandLine p = Parse("--table 05 1R --columns '' day.txt");
    EXPECT_TRUE(p.error.empty());
    // Has to stop the test, since the next line reads through the optional.
    ASSERT_TRUE(p.line.columns);
    EXPECT_EQ(p.line.columns->size(), 17u);
    EXPECT_FALSE(Parse("--table 05 1R day.txt").line.columns);
}

// An option may stand before, between or behind VENUE and RACE, and its value is not counted as
// one of them: in "--table --columns 0,5 --sort 5a 05 --marks 1R day.txt" the venue is 05 and the
// race 1R.
TEST(CommandLine, OptionsStandAnywhereAfterTheCommandWord) {
    // The fields follow the order of the rows' values, with the four flags as tidy, codes, bom,
    // marks. An option's value is taken even if it looks like a venue: in "--table --sort 05 1R
    // day.txt" the sort takes 05, so 1R and day.txt fill VENUE and RACE and the file is missing.
    struct Case {
        const char* line;
        const char* venue;
        const char* race;
        bool all;
        bool tidy, codes, bom, marks;
        const char* file;
        // Rows that are accepted leave this out and get the empty text.
        const char* error = "";  // the English message's start, when refused
    } cases[] = {
        {"--odds --tidy 05 11R day.txt", "05", "11R", false, true, false, false, false, "day.txt"},
        {"--odds 05 --tidy 11R day.txt", "05", "11R", false, true, false, false, false, "day.txt"},
        {"--table --tidy --all day.txt", "", "", true, true, false, false, false, "day.txt"},
        {"--table --bom --codes --tidy --marks --all day.txt", "", "", true, true, true, true, true,
         "day.txt"},
        {"--table --columns 0,5 --sort 5a 05 --marks 1R day.txt", "05", "1R", false, false, false,
         false, true, "day.txt"},
        {"--sheet --marks out.pdf --columns 0,5 05 1R day.txt", "05", "1R", false, false, false,
         false, true, "day.txt"},
        // "--" ends the options: the words after it are the command's as they are.
        {"--table -- --tidy 1R day.txt", "--tidy", "1R", false, false, false, false, false,
         "day.txt"},
        {"--table --tidy -- --all 1R day.txt", "--all", "1R", false, true, false, false, false,
         "day.txt"},
        // Options of other commands are refused as before, not taken for VENUE or OUT.
        {"--sheet --tidy out.pdf --all day.txt", "", "", true, true, false, false, false, "",
         "--tidy, --codes and --bom belong to "},
        {"--odds --columns 0,1 05 1R day.txt", "05", "1R", false, false, false, false, false, "",
         "--columns, --column-set and --sort belong to "},
        {"--table --sort 05 1R day.txt", "1R", "day.txt", false, false, false, false, false, "",
         "--table needs VENUE RACE (or --all) and RUNNERFILE (see --help)"},
        {"--odds --tidy 05", "", "", false, true, false, false, false, "",
         "--odds needs VENUE RACE (or --all) and RUNNERFILE (see --help)"},
    };
    for (const Case& c : cases) {
        ParsedCommandLine p = Parse(c.line);
        // For an accepted line this holds with any message, since every text starts with the empty
        // one; the next check is the one that demands no error there.
        EXPECT_TRUE(p.error.english.starts_with(c.error)) << c.line << ": " << p.error.english;
        EXPECT_EQ(p.error.empty(), !*c.error) << c.line;
        // The other fields of a refused row are not compared, so their values there only fill the
        // places.
        if (*c.error) continue;
        EXPECT_EQ(p.line.venue, c.venue) << c.line;
        EXPECT_EQ(p.line.race, c.race) << c.line;
        EXPECT_EQ(p.line.allRaces, c.all) << c.line;
        EXPECT_EQ(p.line.tidy, c.tidy) << c.line;
        EXPECT_EQ(p.line.codes, c.codes) << c.line;
        EXPECT_EQ(p.line.bom, c.bom) << c.line;
        EXPECT_EQ(p.line.marks, c.marks) << c.line;
        EXPECT_EQ(p.line.runnerFile, c.file) << c.line;
    }
}

// "all" is a word of its own for --columns: it must stand alone and in small letters, so "all,5"
// and "ALL" are refused even with --tidy. --tidy may come before or after it, which means the
// number of columns can be judged only once the whole line is read.
TEST(CommandLine, EveryItemForTheAnalysisFormOnly) {
    // The items 0 to 55 in order, 56 in all, which is what "all" has to give.
    std::vector<int> every;
    for (int n = 0; n <= 55; ++n) every.push_back(n);
    // One item more than the 17 the display form takes, so the same list is accepted with --tidy
    // and refused without it.
    const std::string eighteen = "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17";
    struct Case {
        std::string line;
        std::vector<int> columns;  // empty: refused
    } cases[] = {
        {"--table 05 1R --columns all --tidy day.txt", every},
        {"--table --all --tidy --codes --columns all day.txt", every},
        {"--table 05 1R --tidy --columns " + eighteen + " day.txt",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
        // The display form and the sheet keep to 17 columns.
        {"--table 05 1R --columns all day.txt", {}},
        {"--sheet out.pdf --all --columns all day.txt", {}},
        {"--table 05 1R --columns " + eighteen + " day.txt", {}},
        {"--table 05 1R --tidy --columns all,5 day.txt", {}},
        {"--table 05 1R --tidy --columns ALL day.txt", {}},
    };
    // The expected list decides both checks: an empty one demands an error, any other demands none
    // and exactly these columns.
    for (const Case& c : cases) {
        ParsedCommandLine p = Parse(c.line);
        EXPECT_EQ(p.error.empty(), !c.columns.empty()) << c.line << " " << p.error.english;
        if (!c.columns.empty()) {
            // Leaves the test if the columns are not set, before the next line reads them.
            ASSERT_TRUE(p.line.columns) << c.line;
            EXPECT_EQ(*p.line.columns, c.columns) << c.line;
        }
    }
    // "all" gets a message that names --tidy as the way out, not the one that counts the items, as
    // for a list of 18.
    EXPECT_EQ(Parse("--table 05 1R --columns all day.txt").error.english,
              "--columns all comes with --tidy (the display form shows at most 17 items) (see "
              "--help)");
}

// A number may be followed by a or d. Refused are a number above 55, another letter, an empty text
// or part, and leading zeros: "005" is no way to write 5.
TEST(CommandLine, SortKeys) {
    struct Case {
        const char* text;
        // The second value is true for descending, which is also the direction without a letter:
        // "5" and "5d" mean the same, and "5a" gives false. Behind a figure's name a last a or d
        // is taken as the direction, so "f:d" has no name left and is refused.
        std::vector<SortLevel> keys;  // empty: refused
    } cases[] = {
        {"5", {{5, true}}},
        {"5a", {{5, false}}},
        {"12a,7d,3", {{12, false}, {7, true}, {3, true}}},
        {"55d", {{55, true}}},
        {"56", {}},
        {"5x", {}},
        {"", {}},
        {"5,", {}},
        {"a", {}},
        {"005", {}},
        // A figure's direction letter is always read as such.
        {"f:スピードd,r:5a",
         {{static_cast<std::int16_t>(FigureColumn("スピード")), true},
          {static_cast<std::int16_t>(RankColumnOf(5)), false}}},
        {"f:スピード", {{static_cast<std::int16_t>(FigureColumn("スピード")), true}}},
        {"f:d", {}},
        {"r:11", {}},
    };
    // Accepted and refused texts go through the same two checks, and the parser's empty message
    // stands for success.
    for (const Case& c : cases) {
        std::vector<SortLevel> keys;
        EXPECT_EQ(ParseSortKeys(c.text, keys).empty(), !c.keys.empty()) << c.text;
        // This holds for refused texts too: after "5," the list must be empty, without the 5 that
        // was read before the fault.
        EXPECT_EQ(keys, c.keys) << c.text;
    }
}

}  // namespace

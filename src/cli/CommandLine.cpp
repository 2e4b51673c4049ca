/*
 * Turns the program's argument words into either a headless command with its options and files or
 * the arguments for opening the window, together with the first fault found. CommandLineParser
 * goes over the words once, moving a shared index that option and command readers also advance
 * when they take further words. Checks that depend on the whole line, such as whether an option
 * suits the command, wait until that pass is over. The list parsers for columns and sort keys
 * return an empty message on success, which is also how the rest of the code tells that nothing
 * failed.
 */
#include "cli/CommandLine.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <tuple>

#include "cli/HeadlessCommand.h"
#include "items/ColumnCatalog.h"
#include "items/Columns.h"
#include "items/ItemTable.h"

namespace {

// A text shorter than the prefix is simply unequal: substr cuts the count to what is there, and
// position 0 is valid even in an empty text.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// "--table", "--table and --sheet", "--table, --sheet and --marks" (Japanese: "--table と
// --sheet" ...): the words of the commands that pass the test.
BilingualText CommandWords(bool (*takes)(const HeadlessCommand&)) {
    // The test is a plain function pointer, so the lambdas handed in below must capture nothing.
    // The words keep the order of HeadlessCommands().
    std::vector<const char*> words;
    for (const HeadlessCommand* command : HeadlessCommands())
        if (takes(*command)) words.push_back(command->word);
    BilingualText text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // With one word, i == 0 is also the last, so the first-word test has to come first or the
        // text would open with " and ". Three words get "", ", " and " and " before them.
        const bool last = i + 1 == words.size();
        text.japanese += (i == 0 ? "" : last ? " と " : ", ") + std::string(words[i]);
        text.english += (i == 0 ? "" : last ? " and " : ", ") + std::string(words[i]);
    }
    return text;
}

// The commands that take --columns, --sort and --marks.
BilingualText TableOptionCommands() {
    return CommandWords([](const HeadlessCommand& c) { return c.tableOptions; });
}

// The commands that take --tidy, --codes and --bom.
BilingualText TidyOptionCommands() {
    return CommandWords([](const HeadlessCommand& c) { return c.tidyOptions; });
}

// The commands that take --codes.
BilingualText CodesOptionCommands() {
    return CommandWords([](const HeadlessCommand& c) { return c.tidyOptions && !c.noCodes; });
}

// The commands that take --incremental.
BilingualText IncrementalCommands() {
    return CommandWords([](const HeadlessCommand& c) { return c.incrementalOption; });
}

// The commands that take --progress.
BilingualText ProgressCommands() {
    return CommandWords([](const HeadlessCommand& c) { return c.progressOption; });
}

// The commands that take --from, --to, --by, --venue, --surface, --distance and --class.
BilingualText ScorecardOptionCommands() {
    return CommandWords([](const HeadlessCommand& c) { return c.scorecardOptions; });
}

// CheckScorecardWords has a branch for each of these, with --class as its final else. A word added
// here without a branch there would be stored as the race class.
constexpr const char* kScorecardOptions[] = {"--from",    "--to",       "--by",   "--venue",
                                             "--surface", "--distance", "--class"};

bool IsScorecardOption(std::string_view word) {
    return std::find(std::begin(kScorecardOptions), std::end(kScorecardOptions), word) !=
           std::end(kScorecardOptions);
}

// 2027-01-09: four, two and two digits; the month and day in their ranges.
bool IsIsoDate(std::string_view text) {
    // The length test comes first because the fixed positions below reach up to index 9.
    // "2027-1-9" has 8 characters and stops here.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    // Both values are read from characters already known to be digits, so "09" gives 0 * 10 + 9 =
    // 9.
    const int month = (text[5] - '0') * 10 + (text[6] - '0');
    const int day = (text[8] - '0') * 10 + (text[9] - '0');
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// The commands that take --all in place of VENUE RACE.
BilingualText AllRacesCommands() {
    return CommandWords(
        [](const HeadlessCommand& c) { return c.raceWords == RaceWords::VenueRaceOrAll; });
}

// The message of an option that belongs to other commands.
BilingualText BelongsTo(const std::string& japaneseOptions, const std::string& englishOptions,
                        const BilingualText& commands) {
    // A space in the English list means more than one option: "--codes" gets "belongs to",
    // "--tidy, --codes and --bom" gets "belong to".
    const bool several = englishOptions.find(' ') != std::string::npos;
    return {japaneseOptions + " は " + commands.japanese + " のｵﾌﾟｼｮﾝです",
            englishOptions + (several ? " belong to " : " belongs to ") + commands.english};
}

BilingualText UnknownOption(const std::string& word) {
    return {word + " というｵﾌﾟｼｮﾝはありません", "unknown option: " + word};
}

BilingualText GivenTwice(const std::string& option) {
    return {option + " が二度以上あります", option + " is given more than once"};
}

// 「56」, as the marks' messages quote a word.
std::string Quoted(std::string_view text) {
    return "\u300c" + std::string(text) + "\u300d";
}

// A decimal item number 0..55 of digits only, else -1.
int ItemNumber(std::string_view token) {
    if (token.empty()) return -1;
    int n = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return -1;
        // Capping at kItemCount keeps a long run of digits from overflowing, and a capped value
        // stays out of range whatever follows. With 56 items, "100" goes 1, 10, 56 and ends as -1.
        n = std::min(n * 10 + (c - '0'), kItemCount);
    }
    return n < kItemCount ? n : -1;
}

// Empty pieces are kept so that the callers can refuse them: "3,,5" gives "3", "" and "5", and an
// empty text gives one empty token. The result therefore has at least one element. The tokens are
// views into the text, which must outlive them.
std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> tokens;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        tokens.push_back(
            text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) return tokens;
        // After a trailing comma, start equals the text's size, which substr still accepts; that
        // yields the final empty token.
        start = comma + 1;
    }
}

// The window toolkit's own options (QApplication's and its platforms'), which the window takes
// on the command line; a second dash is allowed as Qt allows it.
bool IsToolkitOption(std::string_view word) {
    static constexpr std::string_view kOptions[] = {"platform",      "platformpluginpath",
                                                    "platformtheme", "plugin",
                                                    "qmljsdebugger", "qwindowgeometry",
                                                    "qwindowicon",   "qwindowtitle",
                                                    "reverse",       "session",
                                                    "style",         "stylesheet",
                                                    "widgetcount",   "display",
                                                    "geometry",      "title",
                                                    "name",          "visual",
                                                    "ncols",         "cmap",
                                                    "nograb",        "dograb",
                                                    "sync",          "fn",
                                                    "font",          "bg",
                                                    "background",    "fg",
                                                    "foreground",    "btn",
                                                    "button",        "im",
                                                    "inputstyle",    "graphicssystem"};
    // The emptiness test guards word[0].
    if (word.empty() || word[0] != '-') return false;
    word.remove_prefix(1);
    for (std::string_view option : kOptions)
        if (word == option) return true;
    return false;
}

// Reads the words one by one, then checks what they add up to. The first fault is kept; a
// later --help still answers.
class CommandLineParser {
  public:
    // Keeps a reference, not a copy, so the argument vector must live until Parse() has returned.
    explicit CommandLineParser(const std::vector<std::string>& args) : args_(args) {}

    // Meant for one call per parser, since the result and the message are moved out at the end.
    ParsedCommandLine Parse() {
        line_.windowArgs.push_back(args_.empty() ? std::string("kebario") : args_[0]);
        // The index is a member because ReadWord may take the words behind the current one. The
        // loop then goes on after the last word taken.
        for (i_ = 1; i_ < args_.size(); ++i_) ReadWord(args_[i_]);
        // An answering command returns an empty message, dropping any fault noted so far, and
        // skips the checks.
        if (answer_) {
            line_.command = answer_->id;
            return {std::move(line_), {}};
        }
        if (command_)
            CheckCommand();
        else
            CheckWindow();
        return {std::move(line_), std::move(error_)};
    }

  private:
    // Later faults are dropped, so the order of the calls decides what the user sees: faults met
    // while reading the words come before those of the checks. Callers carry on after a fault, and
    // what they store then does not matter, as the message is already set.
    void Fail(const BilingualText& message) {
        if (error_.empty())
            error_ = {message.japanese + " (--help を見てください)",
                      message.english + " (see --help)"};
    }
    // The command's words are missing.
    void FailNeeds(const HeadlessCommand& command) {
        Fail(BilingualText{command.needs.japanese, command.needs.english});
    }

    // The next word, whatever it looks like.
    bool Take(std::string& into) {
        // At the end of the line nothing changes and the caller reports what is missing. Otherwise
        // the index moves too, so the word is not read a second time: in "--sort --help" the
        // second word becomes the sort text and no help is shown.
        if (i_ + 1 >= args_.size()) return false;
        into = args_[++i_];
        return true;
    }

    void ReadWord(const std::string& word) {
        // Behind "--" a word is a file even with a leading dash. The window's copy of "-day.csv"
        // becomes "./-day.csv", so that the toolkit does not take it for an option, while
        // positional_ keeps it as typed.
        if (endOfOptions_) {
            positional_.push_back(word);
            line_.windowArgs.push_back(StartsWith(word, "-") ? "./" + word : word);
            return;
        }
        // The "--" itself is not passed on to the window's arguments.
        if (word == "--") {
            endOfOptions_ = true;
            return;
        }
        // Added before the word is understood. Without a command, a double-dash word ends in a
        // fault, so a faultless window line carries just the program's name, the single-dash words
        // and the positional ones.
        line_.windowArgs.push_back(word);
        // Has to be tested before the command lookup below, which would otherwise take the word
        // for a second command and report that the two exclude each other.
        if (word == "--marks" && command_ && command_->tableOptions) {
            // Behind --table or --sheet, the option; elsewhere the command.
            if (marks_) Fail(GivenTwice(word));
            marks_ = true;
        } else if (const HeadlessCommand* command = FindHeadlessCommand(word)) {
            // Commands that answer alone are kept apart from command_, so they do not clash with a
            // command that reads files. With --version and --help both given, --help wins in
            // either order.
            if (!command->answersAlone)
                ReadCommandWords(*command);
            else if (!answer_ || answer_->id != Command::Help)  // --help answers before the rest
                answer_ = command;
        } else if (word == "--tidy" || word == "--codes" || word == "--bom" ||
                   word == "--progress" || word == "--incremental") {
            // The reference lets one test for repetition serve all five flags; --incremental is
            // what remains after the four comparisons.
            bool& flag = word == "--tidy"       ? line_.tidy
                         : word == "--codes"    ? line_.codes
                         : word == "--bom"      ? line_.bom
                         : word == "--progress" ? line_.progress
                                                : line_.incremental;
            if (flag) Fail(GivenTwice(word));
            flag = true;
        } else if (word == "--columns" || word == "--sort" || word == "--column-set") {
            ReadOptionValue(word);
        } else if (IsScorecardOption(word)) {
            std::string value;
            // The value is taken as it stands, so "--distance -1400" works although the value
            // begins with a dash. emplace leaves an existing entry alone and returns false, which
            // is how a repeated option is noticed.
            if (!Take(value))
                Fail({word + " の後に値が要ります", word + " needs a value"});
            else if (!scorecardWords_.emplace(word, std::move(value)).second)
                Fail(GivenTwice(word));
        } else if (word == "--all") {
            // ReadCommandWords steps over an --all in its proper place, so one that arrives here
            // stands somewhere else.
            const BilingualText commands = AllRacesCommands();
            Fail({"--all は " + commands.japanese + " の VENUE RACE に代わるものです",
                  "--all stands for VENUE RACE behind " + commands.english});
        } else if (StartsWith(word, "--")) {
            Fail(UnknownOption(word));
        } else if (word.size() > 1 && word[0] == '-') {
            // A single-dash word cannot be judged yet: it may be the toolkit's if no command
            // follows. A lone "-" and an empty word fail the length test above and count as
            // positional.
            if (dashWord_.empty()) dashWord_ = word;
        } else {
            positional_.push_back(word);
        }
    }

    // OUT, then VENUE RACE or --all, as the command takes them.
    void ReadCommandWords(const HeadlessCommand& command) {
        // A second command is a fault, yet its own words are still read below, so that they do not
        // turn into stray files or options.
        if (command_) {
            const std::string first = command_->word;
            Fail({first + " と " + command.word + " は一緒に使えません",
                  first + " and " + command.word + " exclude each other"});
        }
        // Must be set before the words are read: ReadWord and IsMovedOption look at command_ to
        // decide whether --marks is an option here.
        command_ = &command;
        // A command without an output path counts as complete at this point; the later steps are
        // skipped once a word is missing.
        bool complete = !command.outPath || TakeCommandWord(line_.outPath);
        // Options are read first so that --all is also found behind them, as in "--tidy --all".
        // Behind a "--" the word is no longer special and is taken as the venue.
        if (complete && command.raceWords == RaceWords::VenueRaceOrAll) ReadMovedOptions();
        if (complete && command.raceWords == RaceWords::VenueRaceOrAll && !endOfOptions_ &&
            i_ + 1 < args_.size() && args_[i_ + 1] == "--all") {
            line_.allRaces = true;
            // Steps over --all, which the main loop would otherwise report as misplaced.
            ++i_;
        } else if (complete && command.raceWords != RaceWords::None) {
            // The race is not read when the venue is missing, and either gap ends in the same
            // message about what the command needs.
            complete = TakeCommandWord(line_.venue) && TakeCommandWord(line_.race);
        }
        if (!complete) FailNeeds(command);
    }

    // The options that may stand anywhere after the command word, among its own words too
    // (--odds --tidy 05 11R); any other word there is the command's, whatever it looks like.
    bool IsMovedOption(const std::string& word) const {
        return word == "--tidy" || word == "--bom" || word == "--codes" || word == "--columns" ||
               word == "--column-set" || word == "--sort" || word == "--progress" ||
               (word == "--marks" && command_ && command_->tableOptions);
    }

    // Reads those options (with their values) and a "--" that stand next.
    void ReadMovedOptions() {
        // Stops at the first word that is not such an option, leaving it for the caller, or once a
        // "--" has been read.
        while (!endOfOptions_ && i_ + 1 < args_.size()) {
            const std::string& next = args_[i_ + 1];
            if (next != "--" && !IsMovedOption(next)) return;
            // The index moves onto the option before ReadWord runs, so that an option with a value
            // finds that value as the next word.
            ++i_;
            ReadWord(next);
        }
    }

    // The command's next word after the options before it.
    bool TakeCommandWord(std::string& into) {
        // Behind a "--" no more options are read and the next word is taken directly, even one
        // spelled like an option.
        ReadMovedOptions();
        return Take(into);
    }

    void ReadOptionValue(const std::string& option) {
        // An optional slot tells an option given with an empty text from one not given, which
        // matters as ParseColumnList gives the empty text a meaning of its own.
        std::optional<std::string>& slot = option == "--columns" ? columnsText_
                                           : option == "--sort"  ? sortText_
                                                                 : line_.columnSet;
        // The value is taken even when the option is a repetition, so it cannot be mistaken for a
        // file; the first value stays in the slot.
        std::string value;
        if (!Take(value))
            Fail({option + " の後に値が要ります", option + " needs a value"});
        else if (slot)
            Fail(GivenTwice(option));
        else
            slot = std::move(value);
    }

    // The window: single-dash words and the words after them belong to the toolkit
    // (-platform offscreen), so the positional words are not counted here.
    void CheckWindow() {
        // A single-dash word the toolkit does not know (-V) is a mistyped option, not a reason
        // to try opening a window.
        if (!dashWord_.empty() && !IsToolkitOption(dashWord_)) Fail(UnknownOption(dashWord_));
        // There is no command here, so the mere presence of one of these options is the fault.
        if (columnsText_ || sortText_ || line_.columnSet)
            Fail(BelongsTo("--columns、--column-set と --sort",
                           "--columns, --column-set and --sort", TableOptionCommands()));
        // Shared with CheckCommand; without a command each flag that is set leads to a message
        // naming the commands it belongs to.
        CheckFlags();
        CheckScorecardWords();
    }

    // The scorecard's options, read into its query.
    void CheckScorecardWords() {
        if (scorecardWords_.empty()) return;
        if (!command_ || !command_->scorecardOptions) {
            const std::string words = "--from, --to, --by, --venue, --surface, --distance";
            Fail(BelongsTo(words + " と --class", words + " and --class",
                           ScorecardOptionCommands()));
            return;
        }
        ScorecardQuery& query = line_.scorecard;
        // The map runs in the alphabetical order of the options, not in the order typed. With both
        // --venue and --by wrong, the message is about --by.
        for (const auto& [option, value] : scorecardWords_) {
            const std::string quoted = option + ": " + Quoted(value);
            const std::string english = option + ": \"" + value + "\"";
            if (option == "--from" || option == "--to") {
                if (!IsIsoDate(value))
                    Fail({quoted + " は日付ではありません (2027-01-09 の形で書きます)",
                          english + " is not a date (write it as 2027-01-09)"});
                (option == "--from" ? query.from : query.to) = value;
            } else if (option == "--by") {
                // The parsers used here return an empty optional for a value they refuse, and the
                // query then keeps what it had.
                const auto grouping = ParseScorecardGrouping(value);
                if (!grouping)
                    Fail(
                        {quoted + " は分け方ではありません (mark, watch, rank:項目, rank:f:指数名)",
                         english + " is no grouping (mark, watch, rank:ITEM, rank:f:FIGURE)"});
                else
                    query.grouping = *grouping;
            } else if (option == "--venue") {
                const auto venues = ParseVenues(value);
                if (!venues)
                    Fail({quoted + " は開催場所ではありません (05 か 東京、カンマで区切って複数)",
                          english + " is no venue (05 or 東京, several separated by commas)"});
                else
                    query.races.venues = *venues;
            } else if (option == "--surface") {
                if (value != "芝" && value != "ダート")
                    Fail(
                        {quoted + ": 芝 か ダート です", english + ": 芝 (turf) or ダート (dirt)"});
                query.races.surface = value;
            } else if (option == "--distance") {
                // The band is a pair, tied into the shortest and longest distance in one step.
                const auto band = ParseDistanceBand(value);
                if (!band)
                    Fail({quoted + " は距離の範囲ではありません (-1400, 1401-1800, 2201-)",
                          english + " is no distance band (-1400, 1401-1800, 2201-)"});
                else
                    std::tie(query.races.minDistance, query.races.maxDistance) = *band;
            } else if (value.empty()) {
                // Of the listed options just --class is left at this point, and an empty class is
                // refused.
                Fail({"--class の後に条件が要ります", "--class needs a class"});
            } else {
                query.races.raceClass = value;
            }
        }
        // Dates of the fixed form year-month-day sort as text in calendar order: "2027-01-09"
        // comes before "2027-02-01". Equal dates pass, and the test needs both ends. If either was
        // no date, that fault is already kept and this one is dropped.
        if (!query.from.empty() && !query.to.empty() && query.from > query.to)
            Fail({"--from の日付が --to より後です", "--from is later than --to"});
    }

    void CheckFlags() {
        // Also covers a missing command. The two branches after the first read command_ without a
        // test of their own: they need line_.codes, and with it set the first branch has caught
        // every case in which command_ is null.
        const bool tidyOptions = command_ && command_->tidyOptions;
        if ((line_.tidy || line_.codes || line_.bom) && !tidyOptions)
            Fail(BelongsTo("--tidy, --codes と --bom", "--tidy, --codes and --bom",
                           TidyOptionCommands()));
        else if (line_.codes && command_->noCodes)
            Fail(BelongsTo("--codes", "--codes", CodesOptionCommands()));
        else if (line_.codes && !line_.tidy)
            Fail({"--codes は --tidy と一緒に使います", "--codes comes with --tidy"});
        // Tested apart from the chain above, as --progress and --incremental each depend on a
        // property of their own.
        if (line_.progress && !(command_ && command_->progressOption))
            Fail(BelongsTo("--progress", "--progress", ProgressCommands()));
        if (line_.incremental && !(command_ && command_->incrementalOption))
            Fail(BelongsTo("--incremental", "--incremental", IncrementalCommands()));
    }

    void CheckCommand() {
        line_.command = command_->id;
        // With a command no window toolkit reads the line, so even a word like -platform is a
        // fault here.
        if (!dashWord_.empty()) Fail(UnknownOption(dashWord_));
        if ((columnsText_ || sortText_ || line_.columnSet) && !command_->tableOptions)
            Fail(BelongsTo("--columns、--column-set と --sort",
                           "--columns, --column-set and --sort", TableOptionCommands()));
        // Both options choose the columns, so at most one may be given.
        if (columnsText_ && line_.columnSet)
            Fail({"--columns と --column-set は同時に使えません",
                  "--columns and --column-set exclude each other"});
        CheckFlags();
        CheckScorecardWords();
        // Shares out the positional words by the command's properties. The order of the branches
        // matters: the special forms come first, and the last two demand exactly one file.
        if (command_->noFile) {
            if (!positional_.empty())
                Fail({std::string(command_->word) + " はﾌｧｲﾙを取りません",
                      std::string(command_->word) + " takes no file"});
        } else if (command_->manyFiles && (command_->readsCsv || command_->horseWord)) {
            // The first word is the horse or the CSV file, and at least one runner file must
            // follow. Words a, b and c give a to that field and b and c to runnerFiles.
            if (positional_.size() < 2) {
                FailNeeds(*command_);
            } else {
                (command_->horseWord ? line_.horse : line_.csvFile) = positional_.front();
                line_.runnerFiles.assign(positional_.begin() + 1, positional_.end());
            }
        } else if (command_->manyFiles && !positional_.empty()) {
            // With no word at all, a command for many files falls through to the size test further
            // down and gets the message about its needs.
            line_.runnerFiles = positional_;
        } else if (command_->seasonFiles &&
                   (line_.allRaces || command_->raceWords == RaceWords::None) &&
                   !positional_.empty()) {
            // Several files are accepted when no single race is named; with VENUE RACE given, the
            // command falls through to the branches for one file. A lone file is stored in both
            // fields.
            line_.runnerFiles = positional_;
            if (positional_.size() == 1) line_.runnerFile = positional_.front();
        } else if (positional_.size() != 1) {
            FailNeeds(*command_);
        } else {
            (command_->readsCsv ? line_.csvFile : line_.runnerFile) = positional_.front();
        }
        line_.marks = marks_;
        if (columnsText_) {
            // Parsed this late because the limit on the number of columns depends on --tidy, which
            // may stand behind --columns on the line.
            std::vector<int> items;
            const BilingualText message = ParseColumnList(*columnsText_, items, line_.tidy);
            if (!message.empty()) Fail(message);
            line_.columns = std::move(items);
        }
        if (sortText_) {
            // On a fault sortKeys is left empty by the parser.
            const BilingualText message = ParseSortKeys(*sortText_, line_.sortKeys);
            if (!message.empty()) Fail(message);
        }
    }

    // Not owned; see the constructor.
    const std::vector<std::string>& args_;
    // The word being read; Take, ReadMovedOptions and ReadCommandWords move it forward as well.
    std::size_t i_ = 0;
    CommandLine line_;
    BilingualText error_;
    const HeadlessCommand* command_ = nullptr;  // the command that reads a day
    const HeadlessCommand* answer_ = nullptr;   // --help or --version
    bool endOfOptions_ = false;
    bool marks_ = false;  // --marks as the option of a table command
    // The raw texts, kept until CheckCommand parses them.
    std::optional<std::string> columnsText_, sortText_;
    // Option to value, unchecked until all words are read.
    std::map<std::string, std::string> scorecardWords_;
    // Words that are neither options nor taken by one or by a command, in the order typed.
    std::vector<std::string> positional_;
    std::string dashWord_;  // the first single-dash word: the window toolkit's, or a fault
};

}  // namespace

// Keeps the order given and repeated items: "3,3" yields column 3 twice. After a fault the list
// may hold the items before the bad token, so it is to be used with an empty message.
BilingualText ParseColumnList(std::string_view text, std::vector<int>& items, bool tidy) {
    items.clear();
    if (text.empty()) {
        // An empty text stands for items 0 to 16, which makes 17 columns.
        for (int n = 0; n <= 16; ++n) items.push_back(n);
        return {};
    }
    if (text == "all") {
        // The window and the display form have room for 17 columns only.
        if (!tidy)
            return {"--columns all は --tidy と一緒に使います (表示の形は " +
                        std::to_string(kMaxColumnCount) + " 項目まで)",
                    "--columns all comes with --tidy (the display form shows at most " +
                        std::to_string(kMaxColumnCount) + " items)"};
        for (int n = 0; n < kItemCount; ++n) items.push_back(n);
        return {};
    }
    const std::vector<std::string_view> tokens = SplitAtCommas(text);
    for (std::string_view token : tokens) {
        if (token.empty())
            return {"--columns: カンマの間に項目番号がありません",
                    "--columns: an item number is missing between commas"};
        // Tokens with a prefix are looked up by name. If the lookup finds nothing, ItemNumber
        // below gets the same token, stops at its letter and returns -1, so both kinds of fault
        // share one message.
        const std::optional<int> column = token.starts_with("f:") || token.starts_with("r:")
                                              ? ColumnFromToken(token)
                                              : std::optional<int>();
        const int item = column ? *column : ItemNumber(token);
        if (item < 0)
            return {"--columns: " + Quoted(token) +
                        " は項目番号 0-55、f:指数名、r:項目 のどれでもありません",
                    "--columns: \"" + std::string(token) +
                        "\" is not an item number 0-55, f:FIGURE or r:COLUMN"};
        items.push_back(item);
    }
    // Counted after every token has been read, so a wrong token is reported before an excessive
    // number of them.
    if (items.size() > kMaxColumnCount && !tidy) {
        const std::string count = std::to_string(items.size());
        const std::string most = std::to_string(kMaxColumnCount);
        return {"--columns: 項目が " + count + " 個あります (" + most + " 個まで)",
                "--columns: " + count + " items, at most " + most};
    }
    return {};
}

// Either fills in one to three keys or leaves the list empty and returns the one message that
// covers all faults.
BilingualText ParseSortKeys(std::string_view text, std::vector<SortLevel>& keys) {
    keys.clear();
    const std::vector<std::string_view> tokens = SplitAtCommas(text);
    for (std::string_view token : tokens) {
        // Without a letter a key sorts in descending order: "5" and "5d" mean the same, "5a" is
        // ascending.
        bool descending = true;
        if (!token.empty() && (token.back() == 'a' || token.back() == 'd')) {
            descending = token.back() == 'd';
            token.remove_suffix(1);
        }
        // A figure whose name ends in a or d is given with its a or d.
        const std::optional<int> column = token.starts_with("f:") || token.starts_with("r:")
                                              ? ColumnFromToken(token)
                                              : std::optional<int>();
        // A plain number may have at most two characters once its letter is gone, so "005" is
        // refused here although ParseColumnList accepts it. A token that was just "a" is empty by
        // now and gives -1.
        const int item = column ? *column : token.size() <= 2 ? ItemNumber(token) : -1;
        // Leaving early makes keys shorter than tokens, which the comparison of sizes below
        // recognises as a fault.
        if (item < 0) break;
        keys.push_back({static_cast<std::int16_t>(item), descending});
    }
    // The split yields at least one token, so equal sizes also rule out an empty list. Four good
    // keys match in size but fail the limit of three.
    if (keys.size() == tokens.size() && keys.size() <= 3) return {};
    keys.clear();
    return {
        "--sort には項目番号 0-55 (または f:指数名、r:項目) を一つから三つ、カンマで区切って"
        "指定します (それぞれ後に a か d を付けられます)",
        "--sort takes one to three item numbers 0-55 (or f:FIGURE, r:COLUMN), each optionally "
        "followed by a or d, separated by commas"};
}

// The parser lives for this one expression, within which the arguments it refers to stay valid.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    return CommandLineParser(args).Parse();
}

#include "cli/CommandLine.h"

#include <algorithm>

#include "cli/HeadlessCommand.h"
#include "items/ColumnCatalog.h"
#include "items/ItemTable.h"

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// "--table", "--table and --sheet", "--table, --sheet and --marks": the words of the commands
// that pass the test.
std::string CommandWords(bool (*takes)(const HeadlessCommand&)) {
    std::vector<const char*> words;
    for (const HeadlessCommand* command : HeadlessCommands())
        if (takes(*command)) words.push_back(command->word);
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i)
        text += (i == 0 ? "" : i + 1 == words.size() ? " and " : ", ") + std::string(words[i]);
    return text;
}

// The commands that take --columns, --sort and --marks.
std::string TableOptionCommands() {
    return CommandWords([](const HeadlessCommand& c) { return c.tableOptions; });
}

// The commands that take --tidy, --codes and --bom.
std::string TidyOptionCommands() {
    return CommandWords([](const HeadlessCommand& c) { return c.tidyOptions; });
}

// The commands that take --progress.
std::string ProgressCommands() {
    return CommandWords([](const HeadlessCommand& c) { return c.progressOption; });
}

// The commands that take --all in place of VENUE RACE.
std::string AllRacesCommands() {
    return CommandWords(
        [](const HeadlessCommand& c) { return c.raceWords == RaceWords::VenueRaceOrAll; });
}

// A decimal item number 0..55 of digits only, else -1.
int ItemNumber(std::string_view token) {
    if (token.empty()) return -1;
    int n = 0;
    for (char c : token) {
        if (c < '0' || c > '9') return -1;
        n = std::min(n * 10 + (c - '0'), kItemCount);
    }
    return n < kItemCount ? n : -1;
}

std::vector<std::string_view> SplitAtCommas(std::string_view text) {
    std::vector<std::string_view> tokens;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        tokens.push_back(
            text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) return tokens;
        start = comma + 1;
    }
}

// Reads the words one by one, then checks what they add up to. The first fault is kept; a
// later --help still answers.
class CommandLineParser {
  public:
    explicit CommandLineParser(const std::vector<std::string>& args) : args_(args) {}

    ParsedCommandLine Parse() {
        line_.windowArgs.push_back(args_.empty() ? std::string("kebario") : args_[0]);
        for (i_ = 1; i_ < args_.size(); ++i_) ReadWord(args_[i_]);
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
    void Fail(std::string message) {
        if (error_.empty()) error_ = std::move(message) + " (see --help)";
    }

    // The next word, whatever it looks like.
    bool Take(std::string& into) {
        if (i_ + 1 >= args_.size()) return false;
        into = args_[++i_];
        return true;
    }

    void ReadWord(const std::string& word) {
        if (endOfOptions_) {
            positional_.push_back(word);
            line_.windowArgs.push_back(StartsWith(word, "-") ? "./" + word : word);
            return;
        }
        if (word == "--") {
            endOfOptions_ = true;
            return;
        }
        line_.windowArgs.push_back(word);
        if (word == "--marks" && command_ && command_->tableOptions) {
            // Behind --table or --sheet, the option; elsewhere the command.
            if (marks_) Fail("--marks is given more than once");
            marks_ = true;
        } else if (const HeadlessCommand* command = FindHeadlessCommand(word)) {
            if (!command->answersAlone)
                ReadCommandWords(*command);
            else if (!answer_ || answer_->id != Command::Help)  // --help answers before the rest
                answer_ = command;
        } else if (word == "--tidy" || word == "--codes" || word == "--bom" ||
                   word == "--progress") {
            bool& flag = word == "--tidy"    ? line_.tidy
                         : word == "--codes" ? line_.codes
                         : word == "--bom"   ? line_.bom
                                             : line_.progress;
            if (flag) Fail(word + " is given more than once");
            flag = true;
        } else if (word == "--columns" || word == "--sort") {
            ReadOptionValue(word);
        } else if (word == "--all") {
            Fail("--all stands for VENUE RACE behind " + AllRacesCommands());
        } else if (StartsWith(word, "--")) {
            Fail("unknown option: " + word);
        } else if (word.size() > 1 && word[0] == '-') {
            if (dashWord_.empty()) dashWord_ = word;
        } else {
            positional_.push_back(word);
        }
    }

    // OUT, then VENUE RACE or --all, as the command takes them.
    void ReadCommandWords(const HeadlessCommand& command) {
        if (command_)
            Fail(std::string(command_->word) + " and " + command.word + " exclude each other");
        command_ = &command;
        bool complete = !command.outPath || Take(line_.outPath);
        if (complete && command.raceWords == RaceWords::VenueRaceOrAll && i_ + 1 < args_.size() &&
            args_[i_ + 1] == "--all") {
            line_.allRaces = true;
            ++i_;
        } else if (complete && command.raceWords != RaceWords::None) {
            complete = Take(line_.venue) && Take(line_.race);
        }
        if (!complete) Fail(command.needs);
    }

    void ReadOptionValue(const std::string& option) {
        std::optional<std::string>& slot = option == "--columns" ? columnsText_ : sortText_;
        std::string value;
        if (!Take(value))
            Fail(option + " needs a value");
        else if (slot)
            Fail(option + " is given more than once");
        else
            slot = std::move(value);
    }

    // The window: single-dash words and the words after them belong to the toolkit
    // (-platform offscreen), so the positional words are not counted here.
    void CheckWindow() {
        if (columnsText_ || sortText_)
            Fail("--columns and --sort belong to " + TableOptionCommands());
        CheckFlags();
    }

    void CheckFlags() {
        const bool tidyOptions = command_ && command_->tidyOptions;
        if ((line_.tidy || line_.codes || line_.bom) && !tidyOptions)
            Fail("--tidy, --codes and --bom belong to " + TidyOptionCommands());
        else if (line_.codes && !line_.tidy)
            Fail("--codes comes with --tidy");
        if (line_.progress && !(command_ && command_->progressOption))
            Fail("--progress belongs to " + ProgressCommands());
    }

    void CheckCommand() {
        line_.command = command_->id;
        if (!dashWord_.empty()) Fail("unknown option: " + dashWord_);
        if ((columnsText_ || sortText_) && !command_->tableOptions)
            Fail("--columns and --sort belong to " + TableOptionCommands());
        CheckFlags();
        if (command_->noFile) {
            if (!positional_.empty()) Fail(std::string(command_->word) + " takes no file");
        } else if (command_->manyFiles && command_->readsCsv) {
            if (positional_.size() < 2) {
                Fail(command_->needs);
            } else {
                line_.csvFile = positional_.front();
                line_.runnerFiles.assign(positional_.begin() + 1, positional_.end());
            }
        } else if (command_->manyFiles && !positional_.empty()) {
            line_.runnerFiles = positional_;
        } else if (positional_.size() != 1) {
            Fail(command_->needs);
        } else {
            (command_->readsCsv ? line_.csvFile : line_.runnerFile) = positional_.front();
        }
        line_.marks = marks_;
        if (columnsText_) {
            std::vector<int> items;
            const std::string message = ParseColumnList(*columnsText_, items);
            if (!message.empty()) Fail(message);
            line_.columns = std::move(items);
        }
        if (sortText_) {
            const std::string message = ParseSortKeys(*sortText_, line_.sortKeys);
            if (!message.empty()) Fail(message);
        }
    }

    const std::vector<std::string>& args_;
    std::size_t i_ = 0;
    CommandLine line_;
    std::string error_;
    const HeadlessCommand* command_ = nullptr;  // the command that reads a day
    const HeadlessCommand* answer_ = nullptr;   // --help or --version
    bool endOfOptions_ = false;
    bool marks_ = false;  // --marks as the option of a table command
    std::optional<std::string> columnsText_, sortText_;
    std::vector<std::string> positional_;
    std::string dashWord_;  // the first single-dash word: the window toolkit's, or a fault
};

}  // namespace

std::string ParseColumnList(std::string_view text, std::vector<int>& items) {
    items.clear();
    if (text.empty()) {
        for (int n = 0; n <= 16; ++n) items.push_back(n);
        return {};
    }
    const std::vector<std::string_view> tokens = SplitAtCommas(text);
    for (std::string_view token : tokens) {
        if (token.empty()) return "--columns: an item number is missing between commas";
        const int item = ItemNumber(token);
        if (item < 0) return "--columns: \"" + std::string(token) + "\" is not an item number 0-55";
        items.push_back(item);
    }
    if (items.size() > kMaxColumnCount)
        return "--columns: " + std::to_string(items.size()) + " items, at most " +
               std::to_string(kMaxColumnCount);
    return {};
}

std::string ParseSortKeys(std::string_view text, std::vector<SortLevel>& keys) {
    keys.clear();
    const std::vector<std::string_view> tokens = SplitAtCommas(text);
    for (std::string_view token : tokens) {
        bool descending = true;
        if (!token.empty() && (token.back() == 'a' || token.back() == 'd')) {
            descending = token.back() == 'd';
            token.remove_suffix(1);
        }
        const int item = token.size() <= 2 ? ItemNumber(token) : -1;
        if (item < 0) break;
        keys.push_back({static_cast<std::int16_t>(item), descending});
    }
    if (keys.size() == tokens.size() && keys.size() <= 3) return {};
    keys.clear();
    return "--sort takes one to three item numbers 0-55, each optionally followed by a or d, "
           "separated by commas";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    return CommandLineParser(args).Parse();
}

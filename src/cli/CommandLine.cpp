#include "cli/CommandLine.h"

#include <algorithm>

#include "items/ItemTable.h"

namespace {

// What a command word takes right behind it; those words are its own whatever they look
// like (a damaged file can give a race label "-3R").
enum class RaceWords { None, VenueRace, VenueRaceOrAll };

struct CommandSpec {
    std::string_view word;
    Command command;
    bool outPath;         // an OUT word first
    RaceWords raceWords;  // then VENUE RACE, or --all where allowed
    bool tableOptions;    // takes --columns and --sort
    const char* needs;    // the message when its words are missing
};

// One entry per headless command.
constexpr CommandSpec kCommands[] = {
    {"--races", Command::Races, false, RaceWords::None, false, "--races needs RUNNERFILE"},
    {"--table", Command::Table, false, RaceWords::VenueRaceOrAll, true,
     "--table needs VENUE RACE (or --all) and RUNNERFILE"},
    {"--odds", Command::Odds, false, RaceWords::VenueRace, false,
     "--odds needs VENUE RACE RUNNERFILE"},
    {"--sheet", Command::Sheet, true, RaceWords::VenueRaceOrAll, true,
     "--sheet needs OUT.pdf, VENUE RACE or --all, and RUNNERFILE"},
};

// A column set holds at most this many items.
constexpr std::size_t kMaxColumnItems = 17;

const CommandSpec* FindCommand(std::string_view word) {
    for (const CommandSpec& spec : kCommands)
        if (spec.word == word) return &spec;
    return nullptr;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// "--table" or "--table and --sheet": the commands that take --columns and --sort.
std::string TableOptionCommands() {
    std::string words;
    for (const CommandSpec& spec : kCommands) {
        if (!spec.tableOptions) continue;
        if (!words.empty()) words += " and ";
        words += spec.word;
    }
    return words;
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
    if (items.size() > kMaxColumnItems)
        return "--columns: " + std::to_string(items.size()) + " items, at most " +
               std::to_string(kMaxColumnItems);
    return {};
}

std::string ParseSortKeys(std::string_view text, std::vector<SortKey>& keys) {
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
        keys.push_back({item, descending});
    }
    if (keys.size() == tokens.size() && keys.size() <= 3) return {};
    keys.clear();
    return "--sort takes one to three item numbers 0-55, each optionally followed by a or d, "
           "separated by commas";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    CommandLine& line = parsed.line;
    std::string error;  // the first fault; a later --help still answers
    auto fail = [&error](std::string message) {
        if (error.empty()) error = std::move(message) + " (see --help)";
    };

    const CommandSpec* command = nullptr;
    bool help = false, version = false, endOfOptions = false;
    std::optional<std::string> columnsText, sortText;
    std::vector<std::string> positional;
    std::string dashWord;  // the first single-dash word: the window toolkit's, or a fault

    line.windowArgs.push_back(args.empty() ? std::string("kebario") : args[0]);
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (endOfOptions) {
            positional.push_back(word);
            line.windowArgs.push_back(StartsWith(word, "-") ? "./" + word : word);
            continue;
        }
        if (word == "--") {
            endOfOptions = true;
            continue;
        }
        line.windowArgs.push_back(word);
        // The next word, whatever it looks like.
        auto take = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };

        if (const CommandSpec* spec = FindCommand(word)) {
            if (command)
                fail(std::string(command->word) + " and " + std::string(spec->word) +
                     " exclude each other");
            command = spec;
            bool complete = !spec->outPath || take(line.outPath);
            if (complete && spec->raceWords == RaceWords::VenueRaceOrAll && i + 1 < args.size() &&
                args[i + 1] == "--all") {
                line.allRaces = true;
                ++i;
            } else if (complete && spec->raceWords != RaceWords::None) {
                complete = take(line.venue) && take(line.race);
            }
            if (!complete) fail(spec->needs);
        } else if (word == "--columns" || word == "--sort") {
            std::optional<std::string>& slot = word == "--columns" ? columnsText : sortText;
            std::string value;
            if (!take(value))
                fail(word + " needs a value");
            else if (slot)
                fail(word + " is given more than once");
            else
                slot = std::move(value);
        } else if (word == "--help" || word == "-h") {
            help = true;
        } else if (word == "--version") {
            version = true;
        } else if (word == "--all") {
            fail("--all stands for VENUE RACE behind " + TableOptionCommands());
        } else if (StartsWith(word, "--")) {
            fail("unknown option: " + word);
        } else if (word.size() > 1 && word[0] == '-') {
            if (dashWord.empty()) dashWord = word;
        } else {
            positional.push_back(word);
        }
    }

    if (help || version) {
        line.command = help ? Command::Help : Command::Version;
        return parsed;
    }
    if (!command) {
        // The window: single-dash words and the words after them belong to the toolkit
        // (-platform offscreen), so the positional words are not counted here.
        if (columnsText || sortText)
            fail("--columns and --sort belong to " + TableOptionCommands());
        parsed.error = error;
        return parsed;
    }
    line.command = command->command;
    if (!dashWord.empty()) fail("unknown option: " + dashWord);
    if ((columnsText || sortText) && !command->tableOptions)
        fail("--columns and --sort belong to " + TableOptionCommands());
    if (positional.size() != 1)
        fail(command->needs);
    else
        line.runnerFile = positional.front();
    if (columnsText) {
        std::vector<int> items;
        const std::string message = ParseColumnList(*columnsText, items);
        if (!message.empty()) fail(message);
        line.columns = std::move(items);
    }
    if (sortText) {
        const std::string message = ParseSortKeys(*sortText, line.sortKeys);
        if (!message.empty()) fail(message);
    }
    parsed.error = error;
    return parsed;
}

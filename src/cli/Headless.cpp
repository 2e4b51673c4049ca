#include "cli/Headless.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/NuvraDoc.h"
#include "data/Sjis.h"
#include "qt/QtSettingsStore.h"
#include "qt/QtText.h"
#include "race/RaceChoice.h"
#include "settings/DataFileNames.h"
#include "table/CellFormat.h"
#include "table/ColumnCatalog.h"

namespace {

constexpr int kUsageError = 2;

// The message boxes of a headless run: one UTF-8 line each on standard error.
class StderrNotifier : public Notifier {
  public:
    void Notify(std::string_view sjisText, NotifyIcon) override {
        std::string line = ToUtf8(FromSjis(sjisText));
        for (char& c : line)
            if (c == '\n' || c == '\r') c = ' ';
        std::fprintf(stderr, "%s\n", line.c_str());
    }
};

void PrintUtf8(std::string_view sjis) {
    std::string utf8 = ToUtf8(FromSjis(sjis));
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

int Fail(const char* message) {
    std::fprintf(stderr, "kebario: %s\n", message);
    return kUsageError;
}

void PrintHelp() {
    std::printf(
        "使い方 / Usage:\n"
        "  kebario [RUNNERFILE]\n"
        "      ウィンドウを開き、競争馬ﾃﾞｰﾀﾌｧｲﾙ (KYA/KYB) の日を読みこみます。\n"
        "      Opens the window, with the day of the runner file when one is named.\n"
        "  kebario --races RUNNERFILE\n"
        "      全レースを一行ずつ出力します (開催場所, レース番号, 頭数, タイトル, 発走, コース, "
        "条件; タブ区切り)。\n"
        "      Lists every race, one per line: venue, race, runners, title, start line, course\n"
        "      line and conditions line, separated by tabs.\n"
        "  kebario --table VENUE RACE [--columns LIST] [--sort KEYS] RUNNERFILE\n"
        "      レースの表を CSV で出力します。VENUE は 05 または 05:東京、RACE は 11R。\n"
        "      Prints the race's table as CSV. VENUE is a code (05) or a venue text (05:東京),\n"
        "      RACE a race label (11R).\n"
        "      --columns LIST  表示項目 (例 0,1,5,2)。省略時は保存された設定。\n"
        "                      The columns as item numbers (0,1,5,2); default: the stored set.\n"
        "      --sort KEYS     並べ替え: 項目番号 + a (昇順) / d "
        "(降順、既定)。二つか三つをカンマで\n"
        "                      区切ると複合ソート (足りない段は「なし」)。\n"
        "                      Sort by an item number followed by a (ascending) or d\n"
        "                      (descending, the default); two or three keys separated by commas\n"
        "                      sort as the composite sort does, missing levels counting as none.\n"
        "  kebario --help\n"
        "      この説明を表示します。 Shows this help.\n"
        "\n"
        "JO, TY, OZ, BA の各ﾌｧｲﾙは競争馬ﾃﾞｰﾀﾌｧｲﾙと同じﾌｫﾙﾀﾞ・同じ日付のものを使います。\n"
        "The day's JO, TY, OZ and BA files are those beside the runner file with its date.\n"
        "出力は UTF-8、メッセージは標準エラーに出ます。 Output is UTF-8; messages go to\n"
        "standard error.\n");
}

// RFC 4180: quote a field holding a comma, a quote or a line break; double the quotes.
// Works on Shift-JIS too: no trail byte of a double-byte character is below 0x40.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

struct SortKey {
    int item;
    bool descending;
};

bool ParseSortKeys(std::string_view text, std::vector<SortKey>& keys) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        std::string_view token = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        bool descending = true;
        if (!token.empty() && (token.back() == 'a' || token.back() == 'd')) {
            descending = token.back() == 'd';
            token.remove_suffix(1);
        }
        if (token.empty() || token.size() > 2) return false;
        int item = 0;
        for (char c : token) {
            if (c < '0' || c > '9') return false;
            item = item * 10 + (c - '0');
        }
        if (item >= kItemCount) return false;
        keys.push_back({item, descending});
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return !keys.empty() && keys.size() <= 3;
}

// The venue entry a VENUE argument names: its two-digit code or its whole text.
std::optional<std::string> FindVenue(const CNuvraDoc& doc, std::string_view arg) {
    const std::string sjis = ToSjis(arg);
    for (const std::string& venue : VenueListOrder(doc.venueNames)) {
        if (venue.empty()) continue;
        if (venue == sjis) return venue;
        if (arg.size() <= 2 && !arg.empty()) {
            std::string code = arg.size() == 1 ? "0" + std::string(arg) : std::string(arg);
            if (venue.compare(0, 2, code) == 0) return venue;
        }
    }
    return std::nullopt;
}

std::optional<std::string> FindRace(const CNuvraDoc& doc, std::string_view arg) {
    std::string label(arg);
    if (!label.empty() && (label.back() == 'r')) label.back() = 'R';
    if (!label.empty() && label.back() != 'R') label += 'R';
    for (const std::string& candidate : {label, label.size() == 2 ? "0" + label : label})
        if (doc.raceLabels.count(candidate)) return candidate;
    return std::nullopt;
}

std::string ProgrammeText(const CNuvraDoc& doc,
                          bool (CNuvraDoc::*compose)(int, std::string&) const) {
    int index = -1;
    std::string text;
    if (doc.FindRaceProgram(index)) (doc.*compose)(index, text);
    return text;
}

int ListRaces(CNuvraDoc& doc) {
    std::string out;
    for (const std::string& venue : VenueListOrder(doc.venueNames)) {
        doc.ChooseVenue(venue);
        for (const std::string& race : RaceListOrder(doc.raceLabels)) {
            doc.ChooseRace(race);
            std::string line = venue + "\t" + race + "\t" + std::to_string(doc.entries.size()) +
                               "\t" + doc.titleText + "\t" +
                               ProgrammeText(doc, &CNuvraDoc::ComposeStartLine) + "\t" +
                               ProgrammeText(doc, &CNuvraDoc::ComposeCourseText) + "\t" +
                               ProgrammeText(doc, &CNuvraDoc::ComposeConditionText) + "\n";
            out += line;
        }
    }
    PrintUtf8(out);
    return 0;
}

// One key sorts as a heading click does, more as the composite sort dialog does, a missing
// third level counting as none.
SortDescription DescribeSort(const std::vector<SortKey>& keys) {
    if (keys.size() == 1) return SortDescription::ByItem(keys[0].item, keys[0].descending);
    SortDescription sort;
    for (std::size_t k = 0; k < sort.levels.size(); ++k)
        sort.levels[k] =
            k < keys.size() ? SortLevel{static_cast<std::int16_t>(keys[k].item), keys[k].descending}
                            : SortLevel{kSortLevelNone, true};
    return sort;
}

int PrintTable(CNuvraDoc& doc, SettingsStore& store, std::string_view venueArg,
               std::string_view raceArg, const std::optional<std::string>& columns,
               const std::vector<SortKey>& sortKeys) {
    std::optional<std::string> venue = FindVenue(doc, venueArg);
    if (!venue) return Fail(("unknown venue: " + std::string(venueArg)).c_str());
    doc.ChooseVenue(*venue);
    std::optional<std::string> race = FindRace(doc, raceArg);
    if (!race) return Fail(("unknown race: " + std::string(raceArg)).c_str());
    doc.ChooseRace(*race);
    if (!sortKeys.empty()) doc.ApplySort(DescribeSort(sortKeys));

    std::vector<int> items = columns ? ParseColumnString(*columns) : LoadColumnSet(store);
    // Built in Shift-JIS and converted once.
    std::string out = BracketHeading();
    for (int item : items) out += "," + CsvField(ItemLongName(item));
    out += "\n";
    for (std::size_t i = 0; i < doc.entries.size(); ++i) {
        std::int16_t bracket = doc.entries[i].bracketNumber;
        if (bracket != kMissing) out += std::to_string(bracket);
        for (int item : items)
            out += "," + CsvField(FormatItem(doc, static_cast<int>(i), item).text);
        out += "\n";
    }
    PrintUtf8(out);
    return 0;
}

}  // namespace

int RunHeadless(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    bool races = false, table = false, help = false;
    for (auto a : args) {
        races |= a == "--races";
        table |= a == "--table";
        help |= a == "--help" || a == "-h";
    }
    if (help) {
        PrintHelp();
        return 0;
    }
    if (!races && !table) {
        // Single-dash options (-platform, -style ...) belong to the window toolkit.
        for (auto a : args)
            if (a.size() > 2 && a.substr(0, 2) == "--") {
                Fail(("unknown option: " + std::string(a) + " (see --help)").c_str());
                return kUsageError;
            }
        return -1;  // the windowed program
    }
    if (races && table) return Fail("--races and --table exclude each other (see --help)");

    std::vector<std::string_view> positional;
    std::optional<std::string> columns;
    std::vector<SortKey> sortKeys;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (a == "--races" || a == "--table") continue;
        if (a == "--columns" || a == "--sort") {
            if (!table) return Fail("--columns and --sort belong to --table (see --help)");
            if (i + 1 >= args.size()) return Fail("an option needs a value (see --help)");
            std::string_view value = args[++i];
            if (a == "--columns") {
                columns = std::string(value);
            } else if (!ParseSortKeys(value, sortKeys)) {
                return Fail(
                    "--sort takes one to three item numbers 0-55, each optionally "
                    "followed by a or d, separated by commas");
            }
            continue;
        }
        if (a.size() > 1 && a[0] == '-') return Fail(("unknown option: " + std::string(a)).c_str());
        positional.push_back(a);
    }
    if (positional.size() != (table ? 3u : 1u))
        return Fail(table ? "--table needs VENUE RACE RUNNERFILE (see --help)"
                          : "--races needs RUNNERFILE (see --help)");

    // The user's settings, read only: a headless run never writes them.
    QtSettingsStore store(true);
    StderrNotifier notifier;
    CNuvraDoc doc(store, notifier);
    doc.OnNewDocument();
    // A table shows one venue's races: the other venues' lines need not be parsed. The venue
    // is checked against the venue list after the load.
    if (table) {
        std::string_view v = positional[0];
        if (!v.empty() && v[0] >= '0' && v[0] <= '9') {
            int code = v[0] - '0';
            if (v.size() > 1 && v[1] >= '0' && v[1] <= '9') code = code * 10 + (v[1] - '0');
            doc.venueFilter = code;
        }
    }
    if (!LoadDayFromRunnerFile(doc, std::string(positional.back())))
        return Fail(("cannot read the runner file " + std::string(positional.back())).c_str());
    if (races) return ListRaces(doc);
    return PrintTable(doc, store, positional[0], positional[1], columns, sortKeys);
}

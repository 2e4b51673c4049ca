#include "cli/Headless.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/OddsCsv.h"
#include "analysis/RaceOdds.h"
#include "cli/SheetJob.h"
#include "data/NuvraDoc.h"
#include "data/Sjis.h"
#include "qt/QtSettingsStore.h"
#include "qt/QtText.h"
#include "race/RaceChoice.h"
#include "settings/DataFileNames.h"
#include "table/CellFormat.h"
#include "table/ColumnCatalog.h"
#include "table/TableCsv.h"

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
        "  kebario --odds VENUE RACE RUNNERFILE\n"
        "      レースの基準ｵｯｽﾞ (単勝, 複勝, 馬連/枠連) を CSV で出力します。OZ ﾌｧｲﾙが必要です。\n"
        "      Prints the race's base odds (win, place, quinella) as CSV, from the OZ file\n"
        "      beside the runner file.\n"
        "  kebario --sheet OUT.pdf (VENUE RACE | --all) [--columns LIST] [--sort KEYS] "
        "RUNNERFILE\n"
        "      レースの出馬表 (ケバリオ新聞) を PDF で保存します。--all で全レースを一頁ずつ\n"
        "      (レース選択の順)。--columns と --sort は --table と同じ。\n"
        "      Writes the race sheet as a PDF, or with --all one page per race of the day in\n"
        "      the order of the race lists; --columns and --sort as for --table. OUT.pdf is\n"
        "      replaced only when the whole file was written.\n"
        "  kebario --help\n"
        "      この説明を表示します。 Shows this help.\n"
        "\n"
        "JO, TY, OZ, BA の各ﾌｧｲﾙは競争馬ﾃﾞｰﾀﾌｧｲﾙと同じﾌｫﾙﾀﾞ・同じ日付のものを使います。\n"
        "The day's JO, TY, OZ and BA files are those beside the runner file with its date.\n"
        "出力は UTF-8、メッセージは標準エラーに出ます。 Output is UTF-8; messages go to\n"
        "standard error.\n");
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

    const std::vector<int> items = columns ? ParseColumnString(*columns) : LoadColumnSet(store);
    // Built in Shift-JIS and converted once.
    PrintUtf8(BuildTableCsv(doc, items));
    return 0;
}

// The race's odds as the odds window finds them. Exit 1 when the day has no odds file or the
// race no usable odds record.
int PrintOdds(CNuvraDoc& doc, const std::string& runnerPath, std::string_view venueArg,
              std::string_view raceArg) {
    std::optional<std::string> venue = FindVenue(doc, venueArg);
    if (!venue) return Fail(("unknown venue: " + std::string(venueArg)).c_str());
    doc.ChooseVenue(*venue);
    std::optional<std::string> race = FindRace(doc, raceArg);
    if (!race) return Fail(("unknown race: " + std::string(raceArg)).c_str());
    doc.ChooseRace(*race);
    if (!doc.fileEnabled[kOz]) {
        const std::string date = DateFromRunnerPath(runnerPath);
        const std::string oz =
            date.empty() ? std::string() : DeriveSiblingPath(runnerPath, "OZ", date);
        std::fprintf(stderr, "kebario: no odds file %s beside the runner file\n",
                     oz.empty() ? "(OZ)" : FileName(oz).c_str());
        return 1;
    }
    RaceOdds odds;
    if (LoadRaceOdds(doc, odds) != OddsLoad::Loaded) {
        const std::string message = ToUtf8(FromSjis(NoOddsMessage()));
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    std::string out;
    for (const std::vector<std::string>& row : OddsCsvRows(odds)) {
        for (std::size_t i = 0; i < row.size(); ++i) out += (i ? "," : "") + CsvField(row[i]);
        out += "\n";
    }
    PrintUtf8(out);
    return 0;
}

// A module beside the executable in a build, in lib/kebario beside bin/ when installed.
std::string ModulePath(const char* name) {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string exe = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : "./x";
    const std::string dir = exe.substr(0, exe.rfind('/') + 1);
    const std::string beside = dir + name;
    if (::access(beside.c_str(), F_OK) == 0) return beside;
    return dir + "../lib/kebario/" + name;
}

struct SheetRace {
    std::string venue;
    std::string race;
};

int WriteSheets(CNuvraDoc& doc, SettingsStore& store, const std::string& outPath,
                std::vector<SheetRace> races, const std::optional<std::string>& columns,
                const std::vector<SortKey>& sortKeys) {
    const std::string module = ModulePath(kSheetModule);
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "kebario: cannot load the export module: %s\n", ::dlerror());
        return 1;
    }
    auto entry = reinterpret_cast<SheetEntry>(::dlsym(handle, kSheetEntry));
    if (!entry) {
        std::fprintf(stderr, "kebario: %s has no entry point\n", module.c_str());
        return 1;
    }
    SheetJob job;
    job.doc = &doc;
    job.outPath = outPath;
    job.columns = columns ? ParseColumnString(*columns) : LoadColumnSet(store);
    job.pages = races.size();
    job.selectPage = [&](std::size_t page) {
        if (races[page].venue != doc.selectedVenueText) doc.ChooseVenue(races[page].venue);
        doc.ChooseRace(races[page].race);
        if (!sortKeys.empty()) doc.ApplySort(DescribeSort(sortKeys));
    };
    return entry(job);
}

int PrintSheets(CNuvraDoc& doc, SettingsStore& store, const std::string& outPath, bool all,
                std::string_view venueArg, std::string_view raceArg,
                const std::optional<std::string>& columns, const std::vector<SortKey>& sortKeys) {
    std::vector<SheetRace> races;
    if (all) {
        // The order of the lists: venue by venue, each venue's races in list order.
        for (const std::string& venue : VenueListOrder(doc.venueNames)) {
            doc.ChooseVenue(venue);
            for (const std::string& race : RaceListOrder(doc.raceLabels))
                races.push_back({venue, race});
        }
    } else {
        std::optional<std::string> venue = FindVenue(doc, venueArg);
        if (!venue) return Fail(("unknown venue: " + std::string(venueArg)).c_str());
        doc.ChooseVenue(*venue);
        std::optional<std::string> race = FindRace(doc, raceArg);
        if (!race) return Fail(("unknown race: " + std::string(raceArg)).c_str());
        races.push_back({*venue, *race});
    }
    return WriteSheets(doc, store, outPath, std::move(races), columns, sortKeys);
}

}  // namespace

int RunHeadless(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    bool races = false, table = false, odds = false, help = false, sheet = false, all = false;
    for (auto a : args) {
        races |= a == "--races";
        table |= a == "--table";
        odds |= a == "--odds";
        sheet |= a == "--sheet";
        all |= a == "--all";
        help |= a == "--help" || a == "-h";
    }
    if (help) {
        PrintHelp();
        return 0;
    }
    if (!races && !table && !odds && !sheet) {
        // Single-dash options (-platform, -style ...) belong to the window toolkit.
        for (auto a : args)
            if (a.size() > 2 && a.substr(0, 2) == "--") {
                Fail(("unknown option: " + std::string(a) + " (see --help)").c_str());
                return kUsageError;
            }
        return -1;  // the windowed program
    }
    if (races + table + odds + sheet > 1)
        return Fail("--races, --table, --odds and --sheet exclude each other (see --help)");
    if (all && !sheet) return Fail("--all belongs to --sheet (see --help)");

    std::vector<std::string_view> positional;
    std::optional<std::string> columns;
    std::vector<SortKey> sortKeys;
    std::optional<std::string> outPath;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        if (a == "--races" || a == "--table" || a == "--odds" || a == "--all") continue;
        if (a == "--sheet") {
            if (i + 1 >= args.size() || outPath) return Fail("--sheet needs OUT.pdf (see --help)");
            outPath = std::string(args[++i]);
            continue;
        }
        if (a == "--columns" || a == "--sort") {
            if (!table && !sheet)
                return Fail("--columns and --sort belong to --table and --sheet (see --help)");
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
    const bool oneRace = table || odds || (sheet && !all);
    if (positional.size() != (oneRace ? 3u : 1u))
        return Fail(table   ? "--table needs VENUE RACE RUNNERFILE (see --help)"
                    : odds  ? "--odds needs VENUE RACE RUNNERFILE (see --help)"
                    : sheet ? "--sheet needs OUT.pdf and VENUE RACE RUNNERFILE, or --all "
                              "RUNNERFILE (see --help)"
                            : "--races needs RUNNERFILE (see --help)");

    // The user's settings, read only: a headless run never writes them.
    QtSettingsStore store(true);
    StderrNotifier notifier;
    CNuvraDoc doc(store, notifier);
    doc.OnNewDocument();
    // A table shows one venue's races: the other venues' lines need not be parsed. The venue
    // is checked against the venue list after the load.
    if (oneRace) {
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
    if (odds) return PrintOdds(doc, std::string(positional.back()), positional[0], positional[1]);
    if (sheet)
        return PrintSheets(doc, store, *outPath, all, all ? "" : positional[0],
                           all ? "" : positional[1], columns, sortKeys);
    return PrintTable(doc, store, positional[0], positional[1], columns, sortKeys);
}

/*
 * Carries out the commands that need no window and returns the program's exit status. RunHeadless
 * picks the function for the command. Those that read a day load it into a Day, select a race or
 * walk through the races, sort if asked, and only then produce output, because the sorting and the
 * table work on the race currently selected in the document. Text is gathered in Shift_JIS and
 * converted to UTF-8 when it is printed. Messages go to standard error, so standard output carries
 * only the result. A day that cannot be read or an unknown venue or race gives kUsageError, while
 * missing odds or a module that does not load give 1.
 */
#include "cli/Headless.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/OddsCsv.h"
#include "analysis/RaceOdds.h"
#include "cli/CommandLine.h"
#include "cli/Module.h"
#include "cli/SheetJob.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "items/ColumnCatalog.h"
#include "qt/AppIdentity.h"
#include "qt/QtSettingsStore.h"
#include "qt/QtText.h"
#include "race/RaceChoice.h"
#include "settings/DataFileNames.h"
#include "table/CellFormat.h"
#include "table/TableCsv.h"

namespace {

// The message boxes of a headless run: one UTF-8 line each on standard error. Once the day
// is loaded, a message names the race it is about ("05:東京 3R: ListError").
class StderrNotifier : public Notifier {
  public:
    // The document is only pointed to, not owned. Until this is called, messages carry no race in
    // front.
    void NameRacesOf(const CNuvraDoc* doc) { doc_ = doc; }
    // Messages raised while muted are dropped, not kept for later.
    void Mute(bool mute) { muted_ = mute; }

    void Notify(std::string_view sjisText, NotifyIcon) override {
        if (muted_) return;
        std::string sjis;
        // With no venue selected there is no race to name, and the message goes out bare.
        if (doc_ && !doc_->SelectedVenueText().empty())
            sjis = doc_->SelectedVenueText() + " " + doc_->SelectedRaceText() + ": ";
        // Both parts are Shift_JIS here and are converted together in one step.
        sjis += sjisText;
        std::string line = ToUtf8(FromSjis(sjis));
        // Done on the UTF-8 text, where the bytes of multi-byte characters are 0x80 or above, so
        // replacing a line break cannot damage a character.
        for (char& c : line)
            if (c == '\n' || c == '\r') c = ' ';
        std::fprintf(stderr, "%s\n", line.c_str());
    }

  private:
    const CNuvraDoc* doc_ = nullptr;
    bool muted_ = false;
};

void PrintUtf8(std::string_view sjis) {
    std::string utf8 = ToUtf8(FromSjis(sjis));
    // Written by length rather than as a format, so a percent sign in a title or name comes out
    // unchanged.
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

// Returns the status so that a caller can report and return in one statement; the helpers that
// return bool ignore it. The message must already be UTF-8.
int Fail(const std::string& message) {
    std::fprintf(stderr, "kebario: %s\n", message.c_str());
    return kUsageError;
}

void PrintHelp() {
    // The whole text is the format string of printf, so a percent sign added to it would have to
    // be doubled.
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
        "  kebario --table --all [--columns LIST] [--sort KEYS] RUNNERFILE\n"
        "      全レースの表を一つの CSV で出力します (--races の順、見出しは一行)。各行の前に\n"
        "      開催場所 (05:東京) とレース番号 (11R) が付きます。\n"
        "      Prints every race of the day as one CSV, in the order of --races, under one\n"
        "      header row; each row is led by 開催場所 (05:東京) and レース番号 (11R).\n"
        "      --columns LIST  表示項目の番号 0-55 をカンマで区切って 17 個まで (例 0,1,5,2)。\n"
        "                      空なら 0-16。省略時は保存された設定。\n"
        "                      Up to 17 item numbers 0-55 separated by commas (0,1,5,2); an\n"
        "                      empty list means 0-16; default: the stored set.\n"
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
        "      VENUE と RACE は見た目に関わらずその値です (-3R もレース)。\n"
        "      VENUE and RACE are taken whatever they look like (-3R is a race).\n"
        "  kebario --version\n"
        "      名前と版を表示します。 Shows the program's name and version.\n"
        "  kebario --help\n"
        "      この説明を表示します。 Shows this help.\n"
        "\n"
        "-- の後の語はすべてﾌｧｲﾙ名です。一文字のﾀﾞｯｼｭで始まるｵﾌﾟｼｮﾝ (-style など) は\n"
        "ウィンドウを開くときだけ Qt に渡ります。\n"
        "Every word after -- is a file name. Single-dash options (-style ...) go to Qt, and only\n"
        "when a window is opened.\n"
        "JO, TY, OZ, BA の各ﾌｧｲﾙは競争馬ﾃﾞｰﾀﾌｧｲﾙと同じﾌｫﾙﾀﾞ・同じ日付のものを使います。\n"
        "The day's JO, TY, OZ and BA files are those beside the runner file with its date.\n"
        "出力は UTF-8、メッセージは標準エラーに出ます。 Output is UTF-8; messages go to\n"
        "standard error.\n");
}

void PrintVersion() {
    std::printf("%s (kebario) %s\n", ToUtf8(ApplicationName()).c_str(), kAppVersion);
}

// The venue entry a VENUE argument names: its two-digit code or its whole text.
std::optional<std::string> FindVenue(const CNuvraDoc& doc, std::string_view arg) {
    // The argument is UTF-8 and the venue list Shift_JIS, so the whole-text comparison needs the
    // converted form.
    const std::string sjis = ToSjis(arg);
    for (const std::string& venue : VenueListOrder(doc.Day().venueNames)) {
        if (venue.empty()) continue;
        if (venue == sjis) return venue;
        // A one-digit code is padded, since the entries begin with two digits: "5" becomes "05"
        // and matches "05:東京". The length test keeps longer arguments from matching by their first
        // two characters.
        if (arg.size() <= 2 && !arg.empty()) {
            std::string code = arg.size() == 1 ? "0" + std::string(arg) : std::string(arg);
            if (venue.compare(0, 2, code) == 0) return venue;
        }
    }
    return std::nullopt;
}

std::optional<std::string> FindRace(const CNuvraDoc& doc, std::string_view arg) {
    std::string label(arg);
    // Brings the argument into the form of the labels: "11r" and "11" both become "11R".
    if (!label.empty() && (label.back() == 'r')) label.back() = 'R';
    if (!label.empty() && label.back() != 'R') label += 'R';
    // Tries the label as given, then a single digit with a leading zero: "3" becomes "3R", then
    // "03R". What is returned is the spelling found among the labels, which ChooseRace can use
    // directly.
    for (const std::string& candidate : {label, label.size() == 2 ? "0" + label : label})
        if (doc.RaceLabels().count(candidate)) return candidate;
    return std::nullopt;
}

// Selects the race that VENUE and RACE name, or says which is unknown. Only the named race's
// messages are shown, not those of the venue's first race that choosing the venue selects.
bool SelectNamedRace(CNuvraDoc& doc, StderrNotifier& notifier, const CommandLine& line) {
    std::optional<std::string> venue = FindVenue(doc, line.venue);
    if (!venue) {
        Fail("unknown venue: " + line.venue);
        return false;
    }
    // Covers only the choice of the venue; the sound must be back on before the named race is
    // selected, or its messages would be lost too.
    notifier.Mute(true);
    doc.ChooseVenue(*venue);
    notifier.Mute(false);
    // Has to follow ChooseVenue, because the race labels are those of the selected venue.
    std::optional<std::string> race = FindRace(doc, line.race);
    if (!race) {
        Fail(ToUtf8(FromSjis(*venue)) + " " + line.race + ": unknown race");
        return false;
    }
    // Choosing the venue may already have selected this very race, with its messages muted.
    // Selecting it again raises them now.
    if (*race == doc.SelectedRaceText())
        doc.SelectRace();
    else
        doc.ChooseRace(*race);
    return true;
}

std::string ProgrammeText(const CNuvraDoc& doc,
                          bool (CNuvraDoc::*compose)(int, std::string&) const) {
    // When the day has no programme entry for the selected race, the text stays empty and the
    // caller prints an empty field.
    int index = -1;
    std::string text;
    if (doc.FindRaceProgram(index)) (doc.*compose)(index, text);
    return text;
}

// One key sorts as a heading click does, more as the composite sort dialog does, a missing
// third level counting as none.
SortDescription DescribeSort(const std::vector<SortKey>& keys) {
    // Expects at least one key: an empty list would pass to the loop below and describe a sort
    // with every level none. The callers test for that first.
    if (keys.size() == 1) return SortDescription::ByItem(keys[0].item, keys[0].descending);
    SortDescription sort;
    // Fills every level, so none is left unset: the keys "5,2a" give item 5 descending, item 2
    // ascending, then none.
    for (std::size_t k = 0; k < sort.levels.size(); ++k)
        sort.levels[k] =
            k < keys.size() ? SortLevel{static_cast<std::int16_t>(keys[k].item), keys[k].descending}
                            : SortLevel{kSortLevelNone, true};
    return sort;
}

// The day named on the command line, read with the user's settings (read only: a headless
// run never writes them).
struct Day {
    // The store and the notifier are declared before the document because it is constructed from
    // them; members are destroyed in reverse order, so both also outlive it.
    QtSettingsStore store{true};
    StderrNotifier notifier;
    CNuvraDoc doc{store, notifier};
};

bool LoadDay(Day& day, const CommandLine& line, std::optional<int> venueFilter) {
    day.doc.OnNewDocument();
    // Must be set before the load, as it decides which venues' lines are parsed. Without a value
    // no venue is left out.
    day.doc.SetVenueFilter(venueFilter);
    if (!LoadDayFromRunnerFile(day.doc, line.runnerFile)) {
        Fail("cannot read the runner file " + line.runnerFile);
        return false;
    }
    // Only after a successful load, since before that no selected race could be named.
    day.notifier.NameRacesOf(&day.doc);
    return true;
}

int RunRaces(const CommandLine& line) {
    Day day;
    if (!LoadDay(day, line, std::nullopt)) return kUsageError;
    CNuvraDoc& doc = day.doc;
    std::string out;
    // The callback reads the document's current rows and texts, so it relies on VisitRaces having
    // selected the race it passes.
    doc.VisitRaces([&](const std::string& venue, const std::string& race) {
        out += venue + "\t" + race + "\t" + std::to_string(doc.Rows().size()) + "\t" +
               doc.TitleText() + "\t" + ProgrammeText(doc, &CNuvraDoc::ComposeStartLine) + "\t" +
               ProgrammeText(doc, &CNuvraDoc::ComposeCourseText) + "\t" +
               ProgrammeText(doc, &CNuvraDoc::ComposeConditionText) + "\n";
    });
    // Printed in one piece after the walk, so the list is complete before the first byte goes out.
    PrintUtf8(out);
    return 0;
}

// A table shows one venue's races: the other venues' lines need not be parsed. The venue is
// checked against the venue list after the load.
std::optional<int> VenueFilterOf(std::string_view venue) {
    // An argument without a leading digit gives no filter, so all venues are read and FindVenue
    // can still match the text.
    if (venue.empty() || venue[0] < '0' || venue[0] > '9') return std::nullopt;
    int code = venue[0] - '0';
    // Reads at most two digits: "05:東京" and "5" both give 5, and "10" gives 10.
    if (venue.size() > 1 && venue[1] >= '0' && venue[1] <= '9') code = code * 10 + (venue[1] - '0');
    return code;
}

// Every race as --table prints it, in the order of --races. A race that raises a message
// (fewer than six runners) keeps its rows, as --table prints them, and the message names it.
std::string AllRacesTable(CNuvraDoc& doc, const std::vector<int>& items,
                          const std::vector<SortKey>& sortKeys) {
    // Converted once and kept, because the table text it is joined to is Shift_JIS as well.
    static const std::string kLeadHeading = ToSjis(u8"開催場所,レース番号,");
    std::string out = kLeadHeading + TableHeader(items);
    doc.VisitRaces([&](const std::string& venue, const std::string& race) {
        // Applied anew for each race, and before its rows are taken; without keys the rows keep
        // the order the document gives them.
        if (!sortKeys.empty()) doc.ApplySort(DescribeSort(sortKeys));
        // The lead is put in front of each row. Both texts go through CsvField, so a comma or
        // quote in them cannot shift the columns.
        out += TableRows(doc, items, CsvField(venue) + "," + CsvField(race) + ",");
    });
    return out;
}

int RunTable(const CommandLine& line) {
    Day day;
    // The filter suits a single race only; with --all the other venues are needed too.
    if (!LoadDay(day, line, line.allRaces ? std::nullopt : VenueFilterOf(line.venue)))
        return kUsageError;
    CNuvraDoc& doc = day.doc;
    // A list from the command line wins over the stored set, also when it was given empty and
    // stands for items 0 to 16.
    const std::vector<int> items = line.columns ? *line.columns : LoadColumnSet(day.store);
    if (line.allRaces) {
        PrintUtf8(AllRacesTable(doc, items, line.sortKeys));
        return 0;
    }
    if (!SelectNamedRace(doc, day.notifier, line)) return kUsageError;
    if (!line.sortKeys.empty()) doc.ApplySort(DescribeSort(line.sortKeys));
    PrintUtf8(BuildTableCsv(doc, items));
    return 0;
}

// The race's odds as the odds window finds them. Exit 1 when the day has no odds file or the
// race no usable odds record.
int RunOdds(const CommandLine& line) {
    Day day;
    if (!LoadDay(day, line, VenueFilterOf(line.venue))) return kUsageError;
    CNuvraDoc& doc = day.doc;
    // Comes before the test for the odds file, so an unknown venue or race is reported as a usage
    // error even on a day without odds.
    if (!SelectNamedRace(doc, day.notifier, line)) return kUsageError;
    if (!doc.Day().fileEnabled[kOz]) {
        const std::string date = DateFromRunnerPath(line.runnerFile);
        // The expected file name is worked out only for the message. When the runner file's name
        // holds no date it cannot be derived, and the message says "(OZ)" instead.
        const std::string oz =
            date.empty() ? std::string() : DeriveSiblingPath(line.runnerFile, "OZ", date);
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
        // The separator goes before every field but the first, so a row has no trailing comma.
        for (std::size_t i = 0; i < row.size(); ++i) out += (i ? "," : "") + CsvField(row[i]);
        out += "\n";
    }
    PrintUtf8(out);
    return 0;
}

// Both texts are in the document's own spelling, so they can be handed back to ChooseVenue and
// ChooseRace unchanged.
struct SheetRace {
    std::string venue;
    std::string race;
};

// The race sheets as a PDF, drawn by the export module (Qt Gui), loaded only for this command
// so that the other commands start without it.
int RunSheet(const CommandLine& line) {
    Day day;
    if (!LoadDay(day, line, line.allRaces ? std::nullopt : VenueFilterOf(line.venue)))
        return kUsageError;
    CNuvraDoc& doc = day.doc;
    // The races are settled before the module is loaded, so an unknown race is reported without
    // loading it.
    std::vector<SheetRace> races;
    if (line.allRaces) {
        // The order of the lists: venue by venue, each venue's races in list order.
        for (const std::string& venue : VenueListOrder(doc.Day().venueNames)) {
            // Needed before the inner loop, as RaceLabels holds the races of the selected venue
            // only.
            doc.ChooseVenue(venue);
            for (const std::string& race : RaceListOrder(doc.RaceLabels()))
                races.push_back({venue, race});
        }
    } else {
        if (!SelectNamedRace(doc, day.notifier, line)) return kUsageError;
        // Takes the document's texts instead of the user's words, so "5" and "3" are stored as the
        // full venue text and race label.
        races.push_back({doc.SelectedVenueText(), doc.SelectedRaceText()});
    }
    // The loader returns an untyped address, and the cast trusts that the module's function has
    // exactly the signature of SheetEntry; the compiler cannot check this.
    auto entry = reinterpret_cast<SheetEntry>(LoadModuleEntry(kSheetModule, kSheetEntry, "export"));
    if (!entry) return 1;
    SheetJob job;
    job.doc = &doc;
    job.outPath = line.outPath;
    job.columns = line.columns ? *line.columns : LoadColumnSet(day.store);
    job.pages = races.size();
    // Captures the race list, the document and the command line by reference, so it may be called
    // only while this function runs, that is, during the call of entry. The page number must be
    // below job.pages.
    job.selectPage = [&](std::size_t page) {
        // Choosing a venue also selects its first race, so it is left out when the venue is
        // already the right one. ChooseRace must come afterwards.
        if (races[page].venue != doc.SelectedVenueText()) doc.ChooseVenue(races[page].venue);
        doc.ChooseRace(races[page].race);
        // Sorting acts on the selected race, so it is repeated for every page after the race is
        // chosen.
        if (!line.sortKeys.empty()) doc.ApplySort(DescribeSort(line.sortKeys));
    };
    // The job points at locals of this function, so the module must not keep it after returning.
    // Its return value becomes the exit status.
    return entry(job);
}

}  // namespace

int RunHeadless(const CommandLine& line) {
    switch (line.command) {
        case Command::Help:
            PrintHelp();
            return 0;
        case Command::Version:
            PrintVersion();
            return 0;
        case Command::Races:
            return RunRaces(line);
        case Command::Table:
            return RunTable(line);
        case Command::Odds:
            return RunOdds(line);
        case Command::Sheet:
            return RunSheet(line);
        case Command::Window:
            // The window has no headless form; the command leaves the switch and ends as a usage
            // error.
            break;
    }
    return Fail("no headless command");
}

// --table: a race's table, or every race's, as CSV.
#include <string>
#include <vector>

#include "cli/HeadlessCommand.h"
#include "cli/HeadlessDay.h"
#include "cli/SeasonDays.h"
#include "cli/TidyCommands.h"
#include "data/Sjis.h"
#include "document/RunnerKeys.h"
#include "table/TableCsv.h"

namespace {

// Every race's rows as --table prints them, in the order of --races, each led by its venue and
// race (and its date, among several days), written row by row. A race that raises a message
// (fewer than six runners) keeps its rows, as --table prints them, and the message names it.
void PrintRaceRows(CNuvraDoc& doc, const std::vector<int>& items,
                   const std::vector<SortLevel>& sortKeys, bool notes, const std::string& date,
                   Utf8Output& out) {
    std::string line;
    std::string lead;
    doc.VisitRaces([&](const std::string& venue, const std::string& race) {
        if (!sortKeys.empty()) doc.ApplySort(DescribeSort(sortKeys));
        lead.clear();
        if (!date.empty()) lead = date + ",";
        AppendCsvField(venue, lead);
        lead += ',';
        AppendCsvField(race, lead);
        lead += ',';
        for (std::size_t row = 0; row < doc.Rows().size(); ++row) {
            line.clear();
            AppendTableRowUtf8(doc, items, static_cast<int>(row), lead, notes, line);
            out.WriteUtf8(line);
        }
    });
}

const std::string& LeadHeading() {
    static const std::string kLeadHeading = ToSjis(u8"開催場所,レース番号,");
    return kLeadHeading;
}

// Several days as one CSV under one header: each day read in turn, its rows written, the day
// dropped. The display form's rows are led by 日付 too; the tidy form has it among its keys.
int RunSeasonTable(const SeasonDays& days, const CommandLine& line) {
    PrintBom(line);
    bool header = true;
    RunnerKeyCheck keys;
    int status = 0;
    {
        Utf8Output out;
        out.excel = line.bom;
        status = days.Visit(
            line,
            [](HeadlessDay& day) {
                day.baseOdds = false;
                day.shownFilesOnly = true;
            },
            [&](HeadlessDay& day) {
                // A store that cannot be read is reported; the rows are written without notes.
                if (line.marks) day.ReadNotes();
                if (line.tidy) {
                    WriteTidyTableDay(day, line, header, keys);
                } else {
                    const std::vector<int>& items = day.doc.ColumnItems();
                    if (header)
                        out.Write(ToSjis(u8"日付,") + LeadHeading() +
                                  TableHeader(items, line.marks));
                    PrintRaceRows(day.doc, items, line.sortKeys, line.marks, day.doc.RaceDate(),
                                  out);
                }
                header = false;
                return true;
            });
    }
    return line.tidy ? TidyKeysStatus(keys, status) : status;
}

int RunTable(const CommandLine& line) {
    if (line.allRaces) {
        const SeasonDays days(line.runnerFiles);
        if (days.IsSeason()) return RunSeasonTable(days, line);
    }
    HeadlessDay day;
    day.baseOdds = false;  // no odds are shown: the base-odds file is only checked
    day.shownFilesOnly = true;
    day.namedRaceOnly = !line.allRaces;
    if (!day.Load(line, line.allRaces ? std::nullopt : VenueFilterOf(line.venue)))
        return kUsageError;
    CNuvraDoc& doc = day.doc;
    const std::vector<int>& items = day.doc.ColumnItems();
    // A store that cannot be read is reported; the table is printed without its notes.
    if (line.marks) day.ReadNotes();
    if (line.tidy) return RunTidyTable(day, line);
    PrintBom(line);
    if (line.allRaces) {
        Utf8Output out;
        out.excel = line.bom;
        out.Write(LeadHeading() + TableHeader(items, line.marks));
        PrintRaceRows(doc, items, line.sortKeys, line.marks, {}, out);
        return 0;
    }
    if (!day.SelectNamedRace(line)) return kUsageError;
    if (!line.sortKeys.empty()) doc.ApplySort(DescribeSort(line.sortKeys));
    PrintUtf8Text(BuildTableCsvUtf8(doc, items, line.marks), line.bom);
    return 0;
}

}  // namespace

extern const HeadlessCommand kTableCommand = {
    .id = Command::Table,
    .word = "--table",
    .raceWords = RaceWords::VenueRaceOrAll,
    .tableOptions = true,
    .tidyOptions = true,
    .seasonFiles = true,
    .needs = {"--table には VENUE RACE (または --all) と RUNNERFILE が要ります",
              "--table needs VENUE RACE (or --all) and RUNNERFILE"},
    .usage =
        "  kebario --table VENUE RACE [--columns LIST | --column-set NAME] [--sort KEYS] "
        "[--marks]\n"
        "          RUNNERFILE\n"
        "      レースの表を CSV で出力します。VENUE は 05 または 05:東京、RACE は 11R。\n"
        "      Prints the race's table as CSV. VENUE is a code (05) or a venue text (05:東京),\n"
        "      RACE a race label (11R).\n"
        "  kebario --table --all [--columns LIST | --column-set NAME] [--sort KEYS] [--marks]\n"
        "          RUNNERFILE|FOLDER|ARCHIVE...\n"
        "      全レースの表を一つの CSV で出力します (--races の順、見出しは一行)。各行の前に\n"
        "      開催場所 (05:東京) とレース番号 (11R) が付きます。二日以上なら日付の順に、\n"
        "      各行の前に日付も付きます (--races と同じく日を探します)。\n"
        "      Prints every race of the day as one CSV, in the order of --races, under one\n"
        "      header row; each row is led by 開催場所 (05:東京) and レース番号 (11R).\n"
        "      Several days come in date order, each row led by its date too (the days\n"
        "      found as for --races).\n"
        "      --columns LIST  表示項目の番号 0-55 をカンマで区切って 17 個まで (例 0,1,5,2)。\n"
        "                      空なら 0-16。省略時は保存された設定。\n"
        "                      Up to 17 item numbers 0-55 separated by commas (0,1,5,2); an\n"
        "                      empty list means 0-16; default: the stored set.\n"
        "                      自分の指数は f:名前、順位は r:項目 (例 0,1,f:スピード,r:5)。\n"
        "                      A figure of your own is f:NAME, a rank within the race r:ITEM\n"
        "                      (0,1,f:スピード,r:5, r:f:スピード).\n"
        "                      --tidy では数に限りがなく、all は項目 0-55 のすべて\n"
        "                      (--items の順)。\n"
        "                      With --tidy there is no limit, and all means every item 0-55\n"
        "                      in order (see --items).\n"
        "      --column-set NAME  名前を付けて保存した列セットで出力します (--columns の代わり)。\n"
        "                      Uses the column set saved under NAME, in place of --columns.\n"
        "      --sort KEYS     並べ替え: 項目番号 + a (昇順) / d "
        "(降順、既定)。二つか三つをカンマで\n"
        "                      区切ると複合ソート (足りない段は「なし」)。\n"
        "                      Sort by an item number followed by a (ascending) or d\n"
        "                      (descending, the default); two or three keys separated by commas\n"
        "                      sort as the composite sort does, missing levels counting as none.\n"
        "                      f:名前 と r:項目 も同じ (例 f:スピードd)。\n"
        "                      f:NAME and r:ITEM sort the same way (f:スピードd).\n"
        "      --marks         各行の後に 印 と メモ の列を加えます (--table より後に置きます)。\n"
        "                      Adds the columns 印 and メモ (the mark and memo) at the end of\n"
        "                      each row; it comes after --table.\n",
    .run = RunTable,
};

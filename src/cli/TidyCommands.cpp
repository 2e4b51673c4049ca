// The tidy form of --table, --races and --odds.
#include "cli/TidyCommands.h"

#include "cli/CommandLine.h"
#include "cli/HeadlessDay.h"
#include "cli/StandardOutput.h"
#include "data/TextChecks.h"
#include "document/RunnerKeys.h"
#include "table/TableCsv.h"
#include "table/TidyCsv.h"

void PrintBom(const CommandLine& line) {
    if (line.bom) WriteStandardOutput("\xEF\xBB\xBF");
}

void WriteTidyText(const CommandLine& line, const std::string& utf8) {
    // What the store kept before its texts were checked may hold ESC and the like.
    // With --bom the text is for Excel.
    if (!line.bom && !NeedsTerminalSafe(utf8)) return WriteStandardOutput(utf8);
    WriteStandardOutput(line.bom ? ExcelSafeCsv(TerminalSafe(utf8)) : TerminalSafe(utf8));
}

void PrintTidy(const CommandLine& line, const std::string& utf8) {
    PrintBom(line);
    WriteTidyText(line, utf8);
}

namespace {

constexpr std::size_t kTidyBlock = 64 * 1024;

// Tidy text written while it is made, in blocks of whole lines, each as WriteTidyText writes
// a text: a day's table is never held whole.
class TidyOutput {
  public:
    explicit TidyOutput(const CommandLine& line) : line_(line) {
        block_.reserve(kTidyBlock + kTidyBlock / 4);
    }
    ~TidyOutput() { Flush(); }
    TidyOutput(const TidyOutput&) = delete;
    TidyOutput& operator=(const TidyOutput&) = delete;
    // Whole lines are appended here; FlushIfFull after each piece.
    std::string& Block() { return block_; }
    void FlushIfFull() {
        if (block_.size() >= kTidyBlock) Flush();
    }

  private:
    void Flush() {
        WriteTidyText(line_, block_);
        block_.clear();
    }
    const CommandLine& line_;
    std::string block_;
};

}  // namespace

int RunTidyTable(HeadlessDay& day, const CommandLine& line) {
    CNuvraDoc& doc = day.doc;
    const std::vector<int>& items = doc.ColumnItems();
    std::string out = TidyTableHeader(items, line.codes, line.marks);
    RunnerKeyCheck keys;
    if (line.allRaces) {
        PrintBom(line);
        WriteTidyTableDay(day, line, true, keys);
        return TidyKeysStatus(keys, 0);
    }
    if (!day.SelectNamedRace(line)) return kUsageError;
    if (!line.sortKeys.empty()) doc.ApplySort(DescribeSort(line.sortKeys));
    AppendTidyTableRows(doc, items, line.codes, line.marks, out);
    keys.AddRace(doc);
    PrintTidy(line, out);
    return TidyKeysStatus(keys, 0);
}

int RunTidyRaces(HeadlessDay& day, const CommandLine& line) {
    std::string out = TidyRacesHeader(line.codes);
    day.doc.VisitRaces(
        [&](const std::string&, const std::string&) { out += TidyRaceRow(day.doc, line.codes); });
    PrintTidy(line, out);
    return 0;
}

// The race keys come from the document and the prices from odds, so both must belong to the same
// race.
int PrintTidyOdds(HeadlessDay& day, const CommandLine& line, const RaceOdds& odds) {
    PrintTidy(line, TidyOddsCsv(day.doc, odds));
    return 0;
}

void WriteTidyTableDay(HeadlessDay& day, const CommandLine& line, bool header,
                       RunnerKeyCheck& keys) {
    CNuvraDoc& doc = day.doc;
    const std::vector<int>& items = doc.ColumnItems();
    TidyOutput out(line);
    if (header) out.Block() = TidyTableHeader(items, line.codes, line.marks);
    keys.NextDay();
    doc.VisitRaces([&](const std::string&, const std::string&) {
        if (!line.sortKeys.empty()) doc.ApplySort(DescribeSort(line.sortKeys));
        // After a failed write nobody reads the rows; the keys are still checked.
        if (!StandardOutputFailed()) {
            AppendTidyTableRows(doc, items, line.codes, line.marks, out.Block());
            out.FlushIfFull();
        }
        keys.AddRace(doc);
    });
}

void WriteTidyRacesDay(HeadlessDay& day, const CommandLine& line, bool header) {
    if (header) WriteTidyText(line, TidyRacesHeader(line.codes));
    std::string out;
    day.doc.VisitRaces(
        [&](const std::string&, const std::string&) { out += TidyRaceRow(day.doc, line.codes); });
    WriteTidyText(line, out);
}

int TidyKeysStatus(const RunnerKeyCheck& keys, int status) {
    const bool repeated =
        SayRepeatedKeys(keys, {"CSV にはすべての行があります", "the CSV keeps every row"});
    return repeated && status == 0 ? 1 : status;
}

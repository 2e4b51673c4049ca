// The tidy form of --table, --races and --odds.
#include "cli/TidyCommands.h"

#include "cli/CommandLine.h"
#include "cli/HeadlessDay.h"
#include "cli/StandardOutput.h"
#include "data/TextChecks.h"
#include "table/TableCsv.h"
#include "table/TidyCsv.h"

void PrintBom(const CommandLine& line) {
    if (line.bom) WriteStandardOutput("\xEF\xBB\xBF");
}

void PrintTidy(const CommandLine& line, const std::string& utf8) {
    PrintBom(line);
    // What the store kept before its texts were checked may hold ESC and the like.
    // With --bom the text is for Excel.
    WriteStandardOutput(line.bom ? ExcelSafeCsv(TerminalSafe(utf8)) : TerminalSafe(utf8));
}

int RunTidyTable(HeadlessDay& day, const CommandLine& line) {
    CNuvraDoc& doc = day.doc;
    const std::vector<int>& items = doc.ColumnItems();
    std::string out = TidyTableHeader(items, line.codes, line.marks);
    if (line.allRaces) {
        doc.VisitRaces([&](const std::string&, const std::string&) {
            if (!line.sortKeys.empty()) doc.ApplySort(DescribeSort(line.sortKeys));
            out += TidyTableRows(doc, items, line.codes, line.marks);
        });
    } else {
        if (!day.SelectNamedRace(line)) return kUsageError;
        if (!line.sortKeys.empty()) doc.ApplySort(DescribeSort(line.sortKeys));
        out += TidyTableRows(doc, items, line.codes, line.marks);
    }
    PrintTidy(line, out);
    return 0;
}

int RunTidyRaces(HeadlessDay& day, const CommandLine& line) {
    std::string out = TidyRacesHeader(line.codes);
    day.doc.VisitRaces(
        [&](const std::string&, const std::string&) { out += TidyRaceRow(day.doc, line.codes); });
    PrintTidy(line, out);
    return 0;
}

int PrintTidyOdds(HeadlessDay& day, const CommandLine& line, const RaceOdds& odds) {
    PrintTidy(line, TidyOddsCsv(day.doc, odds));
    return 0;
}

/*
 * Writes UTF-8 CSV tables, one line per runner, race, bet or note, each opened by the same race
 * keys. Headers and rows come from separate functions, so the rows of several races can follow one
 * heading line; the runner table's pair needs the same items and flags, or fields and headings
 * stop matching. Functions given a document write the race selected in it at that time, while note
 * rows take their keys from the note.
 */
#include "table/TidyCsv.h"

#include "data/FixedText.h"
#include "data/Marks.h"
#include "data/Nfkc.h"
#include "data/Records.h"
#include "data/Sjis.h"
#include "data/Venues.h"
#include "document/NuvraDoc.h"
#include "document/RaceFields.h"
#include "document/RaceOdds.h"
#include "items/Columns.h"
#include "items/ItemTable.h"
#include "items/TidyCells.h"
#include "table/CellFormat.h"
#include "table/TableCsv.h"

namespace {

constexpr const char* kCodeSuffix = "(コード)";

// 5 gives "05" and 10 gives "10"; a negative number is written as it is.
std::string TwoDigits(int n) {
    return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n);
}

std::string PlainNumber(int n, bool shown) {
    return shown ? std::to_string(n) : std::string();
}

}  // namespace

std::string TidyField(const std::string& utf8) {
    std::string out;
    AppendTidyField(utf8, out);
    return out;
}

void AppendTidyField(std::string_view utf8, std::string& out) {
    AppendCsvField(utf8, out);
}

// Ends in a comma, so the caller appends its next field directly: venue 5, race 11 gives the date,
// "05", the name, "11" and an open field. A venue without a name leaves that field empty. Date and
// name go in unquoted and must hold no comma.
std::string TidyRaceKeys(const std::string& date, int venue, int race) {
    const char* name = VenueName(venue);
    return date + "," + TwoDigits(venue) + "," + (name ? name : "") + "," + std::to_string(race) +
           ",";
}

std::string TidyRaceKeys(const CNuvraDoc& doc) {
    const RaceKey key = doc.SelectedRaceKey();
    return TidyRaceKeys(doc.RaceDate(), key.venue, key.race);
}

// Header and rows both take their columns from here, which keeps them in step. Items up to 1 are
// dropped, as the horse name (item 1) has a fixed column, and so are unknown ones. A repeated item
// keeps its first place: known items 7, 1, 9, 7 become 7, 9.
std::vector<int> TidyItems(const std::vector<int>& items) {
    std::vector<int> out;
    for (int item : items) {
        const bool extra = (IsFigureColumn(item) || IsRankColumn(item)) && IsKnownColumn(item);
        if (item <= 1 || (!FindItem(item) && !extra)) continue;
        bool seen = false;
        for (int earlier : out) seen = seen || earlier == item;
        if (!seen) out.push_back(item);
    }
    return out;
}

std::string TidyTableHeader(const std::vector<int>& items, bool codes, bool notes) {
    std::string out = "日付,場コード,場名,レース,馬番,馬名,馬コード,枠番";
    for (int item : TidyItems(items)) {
        // The FindItem test also guards the index into kItemTable; a figure or rank it does not
        // find is named by ItemLongName, in Shift-JIS.
        const std::string name = NfkcText(FindItem(item) ? std::string(kItemTable[item].longName)
                                                         : Utf8FromSjis(ItemLongName(item)));
        out += "," + TidyField(name);
        if (codes && IsCodeItem(item)) out += "," + TidyField(name + kCodeSuffix);
    }
    if (notes) out += ",印,メモ";
    return out + "\n";
}

std::string TidyTableRows(const CNuvraDoc& doc, const std::vector<int>& items, bool codes,
                          bool notes) {
    std::string out;
    AppendTidyTableRows(doc, items, codes, notes, out);
    return out;
}

void AppendTidyTableRows(const CNuvraDoc& doc, const std::vector<int>& items, bool codes,
                         bool notes, std::string& out) {
    const std::vector<int> tidyItems = TidyItems(items);
    const std::string keys = TidyRaceKeys(doc);
    std::vector<bool> plainNumber;
    for (int item : tidyItems) plainNumber.push_back(IsNumberItem(item));
    std::string cell;  // one cell's text before it is a field
    auto appendItem = [&](const RunnerEntry& e, int item) {
        cell.clear();
        AppendTidyItemText(e, item, cell);
        AppendTidyField(cell, out);
    };
    for (std::size_t i = 0; i < doc.Rows().size(); ++i) {
        const RunnerEntry& e = doc.Rows()[i];
        out += keys;
        // The number is kept tenfold, 120 for horse 12; the missing test needs the undivided
        // value.
        out += PlainNumber(e.horseNumber / 10, e.horseNumber != kMissing);
        out += ',';
        appendItem(e, 1);
        out += ',';
        out += HorseCodeText(e.horseCode);
        out += ',';
        out += PlainNumber(e.bracketNumber, e.bracketNumber != kMissing);
        for (std::size_t k = 0; k < tidyItems.size(); ++k) {
            const int item = tidyItems[k];
            out += ',';
            if (!FindItem(item)) {
                // A figure or a rank: a plain number, empty where the runner has none.
                const std::optional<double> v = doc.ColumnValue(static_cast<int>(i), item);
                if (v) out += FormatFigure(*v, IsRankColumn(item) ? 0 : doc.FigureDecimals(item));
                // No code field is written on this path, so IsCodeItem must be false for such an
                // item, or the header would have a column more than the rows.
                continue;
            }
            if (plainNumber[k])
                AppendTidyItemText(e, item, out);  // a plain decimal: nothing to quote
            else
                appendItem(e, item);
            if (codes && IsCodeItem(item)) {
                out += ',';
                out += TidyItemCode(e, item);
            }
        }
        if (notes) {
            const int row = static_cast<int>(i);
            out += ',';
            out += MarkSymbol(doc.MarkOf(row));
            out += ',';
            // Normalise first, then quote: NFKC turns a full-width comma into an ASCII one, which
            // needs the quotes.
            AppendTidyField(NfkcText(doc.HorseMemoOf(row)), out);
        }
        out += '\n';
    }
}

std::string TidyRacesHeader(bool codes) {
    std::string out = "日付,場コード,場名,レース,発走,レース名,グレード,距離,コース,条件,規定,頭数";
    if (codes)
        out +=
            ",馬場コード,内外コード,回りコード,種別コード,条件コード,記号コード,性別コード,"
            "指定コード,重量コード,グレードコード";
    return out + "\n";
}

std::string TidyRaceRow(const CNuvraDoc& doc, bool codes) {
    std::string out = TidyRaceKeys(doc);
    // Each field brings its own comma, so TidyRaceFields must give the seven from 発走 to 規定, empty
    // ones included, for the runner count to land under 頭数.
    for (const std::string& field : TidyRaceFields(doc)) out += TidyField(field) + ",";
    out += std::to_string(doc.Rows().size());
    if (codes) {
        if (const RaceProgram* p = CurrentRaceProgram(doc)) {
            for (int code : {p->surfaceCode, p->courseSideCode, p->directionCode, p->categoryCode,
                             p->conditionCode, p->symbolCode, p->sexRestrictionCode,
                             p->designationCode, p->weightRuleCode, p->gradeCode})
                out += "," + std::to_string(code);
        } else {
            // One comma for each of the ten codes, so that a race without a program keeps the
            // header's field count.
            out += ",,,,,,,,,,";
        }
    }
    return out + "\n";
}

std::string TidyOddsCsv(const CNuvraDoc& doc, const RaceOdds& odds) {
    return TidyOddsHeader() + TidyOddsRows(doc, odds);
}

std::string TidyOddsHeader() {
    return "日付,場コード,場名,レース,券種,馬番,相手馬番,オッズ\n";
}

std::string TidyOddsRows(const CNuvraDoc& doc, const RaceOdds& odds) {
    const std::string keys = TidyRaceKeys(doc);
    // Odds of zero or below become an empty field; the line itself is still written.
    const auto value = [](std::int16_t v) { return v > 0 ? FormatTenths(v) : std::string(); };
    std::string out;
    const int n = odds.Horses();
    // A single-horse bet has no partner, hence the two commas. Horses count from 1, the odds
    // arrays from 0.
    for (int k = 1; k <= n; ++k)
        out += keys + "単勝," + std::to_string(k) + ",," + value(odds.winOdds[k - 1]) + "\n";
    for (int k = 1; k <= n; ++k)
        out += keys + "複勝," + std::to_string(k) + ",," + value(odds.placeOdds[k - 1]) + "\n";
    const std::string kind = Utf8FromSjis(QuinellaHeading(odds.runnerCount));
    // Each pair appears once, lower number first: 4 horses give 6 lines, 1-2 to 3-4.
    for (int a = 1; a <= n; ++a)
        for (int b = a + 1; b <= n; ++b)
            out += keys + kind + "," + std::to_string(a) + "," + std::to_string(b) + "," +
                   value(odds.quinellaOdds[QuinellaIndex(a, b)]) + "\n";
    return out;
}

std::string TidyMarksHeader() {
    return "日付,場コード,場名,レース,馬番,馬名,馬コード,印,メモ\n";
}

// The key's horse number is written undivided, unlike the one in the runner table.
std::string TidyNoteRow(const RunnerNote& note) {
    return TidyRaceKeys(note.key.date, note.key.venue, note.key.race) +
           std::to_string(note.key.horse) + "," + TidyField(NfkcText(TrimBlanks(note.horseName))) +
           "," + TidyField(note.horseCode) + "," + MarkSymbol(note.mark) + "," +
           TidyField(NfkcText(note.memo)) + "\n";
}

std::string TidyRaceMemosHeader() {
    return "日付,場コード,場名,レース,メモ\n";
}

std::string TidyNoteRow(const RaceNote& note) {
    return TidyRaceKeys(note.key.date, note.key.venue, note.key.race) +
           TidyField(NfkcText(note.memo)) + "\n";
}

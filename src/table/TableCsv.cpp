#include "table/TableCsv.h"

#include <algorithm>

#include "data/Marks.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "items/ColumnCatalog.h"
#include "table/CellFormat.h"

// RFC 4180: quote a field holding a comma, a quote or a line break; double the quotes.
// Works on Shift-JIS too: no trail byte of a double-byte character is below 0x40.
std::string CsvField(const std::string& text) {
    std::string out;
    AppendCsvField(text, out);
    return out;
}

void AppendCsvField(std::string_view text, std::string& out) {
    // One pass over the short cell texts: find_first_of searches once per character sought.
    const bool plain = std::none_of(text.begin(), text.end(), [](char c) {
        return c == ',' || c == '"' || c == '\r' || c == '\n';
    });
    if (plain) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

namespace {

// An optional sign, digits with a decimal point among or after them.
bool IsNumber(std::string_view text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
    bool digits = false, point = false;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digits;
}

}  // namespace

bool NeedsExcelApostrophe(std::string_view cell) {
    if (cell.empty()) return false;
    const char c = cell[0];
    if (c != '=' && c != '+' && c != '-' && c != '@' && c != '\t' && c != '\r') return false;
    // A lone sign or a row of dashes is a missing value's mark, no formula.
    if (cell == "+" || cell.find_first_not_of('-') == std::string_view::npos) return false;
    return !IsNumber(cell);
}

std::string ExcelSafeCsv(std::string_view csv) {
    std::string out;
    out.reserve(csv.size() + csv.size() / 64);
    std::size_t i = 0;
    while (i < csv.size()) {
        // At the start of a field: find its end, and its text inside the quotes.
        std::size_t end = i;
        std::string_view text;
        if (csv[i] == '"') {
            end = i + 1;
            while (end < csv.size() &&
                   !(csv[end] == '"' && (end + 1 >= csv.size() || csv[end + 1] != '"')))
                end += csv[end] == '"' ? 2 : 1;
            text = csv.substr(i + 1, end - i - 1);
            end = std::min(end + 1, csv.size());
        } else {
            end = std::min(csv.find_first_of(",\n", i), csv.size());
            text = csv.substr(i, end - i);
        }
        if (NeedsExcelApostrophe(text)) {
            const bool quoted = csv[i] == '"';
            if (quoted) out += '"';
            out += '\'';
            out += csv.substr(quoted ? i + 1 : i, end - (quoted ? i + 1 : i));
        } else {
            out += csv.substr(i, end - i);
        }
        if (end >= csv.size()) break;
        out += csv[end];  // the comma or the line end
        i = end + 1;
    }
    return out;
}

std::string TableHeader(const std::vector<int>& columnItems, bool notes) {
    static const std::string kNoteHeadings = ToSjis(u8",印,メモ");
    std::string out = BracketHeading();
    for (int item : columnItems) out += "," + CsvField(ItemLongName(item));
    if (notes) out += kNoteHeadings;
    return out + "\n";
}

std::string TableRows(const CNuvraDoc& doc, const std::vector<int>& columnItems,
                      const std::string& lead, bool notes) {
    std::string out;
    for (std::size_t i = 0; i < doc.Rows().size(); ++i)
        AppendTableRow(doc, columnItems, static_cast<int>(i), lead, notes, out);
    return out;
}

void AppendTableRow(const CNuvraDoc& doc, const std::vector<int>& columnItems, int row,
                    std::string_view lead, bool notes, std::string& out) {
    out += lead;
    const std::int16_t bracket = doc.Rows()[row].bracketNumber;
    if (bracket != kMissing) out += std::to_string(bracket);
    for (int item : columnItems) {
        out += ',';
        AppendCsvField(FormatItem(doc, row, item).text, out);
    }
    if (notes) {
        // The notes are UTF-8; the table is Shift-JIS text.
        out += ',';
        out += MarkSymbolSjis(doc.MarkOf(row));
        out += ',';
        AppendCsvField(ToSjis(std::string_view(doc.HorseMemoOf(row))), out);
    }
    out += '\n';
}

std::string BuildTableCsv(const CNuvraDoc& doc, const std::vector<int>& columnItems, bool notes) {
    return TableHeader(columnItems, notes) + TableRows(doc, columnItems, "", notes);
}

void AppendTableRowUtf8(const CNuvraDoc& doc, const std::vector<int>& columnItems, int row,
                        std::string_view lead, bool notes, std::string& out) {
    thread_local std::string sjis;  // kept: a day's table is written row by row
    sjis.clear();
    AppendTableRow(doc, columnItems, row, lead, false, sjis);
    sjis.pop_back();  // the line end, after the notes
    AppendUtf8FromSjis(sjis, out);
    if (notes) {
        out += ',';
        out += MarkSymbol(doc.MarkOf(row));
        out += ',';
        AppendCsvField(doc.HorseMemoOf(row), out);
    }
    out += '\n';
}

std::string BuildTableCsvUtf8(const CNuvraDoc& doc, const std::vector<int>& columnItems,
                              bool notes) {
    std::string out = Utf8FromSjis(TableHeader(columnItems, notes));
    for (std::size_t i = 0; i < doc.Rows().size(); ++i)
        AppendTableRowUtf8(doc, columnItems, static_cast<int>(i), "", notes, out);
    return out;
}

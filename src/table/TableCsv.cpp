#include "table/TableCsv.h"

#include "data/Marks.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "items/ColumnCatalog.h"
#include "table/CellFormat.h"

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
    for (std::size_t i = 0; i < doc.Rows().size(); ++i) {
        out += lead;
        const std::int16_t bracket = doc.Rows()[i].bracketNumber;
        if (bracket != kMissing) out += std::to_string(bracket);
        for (int item : columnItems)
            out += "," + CsvField(FormatItem(doc, static_cast<int>(i), item).text);
        if (notes) {
            // The notes are UTF-8; the table is Shift-JIS text.
            const int row = static_cast<int>(i);
            out += "," + MarkSymbolSjis(doc.MarkOf(row)) + "," +
                   CsvField(ToSjis(std::string_view(doc.HorseMemoOf(row))));
        }
        out += "\n";
    }
    return out;
}

std::string BuildTableCsv(const CNuvraDoc& doc, const std::vector<int>& columnItems, bool notes) {
    return TableHeader(columnItems, notes) + TableRows(doc, columnItems, "", notes);
}

#include "table/TableCsv.h"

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

std::string TableHeader(const std::vector<int>& columnItems) {
    std::string out = BracketHeading();
    for (int item : columnItems) out += "," + CsvField(ItemLongName(item));
    return out + "\n";
}

std::string TableRows(const CNuvraDoc& doc, const std::vector<int>& columnItems,
                      const std::string& lead) {
    std::string out;
    for (std::size_t i = 0; i < doc.Rows().size(); ++i) {
        out += lead;
        const std::int16_t bracket = doc.Rows()[i].bracketNumber;
        if (bracket != kMissing) out += std::to_string(bracket);
        for (int item : columnItems)
            out += "," + CsvField(FormatItem(doc, static_cast<int>(i), item).text);
        out += "\n";
    }
    return out;
}

std::string BuildTableCsv(const CNuvraDoc& doc, const std::vector<int>& columnItems) {
    return TableHeader(columnItems) + TableRows(doc, columnItems, "");
}

/*
 * Turns the race table into a grid of UTF-8 strings, then that grid into clipboard text.
 * ShownTableCells reads the document and fills the grid, headings as its first line. TabSeparated
 * and HtmlTable read nothing but the grid, so both forms of one copy carry the same cells. Each
 * replaces or escapes the characters that would break its own format, so the grid may hold raw
 * text.
 */
#include "table/TableCopy.h"

#include "data/Marks.h"
#include "data/Records.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "items/ColumnCatalog.h"
#include "items/ItemTable.h"
#include "items/TidyCells.h"
#include "table/CellFormat.h"

namespace {

// Copies the trimmed text into a string of its own while the converted temporary is still alive.
std::string Shown(const std::string& sjis) {
    return std::string(TrimBlanks(Utf8FromSjis(sjis)));
}

}  // namespace

std::vector<std::vector<std::string>> ShownTableCells(const CNuvraDoc& doc,
                                                      const std::vector<int>& columnItems,
                                                      bool notes) {
    std::vector<std::vector<std::string>> cells;
    // This reference may dangle once the loop below adds a line and the vector reallocates, so all
    // headings are pushed before it.
    std::vector<std::string>& headings = cells.emplace_back();
    headings.push_back("印");
    headings.push_back(Shown(BracketHeading()));
    for (int item : columnItems) headings.push_back(Shown(ItemHeading(item)));
    if (notes) headings.push_back("メモ");
    for (std::size_t i = 0; i < doc.Rows().size(); ++i) {
        const int row = static_cast<int>(i);
        std::vector<std::string>& line = cells.emplace_back();
        line.push_back(MarkSymbol(doc.MarkOf(row)));
        const std::int16_t bracket = doc.Rows()[i].bracketNumber;
        // A missing bracket still takes a cell; dropping it would shift the rest of the line under
        // the wrong headings.
        line.push_back(bracket != kMissing ? std::to_string(bracket) : std::string());
        for (int item : columnItems) line.push_back(Shown(FormatItem(doc, row, item).text));
        if (notes) line.push_back(doc.HorseMemoOf(row));
    }
    return cells;
}

std::string TabSeparated(const std::vector<std::vector<std::string>>& cells) {
    std::string out;
    for (const std::vector<std::string>& line : cells) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (i) out += '\t';
            // Each character is replaced singly, so a CRLF leaves two blanks here, where HtmlTable
            // makes one break of it.
            for (char c : line[i]) out += c == '\t' || c == '\n' || c == '\r' ? ' ' : c;
        }
        out += '\n';
    }
    return out;
}

std::string HtmlTable(const std::vector<std::vector<std::string>>& cells) {
    // Without the character set a spreadsheet may read the bytes in the locale's code page.
    std::string out = "<html><head><meta charset=\"utf-8\"></head><body>\n<table>\n";
    for (std::size_t r = 0; r < cells.size(); ++r) {
        const char* tag = r == 0 ? "th" : "td";
        out += "<tr>";
        for (const std::string& cell : cells[r]) {
            out += std::string("<") + tag + ">";
            for (char c : cell) {
                // Going byte by byte is enough: the bytes of a multi-byte UTF-8 character are all
                // 0x80 or above and match no case.
                switch (c) {
                    case '&':
                        out += "&amp;";
                        break;
                    case '<':
                        out += "&lt;";
                        break;
                    case '>':
                        out += "&gt;";
                        break;
                    case '"':
                        out += "&quot;";
                        break;
                    case '\r':
                        break;  // a CRLF is one break
                    case '\n':
                        out += "<br>";
                        break;
                    default:
                        out += c;
                }
            }
            out += std::string("</") + tag + ">";
        }
        out += "</tr>\n";
    }
    return out + "</table>\n</body></html>\n";
}

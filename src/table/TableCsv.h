#pragma once

#include <string>
#include <string_view>
#include <vector>

class CNuvraDoc;

// One CSV field: quoted (quotes doubled) when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text);
// The same appended to out.
void AppendCsvField(std::string_view text, std::string& out);

// A CSV text (UTF-8 or Shift-JIS, lines ending "\n") as Excel is to open it: a text cell that
// begins with =, +, -, @, a tab or a CR gets a leading apostrophe, so that Excel shows it and
// never runs it as a formula. A number (-1.5, +4), a lone sign and a row of dashes (a missing
// value) stay as they are; so does
// every other byte.
std::string ExcelSafeCsv(std::string_view csv);
// Whether a cell's text gets that apostrophe.
bool NeedsExcelApostrophe(std::string_view cell);

// The current race's table as CSV, in Shift-JIS: a heading line ("枠番" then the long names of
// the columns) and one line per runner in row order (the bracket number, then each column's
// cell text). Fields holding a comma, a quote or a line break are quoted. Lines end with "\n".
// The headless --table and the window's CSV export both write this. With notes, the columns
// 印 and メモ (the runner's mark and memo) close each line.
std::string BuildTableCsv(const CNuvraDoc& doc, const std::vector<int>& columnItems,
                          bool notes = false);
// Its two parts: the heading line, and the rows of the current race, each led by `lead`
// (already CSV text, e.g. the venue and race fields of a whole day's table).
std::string TableHeader(const std::vector<int>& columnItems, bool notes = false);
std::string TableRows(const CNuvraDoc& doc, const std::vector<int>& columnItems,
                      const std::string& lead, bool notes = false);
// One of those rows appended to out, for a table written as it is made.
void AppendTableRow(const CNuvraDoc& doc, const std::vector<int>& columnItems, int row,
                    std::string_view lead, bool notes, std::string& out);
// The same row in UTF-8 (lead still Shift-JIS), for what is printed as UTF-8: the notes are
// appended as they are kept, so that a memo's characters outside Shift-JIS stay.
void AppendTableRowUtf8(const CNuvraDoc& doc, const std::vector<int>& columnItems, int row,
                        std::string_view lead, bool notes, std::string& out);
// BuildTableCsv in UTF-8, its notes as they are kept.
std::string BuildTableCsvUtf8(const CNuvraDoc& doc, const std::vector<int>& columnItems,
                              bool notes = false);

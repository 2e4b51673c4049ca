#pragma once

#include <string>
#include <vector>

class CNuvraDoc;

// The current race's table as the window shows it, for the clipboard (UTF-8): the 印 column at
// the left, the bracket, then each column, with the headings first and the rows in their
// current order. The fixed-width padding of headings and texts is left out, so that each cell
// pastes as its text. With notes (a day with marks or memos, as the CSV save has them) the
// runner's memo closes each line under メモ.
std::vector<std::vector<std::string>> ShownTableCells(const CNuvraDoc& doc,
                                                      const std::vector<int>& columnItems,
                                                      bool notes = false);
// The cells as tab-separated lines ("\n" after each), tabs and line breaks in a cell made
// blanks; and as an HTML document of one table that names its character set (UTF-8), a line
// break in a cell kept as <br>.
std::string TabSeparated(const std::vector<std::vector<std::string>>& cells);
std::string HtmlTable(const std::vector<std::vector<std::string>>& cells);

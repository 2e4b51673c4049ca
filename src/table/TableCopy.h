#pragma once

#include <string>
#include <vector>

class CNuvraDoc;

// The current race's table as the window shows it, for the clipboard (UTF-8): the 印 column at
// the left, the bracket, then each column, with the headings first and the rows in their
// current order. The fixed-width padding of headings and texts is left out, so that each cell
// pastes as its text.
std::vector<std::vector<std::string>> ShownTableCells(const CNuvraDoc& doc,
                                                      const std::vector<int>& columnItems);
// The cells as tab-separated lines ("\n" after each), tabs and line breaks in a cell made
// blanks; and as an HTML table.
std::string TabSeparated(const std::vector<std::vector<std::string>>& cells);
std::string HtmlTable(const std::vector<std::vector<std::string>>& cells);

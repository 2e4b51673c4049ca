#pragma once

#include <optional>
#include <string>
#include <string_view>

struct RunnerEntry;

// The cells of the analysis form (--tidy, the season database): what the table shows, made
// for a program to read rather than for the eye.

// The text with the blanks of its fixed-width field (ASCII and full-width, U+3000) cut from
// both ends; UTF-8 in, UTF-8 out.
std::string_view TrimBlanks(std::string_view utf8);

// An item's cell in UTF-8 and NFKC (data/Nfkc.h): a number as a plain decimal with a dot ("12.5",
// "-3", "57.0"), a code as its text, a stored text trimmed; "" for a value the table shows as
// dashes (and for a first run's rotation, which the table shows as 初). "" outside 0..55.
std::string TidyItemText(const RunnerEntry& entry, int item);
// The same appended to out, for rows made without a string per cell.
void AppendTidyItemText(const RunnerEntry& entry, int item, std::string& out);
// A code item's code as the file gives it ("3"), "" when missing; "" for an item of no codes.
std::string TidyItemCode(const RunnerEntry& entry, int item);
// The value of a number or code item (the code for a code item) as TidyItemText or
// TidyItemCode give it; none when missing and for a text item.
std::optional<double> TidyItemNumber(const RunnerEntry& entry, int item);

// Whether the item's tidy text is a number; a code item, whose code is.
bool IsNumberItem(int item);
bool IsCodeItem(int item);

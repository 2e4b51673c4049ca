#pragma once

#include <string>

#include "items/CodeTexts.h"

struct RunnerEntry;

// The cell of one display item of one runner. An item outside 0..55 gives "" in white.
CellText FormatItem(const RunnerEntry& entry, int item);

// "①" .. "⑱" (Shift-JIS 0x8740 .. 0x8751) for 1..18; "" otherwise.
std::string CircledNumber(int n);

// The number forms of the cells, locale-independent.
std::string FormatTenths(int v);             // "%.1f" of v / 10.0: 125 -> "12.5", -15 -> "-1.5"
std::string FormatHundredths(int v);         // "%.1f" of v / 100.0: 5700 -> "57.0"
std::string FormatTruncTenths(long long v);  // v / 10 toward zero: 37 -> "3", -37 -> "-3"
std::string FormatFigure(double value, int decimals);  // fixed, 0..6 decimals: 12.5, 1 -> "12.5"

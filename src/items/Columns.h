#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The columns a column set may hold besides the 56 items: the fan's own figures, kept under
// their names, and the rank within the race of a numeric item or of a figure. A column is an
// int like an item, so that the column set, the sort levels and the painters take all kinds:
//   0..55              an item
//   1000 + slot        a figure; the slot is given to its name once per run
//   2000 + column      the rank of that item or figure column
constexpr int kFigureColumnBase = 1000;
constexpr int kMaxFigureSlots = 1000;
constexpr int kRankColumnBase = 2000;

constexpr bool IsFigureColumn(int column) {
    return column >= kFigureColumnBase && column < kFigureColumnBase + kMaxFigureSlots;
}
constexpr bool IsRankColumn(int column) {
    return column >= kRankColumnBase && column < kRankColumnBase + kRankColumnBase;
}
// The ranked column of a rank column.
constexpr int RankedColumn(int rankColumn) {
    return rankColumn - kRankColumnBase;
}

// Whether a column has a rank: the items with a number that is an amount (not a code, not the
// horse number) and every figure.
bool IsRankable(int column);
// The rank column of a rankable column, or -1.
int RankColumnOf(int column);
// An item, a figure, or the rank of a rankable column.
bool IsKnownColumn(int column);

// The column of a figure name (UTF-8, trimmed, no comma), given a slot at its first use; -1
// for an empty name, one with a comma, or when the slots are used up.
int FigureColumn(std::string_view utf8Name);
// The name of a figure column (UTF-8); "" for any other column.
const std::string& FigureName(int column);

// The figure names in the order of their slots; a module loaded into the program (which has
// its own copy of the slots) takes them before it draws, so that a column names the same
// figure there. Adopting returns false, changing nothing, when the slots already differ.
std::vector<std::string> FigureNamesBySlot();
bool AdoptFigureNames(const std::vector<std::string>& names);

// The stored and command-line form of a column: "5", "f:スピード", "r:5", "r:f:スピード".
std::string ColumnToken(int column);
// The column a token names, or nullopt (an item number out of range, an empty figure name,
// the rank of a column that has none).
std::optional<int> ColumnFromToken(std::string_view token);

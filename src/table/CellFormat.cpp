/*
 * Makes the text and colour of one cell of the current race: figure and rank columns come from the
 * document by runner position, other items go to the FormatItem overload that takes a row, and
 * FormatShownItem then recolours the top three ranks.
 */
#include "table/CellFormat.h"

#include <optional>
#include <string>

#include "document/NuvraDoc.h"
#include "items/CodeTexts.h"
#include "items/Columns.h"

CellText FormatItem(const CNuvraDoc& doc, int runnerIndex, int item) {
    if (runnerIndex < 0 || static_cast<std::size_t>(runnerIndex) >= doc.Rows().size()) return {};
    if (IsFigureColumn(item) || IsRankColumn(item)) {
        if (!IsKnownColumn(item)) return {};
        const std::optional<double> value = doc.ColumnValue(runnerIndex, item);
        // Dashes stand for a missing value in a known column, two for a rank and three for a
        // figure; an unknown column was left empty above.
        if (!value) return {std::string(IsRankColumn(item) ? 2 : 3, '-'), kWhite};
        return {FormatFigure(*value, IsRankColumn(item) ? 0 : doc.FigureDecimals(item)), kWhite};
    }
    return FormatItem(doc.Rows()[runnerIndex], item);
}

int ColumnRank(const CNuvraDoc& doc, int runnerIndex, int item) {
    if (!IsKnownColumn(item)) return 0;
    // A figure column is looked up through its rank column, a rank column through itself.
    const int rankColumn = IsRankColumn(item)     ? item
                           : IsFigureColumn(item) ? RankColumnOf(item)
                                                  : -1;
    if (rankColumn < 0) return 0;
    const std::optional<double> rank = doc.ColumnValue(runnerIndex, rankColumn);
    return rank ? static_cast<int>(*rank) : 0;
}

CellText FormatShownItem(const CNuvraDoc& doc, int runnerIndex, int item) {
    CellText cell = FormatItem(doc, runnerIndex, item);
    const int rank = ColumnRank(doc, runnerIndex, item);
    if (rank == 1)
        cell.colour = kTopValueColour;
    else if (rank == 2 || rank == 3)
        cell.colour = kHighValueColour;
    return cell;
}

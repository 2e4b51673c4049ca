#include "table/CellFormat.h"

#include <optional>
#include <string>

#include "document/NuvraDoc.h"
#include "items/Columns.h"

CellText FormatItem(const CNuvraDoc& doc, int runnerIndex, int item) {
    if (runnerIndex < 0 || static_cast<std::size_t>(runnerIndex) >= doc.Rows().size()) return {};
    if (IsFigureColumn(item) || IsRankColumn(item)) {
        if (!IsKnownColumn(item)) return {};
        const std::optional<double> value = doc.ColumnValue(runnerIndex, item);
        if (!value) return {std::string(IsRankColumn(item) ? 2 : 3, '-'), kWhite};
        return {FormatFigure(*value, IsRankColumn(item) ? 0 : doc.FigureDecimals(item)), kWhite};
    }
    return FormatItem(doc.Rows()[runnerIndex], item);
}

#pragma once

#include <QColor>
#include <QStaticText>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CellChanges;
class CNuvraDoc;
struct CellText;
enum class ItemAlign : std::uint8_t;
class QFontMetricsF;
class QPainter;

// A cell of the race table in 0.1 mm, right and bottom exclusive.
struct TableCell {
    int left, top, right, bottom;
};

// The rows' geometry in 0.1 mm, for what is drawn beside the table: 18 rows as high as the
// header (the table font's height), the first 5 below it, 8 between two.
constexpr int kTableRowCount = 18;
constexpr int kTableRowHeight = 40;
constexpr int TableRowTop(int row) {
    return kTableRowHeight + 5 + row * (kTableRowHeight + 8);
}
// The row at height y, or -1 in the header, a gap or below the rows.
constexpr int TableRowAt(int y) {
    const int offset = y - TableRowTop(0);
    if (offset < 0) return -1;
    const int row = offset / (kTableRowHeight + 8);
    return row < kTableRowCount && offset % (kTableRowHeight + 8) < kTableRowHeight ? row : -1;
}

// Draws the race table: the header and 18 rows. It keeps the texts it has laid out, so one
// painter should live as long as the window or sheet that uses it.
class CTablePainter {
  public:
    explicit CTablePainter(QColor headerColour);

    // The window's table shows the top ranks of the figure and rank columns in colour
    // (FormatShownItem); off, every cell is as printed.
    void SetTopRanksShown(bool shown) { topRanksShown_ = shown; }

    // Draws with a painter already mapped to 0.1 mm units and returns the header cells, one
    // per column in display order. The window gives the cells changed by a reading again, of
    // the race shown: they carry a sign in their corner.
    std::vector<TableCell> Draw(QPainter& painter, const CNuvraDoc& doc,
                                const std::vector<int>& columns,
                                const CellChanges* changes = nullptr);
    // The header cells Draw lays out for these columns, without drawing.
    std::vector<TableCell> HeaderCells(const std::vector<int>& columns);

  private:
    // A text laid out once and kept: most cell texts repeat from draw to draw and race to
    // race, and shaping is most of the cost of a draw.
    struct LaidOutText {
        QStaticText text;
        qreal width = 0;  // advance in the table font, logical units
    };
    const LaidOutText& LaidOut(const std::string& sjis, const QFontMetricsF& metrics);

    // Draw's steps.
    std::vector<TableCell> HeaderCells(const std::vector<int>& columns,
                                       const QFontMetricsF& metrics);
    std::vector<TableCell> DrawHeader(QPainter& painter, const std::vector<int>& columns,
                                      const QFontMetricsF& metrics);
    void DrawCellText(QPainter& painter, const TableCell& cell, const CellText& formatted,
                      ItemAlign align, const QFontMetricsF& metrics);

    QColor headerColour_;
    bool topRanksShown_ = false;
    std::unordered_map<std::string, LaidOutText> textCache_;
};

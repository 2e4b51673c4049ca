#pragma once

#include <QColor>
#include <QStaticText>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class CNuvraDoc;
struct CellText;
enum class ItemAlign : std::uint8_t;
class QFontMetricsF;
class QPainter;

// A cell of the race table in 0.1 mm, right and bottom exclusive.
struct TableCell {
    int left, top, right, bottom;
};

// Draws the race table: the header and 18 rows. It keeps the texts it has laid out, so one
// painter should live as long as the window or sheet that uses it.
class CTablePainter {
  public:
    explicit CTablePainter(QColor headerColour);

    // Draws with a painter already mapped to 0.1 mm units and returns the header cells, one
    // per column in display order.
    std::vector<TableCell> Draw(QPainter& painter, const CNuvraDoc& doc,
                                const std::vector<int>& columns);

  private:
    // A text laid out once and kept: most cell texts repeat from draw to draw and race to
    // race, and shaping is most of the cost of a draw.
    struct LaidOutText {
        QStaticText text;
        qreal width = 0;  // advance in the table font, logical units
    };
    const LaidOutText& LaidOut(const std::string& sjis, const QFontMetricsF& metrics);

    // Draw's steps.
    std::vector<TableCell> DrawHeader(QPainter& painter, const std::vector<int>& columns,
                                      const QFontMetricsF& metrics);
    void DrawCellText(QPainter& painter, const TableCell& cell, const CellText& formatted,
                      ItemAlign align, const QFontMetricsF& metrics);

    QColor headerColour_;
    std::unordered_map<std::string, LaidOutText> textCache_;
};

#include "table/TablePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "data/Rgb.h"
#include "document/NuvraDoc.h"
#include "items/ItemTable.h"
#include "qt/FontSetup.h"
#include "qt/QtText.h"
#include "qt/RgbColour.h"
#include "table/CellChanges.h"
#include "table/CellFormat.h"

namespace {

constexpr int kFontHeight = 40;     // the table font's height, which the row geometry follows
constexpr int kFirstColumnX = 3;    // left margin of the first column
constexpr int kHeadingPadding = 4;  // a column is its heading's width plus this
constexpr int kColumnGap = 5;       // grey gap between two columns
constexpr int kFirstRowGap = 5;     // between the header and row 0
constexpr int kRowGap = 8;          // between two rows
constexpr int kRowCount = 18;       // rows drawn whatever the race's size
constexpr int kBracketMargin = 5;   // the bracket box's inset in column 0
constexpr std::size_t kTextCacheLimit = 4096;
constexpr int kChangeSignSide = 28;           // the changed cell's corner triangle
const QColor kChangeSignColour(0, 255, 255);  // no cell text is cyan
// What is drawn beside the table finds the rows through TableRowTop.
static_assert(kRowCount == kTableRowCount && kFontHeight == kTableRowHeight &&
              TableRowTop(0) == kFontHeight + kFirstRowGap &&
              TableRowTop(1) - TableRowTop(0) == kFontHeight + kRowGap);

// The bracket's box in column 0: the left half of the cell, less the margins.
void DrawBracketBox(QPainter& painter, const TableCell& cell, int bracket) {
    const int l = cell.left + kBracketMargin;
    const int t = cell.top + kBracketMargin;
    const int r = (cell.right - cell.left) / 2 - kBracketMargin;
    const int b = cell.bottom - kBracketMargin;
    if (r <= l || b <= t) return;
    const BracketStyle style = BracketColour(bracket);
    const QRect box(l, t, r - l, b - t);
    painter.fillRect(box, ToQColor(style.fill));
    if (style.whiteOutline) {
        // A one-pixel frame inside the box, whatever the mapping.
        const QTransform map = painter.combinedTransform();
        const qreal px = map.m11() != 0 ? 1.0 / map.m11() : 0;
        const qreal py = map.m22() != 0 ? 1.0 / map.m22() : 0;
        painter.setPen(QPen(Qt::white, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(l, t, r - l - px, b - t - py));
    }
}

// A changed cell's sign: a small triangle in its upper right corner.
void DrawChangeSign(QPainter& painter, const TableCell& cell) {
    const int side = std::min({kChangeSignSide, cell.right - cell.left, cell.bottom - cell.top});
    if (side <= 0) return;
    const QPoint corner[] = {
        {cell.right - side, cell.top}, {cell.right, cell.top}, {cell.right, cell.top + side}};
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kChangeSignColour);
    painter.drawPolygon(corner, 3);
    painter.restore();
}

}  // namespace

CTablePainter::CTablePainter(QColor headerColour) : headerColour_(headerColour) {}

const CTablePainter::LaidOutText& CTablePainter::LaidOut(const std::string& sjis,
                                                         const QFontMetricsF& metrics) {
    auto found = textCache_.find(sjis);
    if (found != textCache_.end()) return found->second;
    if (textCache_.size() >= kTextCacheLimit) textCache_.clear();
    LaidOutText laidOut;
    const QString text = FromSjis(sjis);
    laidOut.text.setText(text);
    laidOut.text.setTextFormat(Qt::PlainText);
    laidOut.width = metrics.horizontalAdvance(text);
    return textCache_.emplace(sjis, std::move(laidOut)).first->second;
}

std::vector<TableCell> CTablePainter::Draw(QPainter& painter, const CNuvraDoc& doc,
                                           const std::vector<int>& columns,
                                           const CellChanges* changes) {
    painter.save();
    const QFont font = TableFont(kFontHeight);
    painter.setFont(font);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetricsF metrics(font, painter.device());
    const std::vector<TableCell> headerCells = DrawHeader(painter, columns, metrics);

    // Rows: as high as the header, black, filled only for the race's runners.
    const int h = kFontHeight;
    const QColor black(Qt::black);
    const std::size_t filled =
        doc.Day().runnerDataLoaded ? std::min<std::size_t>(doc.Rows().size(), kRowCount) : 0;
    const std::vector<RunnerSlot> rowSlots =
        changes && !changes->Empty() ? RowSlots(doc) : std::vector<RunnerSlot>();
    for (int i = 0; i < kRowCount; ++i) {
        for (std::size_t j = 0; j < headerCells.size(); ++j) {
            const TableCell& head = headerCells[j];
            const int rowTop = head.bottom + kFirstRowGap + i * (h + kRowGap);
            const TableCell cell{head.left, rowTop, head.right, rowTop + h};
            painter.fillRect(QRect(cell.left, cell.top, cell.right - cell.left, h), black);
            if (static_cast<std::size_t>(i) >= filled) continue;
            // Under the text, which stays whole over it.
            if (static_cast<std::size_t>(i) < rowSlots.size() &&
                changes->Changed(rowSlots[i], columns[j]))
                DrawChangeSign(painter, cell);
            DrawCellText(painter, cell,
                         topRanksShown_ ? FormatShownItem(doc, i, columns[j])
                                        : FormatItem(doc, i, columns[j]),
                         CellAlignment(j, columns[j]), metrics);
            if (j == 0) DrawBracketBox(painter, cell, doc.Rows()[i].bracketNumber);
        }
    }
    painter.restore();
    return headerCells;
}

std::vector<TableCell> CTablePainter::HeaderCells(const std::vector<int>& columns) {
    return HeaderCells(columns, QFontMetricsF(TableFont(kFontHeight)));
}

// Each cell as wide as its heading plus the padding.
std::vector<TableCell> CTablePainter::HeaderCells(const std::vector<int>& columns,
                                                  const QFontMetricsF& metrics) {
    std::vector<TableCell> headerCells;
    headerCells.reserve(columns.size());
    int x = kFirstColumnX;
    for (int item : columns) {
        const int w = qRound(LaidOut(ItemHeading(item), metrics).width);
        headerCells.push_back({x, 0, x + w + kHeadingPadding, kFontHeight});
        x = headerCells.back().right + kColumnGap;
    }
    return headerCells;
}

// The headings centred in their cells.
std::vector<TableCell> CTablePainter::DrawHeader(QPainter& painter, const std::vector<int>& columns,
                                                 const QFontMetricsF& metrics) {
    const std::vector<TableCell> headerCells = HeaderCells(columns, metrics);
    painter.setPen(QColor(Qt::black));
    for (std::size_t j = 0; j < columns.size(); ++j) {
        const LaidOutText& heading = LaidOut(ItemHeading(columns[j]), metrics);
        const int w = qRound(heading.width);
        const TableCell& cell = headerCells[j];
        painter.fillRect(QRect(cell.left, cell.top, cell.right - cell.left, kFontHeight),
                         headerColour_);
        const int textX = cell.left + (cell.right - cell.left - w) / 2;
        painter.drawStaticText(QPointF(textX, cell.top), heading.text);
    }
    return headerCells;
}

void CTablePainter::DrawCellText(QPainter& painter, const TableCell& cell,
                                 const CellText& formatted, ItemAlign align,
                                 const QFontMetricsF& metrics) {
    if (formatted.text.empty()) return;
    const LaidOutText& text = LaidOut(formatted.text, metrics);
    qreal textX = cell.left;
    if (align != ItemAlign::Left) {
        const qreal room = cell.right - cell.left - text.width;
        textX += align == ItemAlign::Right ? room : std::floor(room / 2);
    }
    painter.setPen(ToQColor(formatted.colour));
    // Top-aligned and unclipped: a long text runs over its neighbours.
    painter.drawStaticText(QPointF(textX, cell.top), text.text);
}

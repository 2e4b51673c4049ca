/*
 * Paints the runners of a race as numbered boxes, one row for each running style, on a canvas of
 * fixed size. A race update rebuilds lists_ and sets diagramDrawn_, and DrawCanvas then paints
 * from them. Marks and watch colours are not stored here but read from the document while
 * painting, so a change of notes needs only a redraw.
 */
#include "analysis/DlgDevelopment.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>

#include "analysis/HorseLabel.h"
#include "document/NuvraDoc.h"
#include "qt/FontSetup.h"
#include "qt/QtText.h"
#include "qt/RgbColour.h"

namespace {

// Rows 22 high at a pitch of 24 leave 2 black pixels between them. The sixth starts at 2 + 24 * 5
// = 122 and ends at 144, inside the canvas height of 146.
constexpr int kRowTop = 2;
constexpr int kRowPitch = 24;
constexpr int kRowHeight = 22;
constexpr int kLabelCellX = 3, kLabelCellWidth = 79;
constexpr int kDataCellX = 84, kDataCellWidth = 206;
const QColor kLabelCell(0, 128, 0);
const QColor kDataCellGrey(128, 128, 128);
const QColor kMarkColour(Qt::white);
constexpr int kMarkPixels = 12;

}  // namespace

CDlgDevelopment::CDlgDevelopment(CNuvraDoc& doc, QWidget* owner)
    : CToolWindow(owner, QSize(171, 99), QPoint(kCanvasX, kCanvasY),
                  QSize(kCanvasWidth, kCanvasHeight)),
      doc_(doc) {
    setObjectName(QStringLiteral("developmentWindow"));
    setWindowTitle(QStringLiteral("展開"));
    RenderCanvas();
    doc_.AddView(this);
}

CDlgDevelopment::~CDlgDevelopment() {
    // Pairs with AddView in the constructor. doc_ is a reference, so the document has to outlive
    // this window.
    doc_.RemoveView(this);
}

void CDlgDevelopment::OnUpdate(DocChange change) {
    if (change == DocChange::Race) Refresh();
    // Before the first diagram there are no runners on the canvas whose marks could change.
    if (change == DocChange::Notes && diagramDrawn_) RedrawCanvas();
}

void CDlgDevelopment::Refresh() {
    if (!HasDevelopmentData(doc_)) return;
    setWindowTitle(FromSjis(DevelopmentCaption(doc_)));
    lists_ = BuildStyleLists(doc_.Rows());
    diagramDrawn_ = true;
    RedrawCanvas();
}

void CDlgDevelopment::DrawStyleRow(QPainter& painter, int row) const {
    const QFontMetrics metrics(painter.font());
    const int h = metrics.height();
    // Two pixels below the top of the data cell, which starts at kRowTop.
    const int top = kRowPitch * row + 4;
    const auto& list = lists_[row];
    // A marked runner's mark stands after its box and moves the boxes after it to the right.
    int shift = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const int x = StyleSlotX(static_cast<int>(k)) + shift;
        const HorseLabel label = LabelForBracket(list[k].horse, list[k].bracket);
        const QString text = FromSjis(label.text);
        const int w = metrics.horizontalAdvance(text);
        // A QRect made from two points includes both corners: a number 14 wide gets a box 15 wide,
        // starting one pixel to its left.
        painter.fillRect(QRect(QPoint(x - 1, top), QPoint(x + w - 1, top + h - 1)),
                         ToQColor(label.box));
        painter.setPen(ToQColor(label.textColour));
        DrawCircledNumber(painter, text, QPoint(x, top + 1 + metrics.ascent()));
        // A watched horse: its kind's colour under the number.
        if (const WatchKind* kind = HorseWatchKind(doc_, list[k].horse))
            painter.fillRect(QRect(QPoint(x - 1, top + h), QPoint(x + w - 1, top + h + 1)),
                             ToQColor(kind->colour));
        // The widths add up along the row: after two marks that took 14 each, the next box stands
        // 28 to the right of its slot.
        shift += DrawMark(painter, HorseMark(doc_, list[k].horse), x + w, top + h);
    }
}

int CDlgDevelopment::DrawMark(QPainter& painter, Mark mark, int left, int bottom) const {
    if (mark == Mark::None) return 0;
    // The smaller font and the pen must not leak into the boxes that DrawStyleRow draws next.
    painter.save();
    QFont font = painter.font();
    font.setPixelSize(kMarkPixels);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QString symbol = QString::fromUtf8(MarkSymbol(mark));
    painter.setPen(kMarkColour);
    painter.drawText(QPoint(left + 1, bottom - metrics.descent() - 2), symbol);
    painter.restore();
    // The symbol's width plus the pixel left free before it and one after it.
    return metrics.horizontalAdvance(symbol) + 2;
}

void CDlgDevelopment::DrawCanvas(QPainter& painter) {
    // The background: six rows of a labelled cell and a data cell on black.
    painter.fillRect(QRect(0, 0, kCanvasWidth, kCanvasHeight), Qt::black);
    // Set before any row is drawn, since DrawStyleRow measures its boxes with the painter's
    // current font.
    painter.setFont(CanvasFont());
    for (int row = 0; row < kStyleRows; ++row) {
        const int y = kRowTop + kRowPitch * row;
        const QRect labelCell(kLabelCellX, y, kLabelCellWidth, kRowHeight);
        painter.fillRect(labelCell, kLabelCell);
        painter.setPen(Qt::white);
        painter.drawText(labelCell, Qt::AlignCenter, FromSjis(StyleName(row)));
        painter.fillRect(QRect(kDataCellX, y, kDataCellWidth, kRowHeight),
                         diagramDrawn_ ? kDataCellGrey : QColor(Qt::white));
    }
    if (!diagramDrawn_) return;
    for (int row = 0; row < kStyleRows; ++row) DrawStyleRow(painter, row);
}

void CDlgDevelopment::keyPressEvent(QKeyEvent* event) {
    // Without buttons Enter has nothing to press: like Esc, it only hides the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        hide();
        return;
    }
    CToolWindow::keyPressEvent(event);
}

/*
 * Draws a narrow column beside the table, with a cell for each row that shows the runner's mark
 * and signs for a memo, a watched horse and a note on the horse. Positions are computed in the
 * document's units and mapped to pixels with the view's page size and scroll position, so the
 * cells line up with the table's rows. RowAt makes the way back from a pixel to a row, for clicks
 * and tool tips. The strip changes no data: it reads the document, and a click goes out as a
 * signal.
 */
#include "table/MarkStrip.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QToolTip>

#include "document/NuvraDoc.h"
#include "qt/FontSetup.h"
#include "qt/QtText.h"
#include "qt/RgbColour.h"
#include "table/NuvraView.h"
#include "table/TablePainter.h"

namespace {

constexpr int kCellLeft = 3, kCellRight = 67;  // as the table's first column starts at 3
constexpr int kMarkLeft = 5, kMarkRight = 47;  // the mark, a full-width glyph
constexpr int kMemoSign = 16;                  // the memo's corner triangle
const QColor kMarkColour(Qt::white);
const QColor kDoubtfulColour(150, 150, 150);
const QColor kDoubtfulOnLight(40, 40, 40);    // on a light highlight
const QColor kDoubtfulOnDark(200, 200, 200);  // on a dark one
const QColor kMemoColour(255, 215, 0);
const QColor kHorseNoteColour(0, 200, 255);  // the note on the horse, in the bottom corner
constexpr int kWatchBar = 7;                 // the watched horse's kind, a bar at the left
constexpr int kNoteSign = 12;                // the note on the horse, a square

}  // namespace

CMarkStrip::CMarkStrip(CNuvraDoc& doc, CNuvraView& view) : QWidget(&view), doc_(doc), view_(view) {
    setObjectName(QStringLiteral("markStrip"));
    // Qt then does not clear the background first, so paintEvent must cover the whole widget,
    // which its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

// 254 units make an inch, so at 96 dpi 254 units become 96 pixels.
int CMarkStrip::StripWidth() const {
    return kWidthUnits * view_.viewport()->logicalDpiX() / 254;
}

// Scales by page height over document height, then takes off the scroll position: with 2000 units
// on a page of 1000 pixels scrolled by 50, unit 400 lies at 200 - 50 = 150. The product is taken
// in long long so that it cannot overflow an int.
int CMarkStrip::UnitsToY(int units) const {
    const QSize page = view_.PageExtent();
    const int height = doc_.GetExtent().second;
    return int(static_cast<long long>(units) * page.height() / height) -
           view_.verticalScrollBar()->value();
}

QRect CMarkStrip::RowRect(int row) const {
    if (row < 0 || row >= kTableRowCount) return {};
    const int top = UnitsToY(TableRowTop(row));
    // The lower edge is mapped on its own, not as a scaled height added to the top, so each edge
    // is rounded once from its own unit position.
    const int bottom = UnitsToY(TableRowTop(row) + kTableRowHeight);
    return QRect(0, top, width(), bottom - top);
}

// The reverse of UnitsToY, with the scrolling left to the view's panes. Returns -1 before the page
// has a size, off the rows, and on table rows beyond those the document holds.
int CMarkStrip::RowAt(QPoint pos) const {
    const QSize page = view_.PageExtent();
    if (page.height() <= 0) return -1;
    // Over the heading band the rows are out of sight.
    const long long ly = static_cast<long long>(view_.Panes().ToPage(QPoint(0, pos.y())).y()) *
                         doc_.GetExtent().second / page.height();
    const int row = TableRowAt(static_cast<int>(ly));
    return row >= 0 && row < static_cast<int>(doc_.Rows().size()) ? row : -1;
}

// Joins what there is to say of the row, one part a line: the warning about the name, the memo,
// the watch entry, the note on the horse. Empty when there is none, and for row -1, so callers can
// pass on what RowAt returns.
QString CMarkStrip::RowToolTip(int row) const {
    if (row < 0 || row >= static_cast<int>(doc_.Rows().size())) return {};
    QString tip;
    if (doc_.NoteDoubtful(row)) {
        // The entry is used without a test for end(), so NoteDoubtful must hold only for rows that
        // have one in RunnerNotes.
        auto it = doc_.RunnerNotes().find(doc_.KeyOf(row));
        tip = QStringLiteral("印を付けた時の馬名と違います: %1")
                  .arg(QString::fromStdString(it->second.horseName));
    }
    auto add = [&tip](const QString& text) {
        if (!tip.isEmpty()) tip += QStringLiteral("\n");
        tip += text;
    };
    const std::string& memo = doc_.HorseMemoOf(row);
    if (!memo.empty()) add(QString::fromStdString(memo));
    if (const WatchedHorse* watched = doc_.WatchedOf(row)) {
        const WatchKind* kind = doc_.WatchKindOf(row);
        QString line = QStringLiteral("注目馬: %1")
                           .arg(QString::fromStdString(kind ? kind->name : std::string("?")));
        if (!watched->note.empty())
            line += QStringLiteral(" - ") + QString::fromStdString(watched->note);
        add(line);
    }
    if (const HorseNote* note = doc_.HorseNoteOf(row))
        add(QStringLiteral("馬の覚え書き: ") + QString::fromStdString(note->text));
    return tip;
}

void CMarkStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), view_.palette().color(QPalette::Disabled, QPalette::Text));
    const QSize page = view_.PageExtent();
    const auto [pageWidth, pageHeight] = doc_.GetExtent();
    if (page.width() <= 0 || page.height() <= 0) return;
    // The page's vertical mapping, so that the cells stand beside the rows at any DPI; the
    // heading stays in the table's heading band while the rows scroll below it.
    const int band = view_.Panes().bandHeight;
    // Set before the window and viewport, so this clip is in pixels. The heading is drawn with a
    // viewport that ignores the scroll position, which keeps it in place.
    painter.setClipRect(QRect(0, 0, width(), band));
    painter.setWindow(0, 0, kWidthUnits, pageHeight);
    painter.setViewport(0, 0, StripWidth(), page.height());
    const QFont font = TableFont(kTableRowHeight);
    painter.setFont(font);

    const TableCell head{kCellLeft, 0, kCellRight, kTableRowHeight};
    const QRect headRect(head.left, head.top, head.right - head.left, kTableRowHeight);
    painter.fillRect(headRect, view_.palette().color(QPalette::Active, QPalette::Button));
    painter.setPen(view_.palette().color(QPalette::Active, QPalette::ButtonText));
    painter.drawText(headRect, Qt::AlignCenter, QStringLiteral("印"));

    // A clip rectangle goes through the current mapping, so the mapping is switched off while the
    // clip is set. From here on the viewport is shifted up by the scroll position, and the clip
    // keeps the rows from running over the heading.
    painter.setViewTransformEnabled(false);  // the clip in pixels
    painter.setClipRect(QRect(0, band, width(), height() - band));
    painter.setViewTransformEnabled(true);
    painter.setViewport(0, -view_.verticalScrollBar()->value(), StripWidth(), page.height());
    const bool loaded = doc_.Day().runnerDataLoaded;
    // Until the runners are loaded no row counts as filled: the cells are painted black and empty.
    const int filled = loaded ? std::min<int>(doc_.Rows().size(), kTableRowCount) : 0;
    const QColor highlight = view_.palette().color(QPalette::Active, QPalette::Highlight);
    for (int i = 0; i < kTableRowCount; ++i) {
        const QRect cell(kCellLeft, TableRowTop(i), kCellRight - kCellLeft, kTableRowHeight);
        const bool current = i < filled && i == view_.CurrentRow();
        painter.fillRect(cell, current ? highlight : QColor(Qt::black));
        if (current && !view_.hasFocus()) {
            // Without the focus the row is only outlined.
            painter.fillRect(cell.adjusted(4, 4, -4, -4), Qt::black);
        }
        if (i >= filled) continue;
        const Mark mark = doc_.MarkOf(i);
        const bool doubtful = doc_.NoteDoubtful(i);
        // The grey of a doubtful note vanishes on a blue highlight: there it is drawn dark,
        // still apart from the white of the other marks.
        const QColor doubtfulColour =
            current && view_.hasFocus()
                ? ReadableOn(highlight, {kDoubtfulColour, kDoubtfulOnLight, kDoubtfulOnDark})
                : kDoubtfulColour;
        if (mark != Mark::None) {
            painter.setPen(doubtful ? doubtfulColour : kMarkColour);
            painter.drawText(QRect(kMarkLeft, cell.top(), kMarkRight - kMarkLeft, kTableRowHeight),
                             Qt::AlignCenter, QString::fromUtf8(MarkSymbol(mark)));
        }
        // Apart from the mark, so that a doubtful row without a mark still gets its "?".
        if (doubtful) {
            painter.setPen(doubtfulColour);
            painter.drawText(
                QRect(kMarkRight, cell.top(), kCellRight - kMarkRight, kTableRowHeight),
                Qt::AlignCenter, QStringLiteral("?"));
        }
        // What follows the horse: looked up once by its code, and drawn as plain rectangles
        // (a polygon costs several times a fill).
        if (const std::string code = doc_.HorseCodeOf(i); !code.empty()) {
            if (auto w = doc_.WatchList().find(code); w != doc_.WatchList().end())
                if (const WatchKind* kind = FindWatchKind(doc_.WatchKinds(), w->second.kind))
                    painter.fillRect(QRect(kCellLeft, cell.top(), kWatchBar, kTableRowHeight),
                                     ToQColor(kind->colour));
            if (doc_.HorseNotesByCode().count(code))
                painter.fillRect(QRect(kCellRight - kNoteSign, cell.bottom() + 1 - kNoteSign,
                                       kNoteSign, kNoteSign),
                                 kHorseNoteColour);
        }
        if (!doc_.HorseMemoOf(i).empty()) {
            const QPoint corner[] = {{kCellRight - kMemoSign, cell.top()},
                                     {kCellRight, cell.top()},
                                     {kCellRight, cell.top() + kMemoSign}};
            // The pen may stay off for the next row, as both texts set their own pen before
            // drawing. The brush is put back here.
            painter.setPen(Qt::NoPen);
            painter.setBrush(kMemoColour);
            painter.drawPolygon(corner, 3);
            painter.setBrush(Qt::NoBrush);
        }
    }
}

// A left click reports a row only when it hits one; a right click raises the view's own menu
// signal with the screen position. The event is accepted either way, as Qt would pass an ignored
// one on to the parent, the view.
void CMarkStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int row = RowAt(event->position().toPoint());
        if (row >= 0) emit rowClicked(row);
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton)
        emit view_.contextMenuRequested(event->globalPosition().toPoint());
    event->accept();
}

void CMarkStrip::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();  // the press did the work
}

bool CMarkStrip::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // Off the rows RowAt gives -1, the tip is empty and a tip still showing is hidden.
        const QString tip = RowToolTip(RowAt(help->pos()));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this, RowRect(RowAt(help->pos())));
        // The event is handled here even without a tip, so it does not go on to QWidget.
        return true;
    }
    return QWidget::event(event);
}

#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QCursor>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/DocView.h"
#include "table/CellChanges.h"
#include "table/FrozenPanes.h"
#include "table/TablePainter.h"

class CMarkStrip;
class CNuvraDoc;
class QPainter;

// The race table: draws the page in 0.1 mm units into one off-screen picture and paints the
// window by copying it.
class CNuvraView : public QAbstractScrollArea, public DocView {
    Q_OBJECT
  public:
    CNuvraView(CNuvraDoc& doc, QWidget* parent = nullptr);
    ~CNuvraView() override;

    // Marks the picture stale and repaints at once; after a column change the whole page
    // background is drawn again.
    void OnUpdate(DocChange change) override;

    // The headings (Shift-JIS) of the document's columns, in display order.
    std::vector<std::string> DisplayList() const;

    // Draws the header and 18 rows with a painter already mapped to 0.1 mm units, and keeps
    // the header cells for the mouse.
    void DrawTable(QPainter& painter);
    // The off-screen picture (for tests and benchmarks).
    const QImage& Picture() const;

    // The page in device pixels: 3000 x 1200 units at the widget's logical DPI.
    QSize PageExtent() const;
    // How the page shows in the viewport now: the heading row and the columns up to 馬名 stay
    // in place while the rest scrolls. No columns stay before the first draw, nor when they
    // would take more than half the viewport's width.
    FrozenPanes Panes() const;
    // The view's width that shows the document's columns side by side, with the 印 strip and
    // the vertical scroll bar.
    int WidthForColumns() const;
    // The height that shows the heading and all the rows a race can have, with the scroll bar
    // under them.
    int HeightForRows() const;
    // The heading the keyboard works on (display position).
    int KeyColumn() const { return keyColumn_; }
    // The sort direction the next heading click on the last sorted column uses; any other
    // column, or one after another kind of sort, starts high to low.
    bool SortsDescendingNext() const { return sortDescending_; }
    bool SortsDescendingNext(int item) const;

    // The row the marks and memos are set at (display order); 0 when the race has no rows.
    int CurrentRow() const { return currentRow_; }
    // Moves it within the race's rows and scrolls it into sight.
    void SetCurrentRow(int row);
    // The 印 column beside the page.
    CMarkStrip* MarkStrip() const { return markStrip_; }
    // What the pointer shows over a row's horse name (its memo, a doubtful note), or "".
    QString HorseToolTipAt(const QPoint& viewportPos) const;

    // A file of the day read again: BeginReading keeps the race's cells as shown, and when the
    // document then tells the views of the same race the cells that differ are marked (a sign
    // in the corner, the earlier text under the pointer). EndReading gives how many places
    // changed (0 when the reading failed or the race is another). The marks stay until the
    // race changes, or ClearChanges (a day loaded).
    void BeginReading();
    int EndReading();
    void ClearChanges();
    const CellChanges& Changes() const { return changes_; }
    // What the pointer shows over a changed cell ("前回: 12.5"), or "".
    QString ChangeToolTipAt(const QPoint& viewportPos) const;

  signals:
    void statusTextRequested(const QString& text);
    void contextMenuRequested(const QPoint& globalPos);
    // A click on a row's mark cell: it is the current row now, and the marks are offered there.
    void markMenuRequested(const QPoint& globalPos);
    // The current row moved, or the rows changed under it (another race, a sort): the horse
    // there may be another.
    void currentRowChanged();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Keys: arrows and page keys scroll, Home and End go to the top and the bottom,
    // Ctrl+Left/Right choose a heading, Space or Enter sorts by it as a click does, Ctrl+Up/Down
    // move the current row, Shift+F10 and the menu key open the context menu below it.
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void UpdateScrollRange();
    void PlaceMarkStrip();
    void OnMarkCellClicked(int row);
    void SortByColumn(int j);
    void MoveKeyColumn(int step);
    // Up or Down: the rows below the heading band move by one whole row.
    void ScrollByRow(int step);
    // The top of a row in the viewport's page pixels.
    int RowTopPixels(int row) const;
    void RememberCurrentHorse();
    QRect KeyColumnPageRect() const;  // page pixels; empty before the first draw
    QRect KeyColumnRect() const;      // viewport pixels; empty before the first draw
    QRect KeyColumnArea() const;      // the pane it shows in
    QPoint KeyboardMenuPoint() const;
    void MapToPage(QPainter& painter) const;
    void EnsurePicture();
    void RenderPicture();
    // The page point in 0.1 mm under a point of the viewport.
    QPoint PageUnitsAt(const QPoint& viewportPos) const;
    // The header cell under a point of the viewport, or -1.
    int HeaderCellAt(const QPoint& pos) const;
    // The headings' cursor of a sort's direction, drawn when first asked for.
    const QCursor* SortCursor(bool descending);

    CNuvraDoc& doc_;
    CTablePainter tablePainter_;  // keeps its laid-out texts from draw to draw
    std::vector<TableCell> headerCells_;

    QImage picture_;
    bool pictureCreated_ = false;
    bool redrawNeeded_ = false;
    bool backgroundCleared_ = false;
    bool lastDrawSucceeded_ = false;

    bool sortDescending_ = true;
    int lastSortedItem_ = -1;  // the heading click's column that sortDescending_ is of
    // The horse at the current row, followed through a sort of the same race.
    std::string currentRace_;
    int currentHorse_ = -1;
    int keyColumn_ = 0;
    bool sortCursorsMade_ = false;  // the two below, at their first use
    QCursor descendingCursor_;
    QCursor ascendingCursor_;
    const QCursor* currentCursor_ = nullptr;

    QColor backgroundColour_;

    CMarkStrip* markStrip_ = nullptr;
    int currentRow_ = 0;

    CellChanges changes_;
    std::optional<RaceCells> beforeReading_;
    int readingChanges_ = 0;
};

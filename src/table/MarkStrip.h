#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class CNuvraDoc;
class CNuvraView;

// The 印 column: a fixed strip at the left of the race table, outside the page picture, so
// that it never scrolls sideways and the page stays as printed. It follows the page's rows
// up and down and shows each runner's mark, a doubtful mark in grey with "?", a small sign
// for the day's memo (top corner) and for the note on the horse (bottom corner), a bar in the
// kind's colour for a horse on the watch list, and the table's current row.
class CMarkStrip : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kWidthUnits = 70;  // 0.1 mm, in the page's horizontal scale

    CMarkStrip(CNuvraDoc& doc, CNuvraView& view);

    // The strip's width in pixels at the view's DPI.
    int StripWidth() const;
    // The row under a point of the strip, or -1.
    int RowAt(QPoint pos) const;
    // A row's cell in strip pixels; empty outside the 18 rows.
    QRect RowRect(int row) const;
    // What the pointer shows over a runner: a doubtful note's warning, the day's memo, the
    // watch list's kind and note, the note on the horse.
    QString RowToolTip(int row) const;

  signals:
    void rowClicked(int row);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    int UnitsToY(int units) const;

    CNuvraDoc& doc_;
    CNuvraView& view_;
};

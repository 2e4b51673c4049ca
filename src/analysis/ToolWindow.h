#pragma once

#include <QCursor>
#include <QDialog>
#include <QImage>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <optional>

class QFont;
class QPainter;
class QString;

// Draws a horse's circled number in the painter's font and pen, the text's origin (left end of
// its baseline) at `origin`. At the canvases' small size the font's ⑩ … ⑳ run their two
// digits into each other and into the ring; there the ring is ①'s, drawn by hand, with the
// digits set clear inside it. ① … ⑨, and every number at sizes where the font's form reads,
// are the font's.
void DrawCircledNumber(QPainter& painter, const QString& text, QPoint origin);

// What the two analysis windows share: a fixed-size window owned by the main window (it stays
// above it), an off-screen canvas at the screen's device-pixel ratio that painting only copies,
// dragging by the body with the hand cursors, and a context menu whose commands belong to the
// main window. Closing it, or Esc, only hides it.
class CToolWindow : public QDialog {
    Q_OBJECT
  public:
    // clientDu: the client area in the template's dialog units; canvasAt and canvasSize: where
    // the canvas is copied and how large it is, in device-independent pixels.
    CToolWindow(QWidget* owner, QSize clientDu, QPoint canvasAt, QSize canvasSize);

    // The menu shown at a right click; null shows none.
    void SetContextMenu(QMenu* menu);
    QMenu* ContextMenu() const;

    // The canvas as last drawn (physical pixels; devicePixelRatio() gives the scale).
    const QImage& Canvas() const { return canvas_; }

    // Where the frame's top-left corner is, or was when the window was last hidden: a hidden
    // window's frame is gone.
    QPoint FramePosition() const;
    // Notes where the frame was as the window hides.
    void setVisible(bool visible) override;

    // The template's dialog units in device-independent pixels. The canvases were laid out
    // for 7 x 12 pixel base units (one panel of 60 pixels is 34 units), so these stay fixed
    // whatever the font measures, and the buttons keep lining up with the panels.
    static QRect DialogUnits(int x, int y, int width, int height);

  protected:
    // Draws the whole canvas from the window's state; the painter works in device-independent
    // pixels.
    virtual void DrawCanvas(QPainter& painter) = 0;
    // Redraws the canvas; the window shows it when it is next painted.
    void RenderCanvas();
    // Redraws the canvas and repaints at once (nothing happens on screen while hidden).
    void RedrawCanvas();

    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QPoint canvasAt_;
    QSize canvasSize_;
    QImage canvas_;
    QCursor openHand_;
    QCursor closedHand_;
    QPointer<QMenu> contextMenu_;
    // Where the body was grabbed, while the window is moved by hand (where the window system
    // cannot move it itself).
    bool dragging_ = false;
    QPoint grabOffset_;
    std::optional<QPoint> hiddenAt_;
};

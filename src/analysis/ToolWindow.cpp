#include "analysis/ToolWindow.h"

#include <QFont>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QWindow>
#include <algorithm>

#include "qt/DialogUnits.h"
#include "qt/FontSetup.h"

namespace {

constexpr char16_t kCircledOne = u'\u2460';
constexpr char16_t kCircledTen = u'\u2469';
constexpr char16_t kCircledTwenty = u'\u2473';
// From this size (in the device's pixels) up, the font's two-digit forms keep their digits
// apart from each other and from the ring.
constexpr qreal kFontFormPixels = 22;

}  // namespace

void DrawCircledNumber(QPainter& painter, const QString& text, QPoint origin) {
    const char16_t c = text.size() == 1 ? text.front().unicode() : 0;
    const QFont font = painter.font();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    if (c < kCircledTen || c > kCircledTwenty || font.pixelSize() * ratio >= kFontFormPixels) {
        painter.drawText(origin, text);
        return;
    }
    const QRect ring =
        QFontMetrics(font).tightBoundingRect(QString(QChar(kCircledOne))).translated(origin);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring.adjusted(0, 0, -1, -1));
    // Digits of three fifths of the size fit the ring side by side with a pixel to spare.
    QFont digitsFont = font;
    digitsFont.setPixelSize(std::max(1, font.pixelSize() * 3 / 5));
    const QString digits = QString::number(c - kCircledOne + 1);
    painter.setFont(digitsFont);
    painter.drawText(ring.center() - QFontMetrics(digitsFont).tightBoundingRect(digits).center(),
                     digits);
    painter.restore();
}

namespace {

// The base units the canvases were laid out for (see DialogUnits).
constexpr DialogBaseUnits kBaseUnits{7, 12};

// As the window system rounds: to the nearest pixel, halves away from zero.
QCursor HandCursor(const QString& resource, QPoint hotSpot, qreal dpr) {
    QSvgRenderer renderer(resource);
    QPixmap pixmap(QSize(32, 32) * dpr);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
    }
    pixmap.setDevicePixelRatio(dpr);
    return QCursor(pixmap, hotSpot.x(), hotSpot.y());
}

}  // namespace

// Outside any namespace, as the resource macro requires.
static void InitToolWindowResources() {
    Q_INIT_RESOURCE(resources);
}

CToolWindow::CToolWindow(QWidget* owner, QSize clientDu, QPoint canvasAt, QSize canvasSize)
    : QDialog(owner), canvasAt_(canvasAt), canvasSize_(canvasSize) {
    InitToolWindowResources();
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(DialogFont());
    setFixedSize(DialogUnits(0, 0, clientDu.width(), clientDu.height()).size());
    // The canvas covers its part of the window; the rest is the dialog's own background.
    setMouseTracking(true);
    setContextMenuPolicy(Qt::PreventContextMenu);
    const qreal dpr = devicePixelRatioF();
    openHand_ = HandCursor(QStringLiteral(":/cursors/hand_open.svg"), {0, 0}, dpr);
    closedHand_ = HandCursor(QStringLiteral(":/cursors/hand_closed.svg"), {12, 7}, dpr);
    setCursor(openHand_);
}

QPoint CToolWindow::FramePosition() const {
    return isVisible() || !hiddenAt_ ? frameGeometry().topLeft() : *hiddenAt_;
}

void CToolWindow::setVisible(bool visible) {
    if (!visible && isVisible()) hiddenAt_ = frameGeometry().topLeft();
    QDialog::setVisible(visible);
}

void CToolWindow::SetContextMenu(QMenu* menu) {
    contextMenu_ = menu;
}

QMenu* CToolWindow::ContextMenu() const {
    return contextMenu_;
}

QRect CToolWindow::DialogUnits(int x, int y, int width, int height) {
    return DialogUnitsToPixels(kBaseUnits, x, y, width, height);
}

void CToolWindow::RenderCanvas() {
    const qreal dpr = devicePixelRatioF();
    if (canvas_.isNull() || canvas_.devicePixelRatio() != dpr) {
        canvas_ = QImage(canvasSize_ * dpr, QImage::Format_RGB32);
        canvas_.setDevicePixelRatio(dpr);
    }
    QPainter painter(&canvas_);
    DrawCanvas(painter);
}

void CToolWindow::RedrawCanvas() {
    RenderCanvas();
    repaint();
}

void CToolWindow::paintEvent(QPaintEvent*) {
    // Moved to a screen of another ratio: draw again at its ratio, from the same state.
    if (canvas_.isNull() || canvas_.devicePixelRatio() != devicePixelRatioF()) RenderCanvas();
    QPainter painter(this);
    painter.drawImage(canvasAt_, canvas_);
}

void CToolWindow::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - grabOffset_);
        return;
    }
    if (dragging_) dragging_ = false;
    setCursor(openHand_);
    QDialog::mouseMoveEvent(event);
}

void CToolWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setCursor(closedHand_);
        // Any point of the body drags the window, as its caption does. The window system moves
        // it where it can; elsewhere the window follows the mouse itself.
        QWindow* handle = windowHandle();
        if (!handle || !handle->startSystemMove()) {
            dragging_ = true;
            grabOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
        }
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        if (contextMenu_) contextMenu_->popup(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QDialog::mousePressEvent(event);
}

void CToolWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        setCursor(openHand_);
    }
    QDialog::mouseReleaseEvent(event);
}

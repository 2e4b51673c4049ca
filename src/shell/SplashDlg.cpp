/*
 * Draws a picture rendered in the constructor inside a fixed-size frameless dialog, centred
 * whenever it is shown. Kind sets the modality, and the mouse handlers read it back through
 * isModal to choose between closing and hiding. Without a picture only the border is drawn.
 */
#include "shell/SplashDlg.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "qt/Pictures.h"

namespace {
constexpr int kBorder = 1;
}

CSplashDlg::CSplashDlg(QWidget* owner, Kind kind)
    : QDialog(owner,
              (kind == Kind::StartUp ? Qt::SplashScreen : Qt::Dialog) | Qt::FramelessWindowHint) {
    setObjectName(kind == Kind::StartUp ? QStringLiteral("splash") : QStringLiteral("aboutSplash"));
    setModal(kind == Kind::FromAboutBox);
    // One border pixel on each side makes 352 x 252.
    setFixedSize(kPictureSize + QSize(2 * kBorder, 2 * kBorder));
    // Rendered once, sharp for the screen the window opens on.
    const qreal ratio = owner ? owner->devicePixelRatioF() : devicePixelRatioF();
    picture_ = RenderSvg(QStringLiteral(":/pictures/splash.svg"), kPictureSize, ratio);
    pictureLoaded_ = !picture_.isNull();
}

void CSplashDlg::CentreOverOwner() {
    QWidget* owner = parentWidget();
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (QScreen* s = screen())
        area = s->availableGeometry();
    // For a width of 352, rect().center() has x 175; on an area from 0 to 1919, centre 959, the
    // left edge becomes 784.
    if (area.isValid()) move(area.center() - rect().center());
}

void CSplashDlg::showEvent(QShowEvent* event) {
    CentreOverOwner();
    QDialog::showEvent(event);
}

void CSplashDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // A one-pixel pen draws the right and bottom lines one pixel beyond the rectangle, so it is
    // shrunk by one.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (pictureLoaded_) painter.drawPixmap(kBorder, kBorder, picture_);
}

void CSplashDlg::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        isModal() ? accept() : hide();
}

void CSplashDlg::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends the second press of a double-click here instead of to mousePressEvent.
    if (event->button() == Qt::LeftButton) isModal() ? accept() : hide();
}

#include "qt/Pictures.h"

#include <QPainter>
#include <QSvgRenderer>

void InitPictureResources() {
    // The resources live in a static library: without this the linker may drop them.
    // Registered once, however many windows ask.
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        Q_INIT_RESOURCE(splash);
        return true;
    }();
    (void)registered;
}

namespace {

QPixmap Render(QSvgRenderer& renderer, QSize size, qreal devicePixelRatio) {
    QPixmap pixmap(size * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

}  // namespace

QPixmap RenderSvg(const QString& resource, QSize size, qreal devicePixelRatio) {
    QSvgRenderer renderer(resource);
    if (!renderer.isValid()) return {};
    return Render(renderer, size, devicePixelRatio);
}

QIcon SvgIcon(const QString& resource, QSize size) {
    // Parsed once for both ratios.
    QSvgRenderer renderer(resource);
    if (!renderer.isValid()) return {};
    QIcon icon;
    for (qreal ratio : {1.0, 2.0}) icon.addPixmap(Render(renderer, size, ratio));
    return icon;
}

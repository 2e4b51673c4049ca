#include "qt/Pictures.h"

#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <map>
#include <memory>
#include <tuple>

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

namespace {

// Draws an SVG icon when a size and ratio are first asked for, not before: a start-up draws
// only the ratio of its screen, a menu's icon only when the menu opens. The picture keeps its
// designed size at most, as an icon made of fixed pixmaps does; the disabled and selected forms
// are the ones Qt derives from a pixmap.
class SvgIconEngine final : public QIconEngine {
  public:
    SvgIconEngine(std::shared_ptr<QSvgRenderer> renderer, QSize size)
        : renderer_(std::move(renderer)), size_(size) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        return size_.width() <= size.width() && size_.height() <= size.height()
                   ? size_
                   : size_.scaled(size, Qt::KeepAspectRatio);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }
    // size is in device pixels.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        if (scale <= 0) scale = 1.0;
        const QSize logical = actualSize((QSizeF(size) / scale).toSize(), mode, state);
        if (logical.isEmpty()) return {};
        const auto key = std::make_tuple(logical.width(), logical.height(), scale, mode, state);
        auto it = drawn_.find(key);
        if (it != drawn_.end()) return it->second;
        QPixmap drawn = Render(*renderer_, logical, scale);
        if (mode != QIcon::Normal) {
            // The derived form at the drawn pixmap's own size.
            QPixmap plain = drawn;
            plain.setDevicePixelRatio(1.0);
            drawn = QIcon(plain).pixmap(plain.size(), 1.0, mode, state);
            drawn.setDevicePixelRatio(scale);
        }
        return drawn_.emplace(key, drawn).first->second;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap drawn = scaledPixmap(rect.size() * scale, mode, state, scale);
        const QSize shown = (QSizeF(drawn.size()) / drawn.devicePixelRatio()).toSize();
        QRect target(QPoint(), shown);
        target.moveCenter(rect.center());
        painter->drawPixmap(target, drawn);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {size_, size_ * 2}; }
    QIconEngine* clone() const override { return new SvgIconEngine(renderer_, size_); }
    QString key() const override { return QStringLiteral("kebario-svg"); }
    bool isNull() override { return false; }

  private:
    std::shared_ptr<QSvgRenderer> renderer_;
    QSize size_;
    std::map<std::tuple<int, int, qreal, QIcon::Mode, QIcon::State>, QPixmap> drawn_;
};

}  // namespace

QIcon SvgIcon(const QString& resource, QSize size) {
    auto renderer = std::make_shared<QSvgRenderer>(resource);
    if (!renderer->isValid() || size.isEmpty()) return {};
    return QIcon(new SvgIconEngine(std::move(renderer), size));
}

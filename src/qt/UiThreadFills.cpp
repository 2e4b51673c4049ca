#include "qt/UiThreadFills.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QThreadPool>
#include <QTimer>
#include <QToolBar>

namespace {

// The largest side of a tile: a line's pixels, or a fill's rows, within one tile stay under the
// engine's 96 spans.
constexpr int kTile = 64;

// The application's style, drawing a tool bar's background tile by tile.
class TiledStyle final : public QProxyStyle {
  public:
    // An instance of the application's style of its own: a proxy owns its base.
    explicit TiledStyle(QStyle* base) : QProxyStyle(base) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element != CE_ToolBar) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        InTiles(option->rect, painter,
                [&] { QProxyStyle::drawControl(element, option, painter, widget); });
    }

  private:
    // Each pixel is drawn by the same operations as untiled, only clipped to its tile.
    template <typename Draw>
    static void InTiles(const QRect& area, QPainter* painter, const Draw& draw) {
        if (area.width() <= kTile && area.height() <= kTile) {
            draw();
            return;
        }
        for (int y = area.top(); y <= area.bottom(); y += kTile) {
            for (int x = area.left(); x <= area.right(); x += kTile) {
                painter->save();
                painter->setClipRect(QRect(x, y, kTile, kTile), Qt::IntersectClip);
                draw();
                painter->restore();
            }
        }
    }
};

// Gives the pool back its threads once the window's first paint has finished.
class PoolRestorer final : public QObject {
  public:
    PoolRestorer(QWidget* window, int threads) : QObject(window), threads_(threads) {
        window->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                QThreadPool::globalInstance()->setMaxThreadCount(threads_);
                deleteLater();
            });
        }
        return false;
    }

  private:
    int threads_;
};

}  // namespace

void OneFillThreadUntilPainted(QWidget* window) {
    QThreadPool* pool = QThreadPool::globalInstance();
    new PoolRestorer(window, pool->maxThreadCount());
    pool->setMaxThreadCount(1);
}

void DrawToolBarOnUiThread(QToolBar* bar) {
    // One for the application, made with the first bar; it goes with the application.
    static QPointer<TiledStyle> style;
    if (!style) {
        // A style the factory cannot make again is left to draw as it does.
        QStyle* base = QStyleFactory::create(QApplication::style()->name());
        if (!base) return;
        style = new TiledStyle(base);
        style->setParent(QCoreApplication::instance());
    }
    bar->setStyle(style);
}

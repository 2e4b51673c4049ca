#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>
#include <array>

// How the race table's page picture shows in the viewport, in pixels: the top bandHeight
// pixels (the heading row) stay in place while the rows scroll up and down, and the left
// columnsWidth pixels (the horse's columns) while the rest scrolls sideways. Unscrolled, every
// pane shows the page where it is.
struct FrozenPanes {
    int columnsWidth = 0;
    int bandHeight = 0;
    QPoint scroll;

    // A part of the viewport and the page's offset in it: page = viewport + offset.
    struct Pane {
        QRect area;
        QPoint offset;
    };

    // The page pixel shown at a viewport point.
    QPoint ToPage(QPoint viewportPos) const {
        return {viewportPos.x() < columnsWidth ? viewportPos.x() : viewportPos.x() + scroll.x(),
                viewportPos.y() < bandHeight ? viewportPos.y() : viewportPos.y() + scroll.y()};
    }
    // Where a page pixel shows; it is out of sight when that falls into another pane.
    QPoint ToViewport(QPoint pagePos) const {
        return {pagePos.x() < columnsWidth ? pagePos.x() : pagePos.x() - scroll.x(),
                pagePos.y() < bandHeight ? pagePos.y() : pagePos.y() - scroll.y()};
    }
    // The corner, the heading band's scrolled part, the horse columns, the body.
    std::array<Pane, 4> Panes(QSize viewport) const {
        const int w = viewport.width(), h = viewport.height();
        const int cw = std::clamp(columnsWidth, 0, w), bh = std::clamp(bandHeight, 0, h);
        return {{{QRect(0, 0, cw, bh), {0, 0}},
                 {QRect(cw, 0, w - cw, bh), {scroll.x(), 0}},
                 {QRect(0, bh, cw, h - bh), {0, scroll.y()}},
                 {QRect(cw, bh, w - cw, h - bh), scroll}}};
    }
    // The part of the viewport that shows a page pixel's pane.
    QRect AreaOf(QPoint pagePos, QSize viewport) const {
        const int pane = (pagePos.x() < columnsWidth ? 0 : 1) + (pagePos.y() < bandHeight ? 0 : 2);
        return Panes(viewport)[pane].area;
    }
};

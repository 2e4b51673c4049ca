#pragma once

#include <QPainter>
#include <QSize>
#include <cstdint>
#include <utility>

// The page in 0.1 mm units (the document's extent, 3000 x 1200) on a device of the given
// logical DPI: its size in device pixels, and the painter's anisotropic mapping onto it. The
// table view, printing, the preview and the PDF all map the page this way.
inline QSize PageInPixels(std::pair<std::int32_t, std::int32_t> extent, int dpiX, int dpiY) {
    return {extent.first * dpiX / 254, extent.second * dpiY / 254};
}

inline void MapPage(QPainter& painter, std::pair<std::int32_t, std::int32_t> extent, int dpiX,
                    int dpiY) {
    const QSize page = PageInPixels(extent, dpiX, dpiY);
    painter.setWindow(0, 0, extent.first, extent.second);
    painter.setViewport(0, 0, page.width(), page.height());
}

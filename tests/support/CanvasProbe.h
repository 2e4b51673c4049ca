#pragma once

#include <QColor>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QString>
#include <algorithm>
#include <utility>
#include <vector>

#include "analysis/ToolWindow.h"
#include "data/Rgb.h"
#include "qt/FontSetup.h"

// Reads a canvas in device-independent pixels, whatever its device-pixel ratio.
struct CanvasProbe {
    QImage image;  // a shared copy: the canvas as it was when probed

    int Ratio() const { return qRound(image.devicePixelRatio()); }
    // The colour of the logical pixel (x, y), read at its top-left physical pixel.
    QColor At(int x, int y) const { return QColor(image.pixel(x * Ratio(), y * Ratio())); }
    // Whether some physical pixel of the logical area has exactly this colour.
    bool Has(const QRect& area, const QColor& colour) const {
        const int r = Ratio();
        for (int y = area.top() * r; y < (area.bottom() + 1) * r; ++y)
            for (int x = area.left() * r; x < (area.right() + 1) * r; ++x)
                if (image.pixel(x, y) == colour.rgb()) return true;
        return false;
    }
    // Whether every physical pixel of the logical area has this colour.
    bool All(const QRect& area, const QColor& colour) const {
        const int r = Ratio();
        for (int y = area.top() * r; y < (area.bottom() + 1) * r; ++y)
            for (int x = area.left() * r; x < (area.right() + 1) * r; ++x)
                if (image.pixel(x, y) != colour.rgb()) return false;
        return true;
    }

    // The ink of a circled number in its label box (whatever is not the box's colour), in
    // physical pixels: its pieces, each a run of touching pixels (diagonals too). The largest
    // is the ring; the others are what stands clear of it.
    struct CircledInk {
        QColor colour;  // of the ink
        QRect ring;
        int digitPieces = 0;
        QRect digits;  // the pieces apart from the ring, together
        int digitPixels = 0;
    };
    CircledInk ReadCircled(const QRect& box) const {
        const int r = Ratio();
        const QRect area(box.topLeft() * r, box.size() * r);
        const QRgb background = image.pixel(area.topLeft());
        std::vector<int> piece(std::size_t(area.width() * area.height()), -1);
        auto index = [&](int x, int y) {
            return std::size_t((y - area.top()) * area.width() + (x - area.left()));
        };
        std::vector<std::pair<QRect, int>> pieces;  // bounds, pixels
        QColor colour;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                if (image.pixel(x, y) == background || piece[index(x, y)] >= 0) continue;
                colour = QColor(image.pixel(x, y));
                const int id = int(pieces.size());
                pieces.push_back({QRect(), 0});
                std::vector<QPoint> todo{{x, y}};
                piece[index(x, y)] = id;
                while (!todo.empty()) {
                    const QPoint p = todo.back();
                    todo.pop_back();
                    pieces[id].first |= QRect(p, QSize(1, 1));
                    ++pieces[id].second;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const QPoint q(p.x() + dx, p.y() + dy);
                            if (!area.contains(q) || image.pixel(q) == background ||
                                piece[index(q.x(), q.y())] >= 0)
                                continue;
                            piece[index(q.x(), q.y())] = id;
                            todo.push_back(q);
                        }
                }
            }
        CircledInk ink;
        ink.colour = colour;
        if (pieces.empty()) return ink;
        const auto ring = std::max_element(pieces.begin(), pieces.end(), [](auto& a, auto& b) {
            return a.first.width() * a.first.height() < b.first.width() * b.first.height();
        });
        ink.ring = ring->first;
        for (auto it = pieces.begin(); it != pieces.end(); ++it) {
            if (it == ring) continue;
            ++ink.digitPieces;
            ink.digits |= it->first;
            ink.digitPixels += it->second;
        }
        return ink;
    }
};

inline QColor Q(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// A label's width and height in the canvas font.
inline QSize LabelSize(const QString& text) {
    const QFontMetrics metrics(CanvasFont());
    return {metrics.horizontalAdvance(text), metrics.height()};
}

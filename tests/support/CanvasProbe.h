#pragma once

#include <QColor>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <QString>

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
};

inline QColor Q(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// A label's width and height in the canvas font.
inline QSize LabelSize(const QString& text) {
    const QFontMetrics metrics(CanvasFont());
    return {metrics.horizontalAdvance(text), metrics.height()};
}

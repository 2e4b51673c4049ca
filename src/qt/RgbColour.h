#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "data/Rgb.h"

// The core's colour as Qt draws it.
inline QColor ToQColor(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// Relative luminance (sRGB), 0 for black to 1 for white.
inline double Luminance(const QColor& c) {
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The contrast between two colours, 1 (none) to 21 (black on white).
inline double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The first colour that reads on `background` (by default a contrast of 3, as for large or bold
// text), else the one of them that contrasts most.
inline QColor ReadableOn(const QColor& background, std::initializer_list<QColor> choices,
                         double kReadable = 3.0) {
    QColor best = *choices.begin();
    for (const QColor& c : choices) {
        if (ContrastRatio(c, background) >= kReadable) return c;
        if (ContrastRatio(c, background) > ContrastRatio(best, background)) best = c;
    }
    return best;
}

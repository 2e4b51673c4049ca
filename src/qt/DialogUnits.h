#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>

// The one dialog-unit conversion of the bars, the about box and the data-file pages, measured
// in the dialog's font as the desktop does: a horizontal unit is a quarter of the average Latin
// character width, a vertical one an eighth of the font's (integer) height; each value rounds
// to the nearest pixel.
inline QRect DialogUnitsToPixels(const QFont& font, int x, int y, int width, int height) {
    QFontMetrics metrics(font);
    static const QString kSample =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int baseX = (metrics.horizontalAdvance(kSample) / 26 + 1) / 2;
    const int baseY = metrics.height();
    auto sx = [&](int v) { return (v * baseX + 2) / 4; };
    auto sy = [&](int v) { return (v * baseY + 4) / 8; };
    return QRect(sx(x), sy(y), sx(width), sy(height));
}

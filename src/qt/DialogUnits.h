#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>

// Dialog-unit geometry of the bars and the about box, measured in the dialog's font: a
// horizontal unit is a quarter of the average Latin character width, a vertical one an eighth
// of the font height.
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

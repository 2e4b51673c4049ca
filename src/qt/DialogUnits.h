#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>

// Dialog units, as the bars, the about box and the data-file pages are laid out in, measured in
// the dialog's font as the desktop does: a horizontal unit is a quarter of the average Latin
// character width, a vertical one an eighth of the font's (integer) height; each value rounds
// to the nearest pixel.
struct DialogBaseUnits {
    int x;  // pixels per 4 horizontal dialog units
    int y;  // pixels per 8 vertical dialog units
};

inline DialogBaseUnits DialogBaseUnitsOf(const QFont& font) {
    QFontMetrics metrics(font);
    static const QString kSample =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return {(metrics.horizontalAdvance(kSample) / 26 + 1) / 2, metrics.height()};
}

// For base units known in advance (a layout made for one size of font).
inline QRect DialogUnitsToPixels(DialogBaseUnits base, int x, int y, int width, int height) {
    auto sx = [&](int v) { return (v * base.x + 2) / 4; };
    auto sy = [&](int v) { return (v * base.y + 4) / 8; };
    return QRect(sx(x), sy(y), sx(width), sy(height));
}

// The conversion in one font's dialog units. The font is measured once, when this is made:
// measuring shapes text, and a dialog places many controls.
class DialogUnitScale {
  public:
    explicit DialogUnitScale(const QFont& font) : base_(DialogBaseUnitsOf(font)) {}
    QRect operator()(int x, int y, int width, int height) const {
        return DialogUnitsToPixels(base_, x, y, width, height);
    }

  private:
    DialogBaseUnits base_;
};

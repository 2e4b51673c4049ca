#include "qt/FontSetup.h"

#include <QString>

namespace {
const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString kMincho = QStringLiteral("ＭＳ 明朝");
}  // namespace

void InstallFontSubstitutions() {
    // IPAGothic has the fixed-pitch metrics of the Gothic face: a half-width glyph is half
    // the em, which the table's column widths rely on.
    QFont::insertSubstitution(kGothic, QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(kPGothic, QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(kMincho, QStringLiteral("IPAMincho"));
}

QFont TableFont(int pixelHeight) {
    QFont font(kGothic);
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

QFont CanvasFont() {
    QFont font(kGothic);
    font.setPixelSize(15);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QFont SheetGothicFont(int pixelHeight, bool bold) {
    QFont font = TableFont(pixelHeight);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

QFont SheetMinchoFont(int pixelHeight) {
    QFont font(kMincho);
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Normal);
    return font;
}

QFont BandFont() {
    QFont font(kPGothic);
    font.setPointSize(12);
    return font;
}

QFont DialogFont() {
    QFont font(kPGothic);
    font.setPointSize(9);
    return font;
}

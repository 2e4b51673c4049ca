#include "qt/FontSetup.h"

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace {
const QString kGothicName = QStringLiteral("ＭＳ ゴシック");
const QString kPGothicName = QStringLiteral("ＭＳ Ｐゴシック");
const QString kMinchoName = QStringLiteral("ＭＳ 明朝");

// The faces the fonts are made in, once the substitutions are in: the Windows face where the
// font database has it, else the face that stands for it. A name the database lacks would send
// every font made from it through the toolkit's fallback search (several milliseconds of
// start-up, and a face fontconfig ranks first rather than the substitute).
QString gothicFace = kGothicName;
QString pGothicFace = kPGothicName;
QString minchoFace = kMinchoName;

// As the font database spells it (the substitutions are kept in lower case).
QString InstalledFace(const QString& windowsName, const QStringList& families) {
    auto installed = [&](const QString& name) {
        for (const QString& family : families)
            if (family.compare(name, Qt::CaseInsensitive) == 0) return family;
        return QString();
    };
    if (QString face = installed(windowsName); !face.isEmpty()) return face;
    for (const QString& substitute : QFont::substitutes(windowsName))
        if (QString face = installed(substitute); !face.isEmpty()) return face;
    return windowsName;
}
}  // namespace

void InstallFontSubstitutions() {
    // IPAGothic has the fixed-pitch metrics of the Gothic face: a half-width glyph is half
    // the em, which the table's column widths rely on.
    QFont::insertSubstitution(kGothicName, QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(kPGothicName, QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(kMinchoName, QStringLiteral("IPAMincho"));
    const QStringList families = QFontDatabase::families();
    gothicFace = InstalledFace(kGothicName, families);
    pGothicFace = InstalledFace(kPGothicName, families);
    minchoFace = InstalledFace(kMinchoName, families);
}

QFont TableFont(int pixelHeight) {
    QFont font(gothicFace);
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

QFont CanvasFont() {
    QFont font(gothicFace);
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
    QFont font(minchoFace);
    font.setPixelSize(pixelHeight);
    font.setWeight(QFont::Normal);
    return font;
}

QFont BandFont() {
    QFont font(pGothicFace);
    font.setPointSize(12);
    return font;
}

QFont DialogFont() {
    QFont font(pGothicFace);
    font.setPointSize(9);
    return font;
}

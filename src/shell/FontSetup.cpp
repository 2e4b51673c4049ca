#include "shell/FontSetup.h"

#include <QFont>
#include <QString>

void InstallFontSubstitutions() {
    // IPAGothic has the fixed-pitch metrics of the Gothic face: a half-width glyph is half
    // the em, which the table's column widths rely on.
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"));
}

#include "table/VerticalText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

// Interim: one character under the other, each centred in the column.
void DrawVerticalText(QPainter& painter, const QFont& font, qreal x, qreal y, const QString& text) {
    const QFontMetricsF metrics(font);
    const qreal em = font.pixelSize() > 0 ? font.pixelSize() : metrics.height();
    painter.setFont(font);
    qreal top = y;
    for (int i = 0; i < text.size(); ++i) {
        const int n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, n);
        i += n - 1;
        const qreal w = metrics.horizontalAdvance(ch);
        painter.drawText(QPointF(x - em / 2 - w / 2, top + metrics.ascent()), ch);
        top += w > em * 0.75 ? em : em / 2;
    }
}

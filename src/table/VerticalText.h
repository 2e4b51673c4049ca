#pragma once

#include <QString>

class QFont;
class QPainter;

// Draws text top to bottom in upright glyphs. (x, y) is the top of the column's right edge:
// the glyphs lie to the left of x, one em wide, as a vertical font rotated by -90 degrees sets
// them. Units are the painter's.
void DrawVerticalText(QPainter& painter, const QFont& font, qreal x, qreal y, const QString& text);

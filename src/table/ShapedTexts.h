#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QPointF>
#include <QString>
#include <unordered_map>
#include <vector>

class QPainter;

// The texts drawn in one font, each measured once and, from its second drawing on, drawn from
// its glyphs. A day's race sheets repeat most of their texts (numbers, headings, names), and
// QPainter::drawText lays a text out again at every call, twice where it is also measured
// for centring.
class CShapedTexts {
  public:
    explicit CShapedTexts(QFont font);

    const QFont& Font() const { return font_; }
    // As QFontMetricsF(Font()).horizontalAdvance(text).
    qreal Width(const QString& text) const;
    // As painter.drawText(baseline, text) in Font(), to the same drawing commands.
    void Draw(QPainter& painter, QPointF baseline, const QString& text) const;

  private:
    // One of the pieces drawText hands to the paint engine: a run of one script in one face.
    struct Piece {
        qreal baseline = 0;
        QGlyphRun glyphs;  // placed from the text's start
    };
    struct Shape {
        qreal width = 0;
        bool drawn = false;         // where glyph runs are taken
        bool kept = false;          // the pieces were sought
        std::vector<Piece> pieces;  // none: drawn through drawText, as it came
    };
    struct Hash {
        std::size_t operator()(const QString& text) const { return qHash(text); }
    };
    Shape& ShapeOf(const QString& text) const;
    void KeepGlyphs(const QString& text, Shape& shape) const;

    QFont font_;
    mutable std::unordered_map<QString, Shape, Hash> shapes_;
};

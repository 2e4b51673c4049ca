#pragma once

#include <QGlyphRun>
#include <QHash>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <unordered_map>
#include <vector>

class QFont;
class QPainter;
struct hb_face_t;
struct hb_font_t;

// A column as drawn, for a PDF's text map: the vertical forms have no character of their own
// in the font, so the writer cannot tell what they stand for.
struct VerticalRun {
    std::vector<quint32> glyphs;
    std::vector<QString> texts;  // per glyph its characters; empty for a cluster's later glyphs
};

// Text set top to bottom in a font's vertical forms (ー runs downward, brackets turn, 、。 sit
// at the upper right). Qt has no vertical layout of its own, so the text is shaped by
// HarfBuzz from the font's tables and drawn as a glyph run. The half-width brackets ( ) and
// the space, which the font gives no vertical form and a full em down the column, lie on
// their side instead and take their width, half an em, as vertical writing sets them. Make one
// per font and drawing: it keeps the font's tables once read, and each text once drawn.
class CVerticalText {
  public:
    // The font's pixel size is in the units of the painter it will draw with.
    explicit CVerticalText(const QFont& font);
    // Another size of the same font file: shares the tables `other` has read.
    CVerticalText(const QFont& font, const CVerticalText& other);
    ~CVerticalText();
    CVerticalText(const CVerticalText&) = delete;
    CVerticalText& operator=(const CVerticalText&) = delete;

    struct Column {
        QGlyphRun glyphs;  // upright, positioned relative to the column's top right corner
        // Lying on their side, turned a quarter clockwise: positioned in the turned frame, x
        // running down the column and y to its left, from the same corner.
        QGlyphRun sideways;
        qreal height = 0;  // how far the column runs down
        VerticalRun run;   // the upright glyphs, filled only while runs are kept
    };
    // The text as one column lying left of the origin, its top at the origin.
    Column LayOut(const QString& text) const;
    // Draws the column lying left of topRight, its top at topRight's y, in the painter's pen;
    // returns its height.
    qreal Draw(QPainter& painter, QPointF topRight, const QString& text) const;
    // From now on each drawn column is also added to the log (none: not kept).
    void KeepRuns(std::vector<VerticalRun>* log) { log_ = log; }

  private:
    struct Hash {
        std::size_t operator()(const QString& text) const { return qHash(text); }
    };
    Column LayOut(const QString& text, bool withRun) const;
    // A shaper on the shared face, or on a face of its own when there is none.
    void MakeShaper(hb_face_t* shared);

    QRawFont rawFont_;
    hb_font_t* shaper_ = nullptr;
    std::vector<VerticalRun>* log_ = nullptr;
    mutable std::unordered_map<QString, Column, Hash> columns_;  // as drawn, with their runs
};

#include "table/ShapedTexts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace {

// A device that draws nothing and keeps where drawText puts each of its pieces (a run of one
// script in one face) and their text.
class PieceRecorder final : public QPaintDevice, public QPaintEngine {
  public:
    struct Piece {
        QPointF at;
        QString text;
        bool plain = true;  // left to right, no lines through or under it
    };
    std::vector<Piece> pieces;

    PieceRecorder() : QPaintEngine(AllFeatures) {}
    QPaintEngine* paintEngine() const override { return const_cast<PieceRecorder*>(this); }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        pieces.push_back({at, item.text(), item.renderFlags() == QTextItem::RenderFlags()});
    }
    Type type() const override { return User; }

  protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
            case PdmHeight:
            case PdmWidthMM:
            case PdmHeightMM:
                return 1000;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDepth:
                return 32;
            case PdmNumColors:
                return 1 << 24;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }
};

// Text that drawText lays out by where it starts (tabs run to the next stop) or by direction:
// drawn through drawText as it comes.
bool LaidOutInPlace(const QString& text) {
    for (const QChar c : text) {
        switch (c.direction()) {
            case QChar::DirR:
            case QChar::DirAL:
            case QChar::DirAN:
            case QChar::DirRLE:
            case QChar::DirRLO:
            case QChar::DirRLI:
                return true;
            default:
                break;
        }
        switch (c.category()) {
            case QChar::Other_Control:
            case QChar::Other_Format:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph:
                return true;
            default:
                break;
        }
        if (c == QChar::ObjectReplacementCharacter) return true;
    }
    return false;
}

// Where a glyph run is known to come out as the same glyphs from drawText do: the PDF writer
// (exports and printing) puts down the same commands, and an image gets the same pixels, under
// the sheet's scaling. Elsewhere the text goes through drawText: a recorded picture (the print
// preview) would keep a glyph run as outlines.
bool TakesGlyphRuns(const QPainter& painter) {
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || painter.deviceTransform().type() > QTransform::TxScale) return false;
    return engine->type() == QPaintEngine::Pdf || engine->type() == QPaintEngine::Raster;
}

}  // namespace

CShapedTexts::CShapedTexts(QFont font) : font_(std::move(font)) {}

qreal CShapedTexts::Width(const QString& text) const {
    return ShapeOf(text).width;
}

CShapedTexts::Shape& CShapedTexts::ShapeOf(const QString& text) const {
    auto [it, added] = shapes_.try_emplace(text);
    if (added) it->second.width = QFontMetricsF(font_).horizontalAdvance(text);
    return it->second;
}

void CShapedTexts::KeepGlyphs(const QString& text, Shape& shape) const {
    shape.kept = true;
    if (text.isEmpty() || LaidOutInPlace(text)) return;
    PieceRecorder recorder;
    {
        QPainter painter(&recorder);
        painter.setFont(font_);
        painter.drawText(QPointF(0, 0), text);
    }
    // The same text laid out once more gives the same glyphs, taken piece by piece; a glyph
    // run is placed from the line's start.
    QTextLayout layout(text, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setPosition(QPointF(0, 0));
    layout.endLayout();
    std::vector<Piece> pieces;
    qsizetype from = 0;
    for (const PieceRecorder::Piece& recorded : recorder.pieces) {
        const qsizetype length = recorded.text.size();
        if (!recorded.plain || recorded.at.y() != 0 ||
            QStringView(text).sliced(from).left(length) != recorded.text)
            return;
        const QList<QGlyphRun> runs =
            line.glyphRuns(static_cast<int>(from), static_cast<int>(length));
        if (runs.size() != 1) return;
        pieces.push_back({line.ascent(), runs.front()});
        from += length;
    }
    if (from == text.size()) shape.pieces = std::move(pieces);
}

void CShapedTexts::Draw(QPainter& painter, QPointF baseline, const QString& text) const {
    Shape& shape = ShapeOf(text);
    if (TakesGlyphRuns(painter)) {
        // A text drawn once may be drawn only once (a single sheet): its glyphs are kept from
        // its second drawing on.
        if (!shape.kept && shape.drawn) KeepGlyphs(text, shape);
        shape.drawn = true;
        if (!shape.pieces.empty()) {
            for (const Piece& piece : shape.pieces)
                painter.drawGlyphRun(QPointF(baseline.x(), baseline.y() - piece.baseline),
                                     piece.glyphs);
            return;
        }
    }
    painter.setFont(font_);
    painter.drawText(baseline, text);
}

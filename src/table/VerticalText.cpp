#include "table/VerticalText.h"

#include <fontconfig/fontconfig.h>
#include <hb.h>

#include <QByteArray>
#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QString>

namespace {

// HarfBuzz reads the font through Qt, which knows the font's tables but not always its file.
hb_blob_t* ReferenceTable(hb_face_t*, hb_tag_t tag, void* userData) {
    if (tag == HB_TAG_NONE) return hb_blob_get_empty();
    const auto* rawFont = static_cast<const QRawFont*>(userData);
    const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
    auto* table = new QByteArray(rawFont->fontTable(name));
    if (table->isEmpty()) {
        delete table;
        return hb_blob_get_empty();
    }
    return hb_blob_create(table->constData(), static_cast<unsigned>(table->size()),
                          HB_MEMORY_MODE_READONLY, table,
                          [](void* p) { delete static_cast<QByteArray*>(p); });
}

QByteArray TableOf(hb_face_t* face, hb_tag_t tag) {
    hb_blob_t* blob = hb_face_reference_table(face, tag);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    QByteArray table(data, static_cast<qsizetype>(length));
    hb_blob_destroy(blob);
    return table;
}

// The face read from the font's own file, mapped into memory, when fontconfig names a file of
// its family whose header is the font's: reading the tables through Qt copies each whole, the
// outlines (megabytes, for the vertical origins) among them. Null when there is none.
hb_face_t* FaceOfFile(const QRawFont& rawFont) {
    const QByteArray head = rawFont.fontTable("head");
    if (head.isEmpty()) return nullptr;
    const QByteArray family = rawFont.familyName().toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    hb_face_t* found = nullptr;
    for (int i = 0; fonts && i < fonts->nfont && !found; ++i) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(reinterpret_cast<const char*>(file));
        if (!blob) continue;
        hb_face_t* face = hb_face_create(blob, static_cast<unsigned>(index));
        hb_blob_destroy(blob);  // the face keeps it
        if (TableOf(face, HB_TAG('h', 'e', 'a', 'd')) == head)
            found = face;
        else
            hb_face_destroy(face);
    }
    if (fonts) FcFontSetDestroy(fonts);
    return found;
}

// What lies on its side in a column when the font leaves it as it is horizontally.
bool LiesSideways(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('(') || c == QLatin1Char(')');
}

}  // namespace

CVerticalText::CVerticalText(const QFont& font)
    : rawFont_(QRawFont::fromFont(font, QFontDatabase::Japanese)) {
    if (rawFont_.isValid()) MakeShaper(nullptr);
}

CVerticalText::CVerticalText(const QFont& font, const CVerticalText& other)
    : rawFont_(QRawFont::fromFont(font, QFontDatabase::Japanese)) {
    if (!rawFont_.isValid()) return;
    const bool sameFace = other.shaper_ && rawFont_.familyName() == other.rawFont_.familyName() &&
                          rawFont_.style() == other.rawFont_.style() &&
                          rawFont_.weight() == other.rawFont_.weight();
    MakeShaper(sameFace ? hb_font_get_face(other.shaper_) : nullptr);
}

void CVerticalText::MakeShaper(hb_face_t* shared) {
    if (shared) {
        shaper_ = hb_font_create(shared);
    } else if (hb_face_t* mapped = FaceOfFile(rawFont_)) {
        shaper_ = hb_font_create(mapped);
        hb_face_destroy(mapped);  // the font keeps it
    } else {
        // The face reads through a font of its own, so that it can outlive this one.
        hb_face_t* face =
            hb_face_create_for_tables(ReferenceTable, new QRawFont(rawFont_),
                                      [](void* p) { delete static_cast<QRawFont*>(p); });
        shaper_ = hb_font_create(face);
        hb_face_destroy(face);  // the font keeps it
    }
    // Shape in font units; LayOut scales to the pixel size.
    const int upem = static_cast<int>(hb_face_get_upem(hb_font_get_face(shaper_)));
    hb_font_set_scale(shaper_, upem, upem);
}

CVerticalText::~CVerticalText() {
    hb_font_destroy(shaper_);
}

CVerticalText::Column CVerticalText::LayOut(const QString& text) const {
    return LayOut(text, log_ != nullptr);
}

CVerticalText::Column CVerticalText::LayOut(const QString& text, bool withRun) const {
    Column column;
    if (!shaper_ || text.isEmpty()) return column;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.utf16()),
                        static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    // Top to bottom turns on the fonts' vertical forms (the vert feature).
    hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
    hb_buffer_set_script(buffer, HB_SCRIPT_KATAKANA);
    hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
    // The OpenType shaper is the one that applies to these fonts; naming it spares the
    // search for a Graphite table at every call.
    static const char* const kShapers[] = {"ot", nullptr};
    hb_shape_full(shaper_, buffer, nullptr, 0, kShapers);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const qreal scale =
        rawFont_.pixelSize() / static_cast<qreal>(hb_face_get_upem(hb_font_get_face(shaper_)));
    // HarfBuzz's pen runs down the column's centre line from the top, y pointing up; its
    // offsets take each glyph to where its horizontal origin goes.
    const qreal centreX = -rawFont_.pixelSize() / 2;
    QList<quint32> glyphs;
    QList<QPointF> points;
    glyphs.reserve(count);
    points.reserve(count);
    if (withRun) {
        // Each glyph stands for its cluster's text, up to the next cluster (the clusters are
        // UTF-16 indices, rising down the column).
        VerticalRun run;
        for (unsigned i = 0; i < count; ++i) {
            const unsigned start = infos[i].cluster;
            unsigned end = static_cast<unsigned>(text.size());
            for (unsigned j = 0; j < count; ++j)
                if (infos[j].cluster > start && infos[j].cluster < end) end = infos[j].cluster;
            const bool first = i == 0 || infos[i - 1].cluster != start;
            run.glyphs.push_back(infos[i].codepoint);
            run.texts.push_back(first ? text.mid(start, end - start) : QString());
        }
        column.run = std::move(run);
    }
    // A glyph on its side has its em box across the column: its baseline lies the box's
    // middle less half the difference of ascent and descent from the column's centre.
    const qreal sidewaysBaseline =
        rawFont_.pixelSize() / 2 + (rawFont_.ascent() - rawFont_.descent()) / 2;
    QList<quint32> sidewaysGlyphs;
    QList<QPointF> sidewaysPoints;
    QList<quint32> uprightIndexes;  // of the glyphs in HarfBuzz's order, for the run log
    qint64 penX = 0, penY = 0;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned cluster = infos[i].cluster;
        const bool single = (i + 1 == count || infos[i + 1].cluster != cluster) &&
                            (i == 0 || infos[i - 1].cluster != cluster);
        const QChar c = cluster < unsigned(text.size()) ? text[cluster] : QChar();
        // Only where the font kept the horizontal glyph: a vertical form of its own stands.
        if (single && LiesSideways(c) &&
            rawFont_.glyphIndexesForString(QString(c)).value(0) == infos[i].codepoint) {
            const hb_position_t width = hb_font_get_glyph_h_advance(shaper_, infos[i].codepoint);
            sidewaysGlyphs.push_back(infos[i].codepoint);
            sidewaysPoints.push_back(QPointF(-penY * scale, sidewaysBaseline));
            penY -= width;
            continue;
        }
        uprightIndexes.push_back(i);
        glyphs.push_back(infos[i].codepoint);
        points.push_back(QPointF(centreX + (penX + positions[i].x_offset) * scale,
                                 -(penY + positions[i].y_offset) * scale));
        penX += positions[i].x_advance;
        penY += positions[i].y_advance;
    }
    hb_buffer_destroy(buffer);
    if (withRun && uprightIndexes.size() != qsizetype(count)) {
        VerticalRun upright;
        for (const quint32 i : uprightIndexes) {
            upright.glyphs.push_back(column.run.glyphs[i]);
            upright.texts.push_back(column.run.texts[i]);
        }
        column.run = std::move(upright);
    }

    column.glyphs.setRawFont(rawFont_);
    column.glyphs.setGlyphIndexes(glyphs);
    column.glyphs.setPositions(points);
    column.sideways.setRawFont(rawFont_);
    column.sideways.setGlyphIndexes(sidewaysGlyphs);
    column.sideways.setPositions(sidewaysPoints);
    column.height = -penY * scale;
    return column;
}

qreal CVerticalText::Draw(QPainter& painter, QPointF topRight, const QString& text) const {
    // A heading is drawn on every sheet of an export: laid out once.
    auto [it, added] = columns_.try_emplace(text);
    if (added) it->second = LayOut(text, true);
    const Column& column = it->second;
    if (!column.glyphs.isEmpty()) {
        painter.drawGlyphRun(topRight, column.glyphs);
        if (log_) log_->push_back(column.run);
    }
    if (!column.sideways.isEmpty()) {
        painter.save();
        painter.translate(topRight);
        painter.rotate(90);
        painter.drawGlyphRun(QPointF(0, 0), column.sideways);
        painter.restore();
    }
    return column.height;
}

/*
 * Completes the character maps of a finished PDF so that text drawn as vertical glyph runs can be
 * read back as characters. WithVerticalTextMapped opens the bytes through PdfObjects, cuts page
 * contents into TextBlocks and pairs blocks holding unmapped codes with the caller's runs,
 * gathering what it learns per font in FontMap. The runs have to come in the order the pages show
 * them, because matching only moves forward. The result is the input bytes with new map objects, a
 * cross-reference section and a trailer appended; when reading fails or nothing is learned, the
 * input comes back unchanged.
 */
#include "table/PdfTextMap.h"

#include <zlib.h>

#include <QByteArrayList>
#include <QRegularExpression>
#include <QString>
#include <cstring>
#include <map>
#include <optional>
#include <set>

namespace {

// Unpacks zlib data in 32768-byte pieces until the status is no longer Z_OK. Only Z_STREAM_END
// counts as success, so input that is cut short or damaged gives nullopt rather than partial
// output.
std::optional<QByteArray> Inflate(QByteArrayView in) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    QByteArray out;
    char chunk[1 << 15];
    int status = Z_OK;
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, static_cast<qsizetype>(sizeof chunk - z.avail_out));
    }
    inflateEnd(&z);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

// The objects of a PDF as Qt writes it: one cross-reference table, each object at its offset.
class PdfObjects {
  public:
    // Keeps a reference, not a copy, so the bytes must outlive this object. Read has to succeed
    // before the other methods have offsets to work with.
    explicit PdfObjects(const QByteArray& data) : data_(data) {}

    bool Read() {
        const qsizetype at = data_.lastIndexOf("startxref");
        if (at < 0) return false;
        bool ok = false;
        // The 9 skipped characters are the word "startxref" itself. From "\n116\n%%EOF" trimming
        // and taking the first line leaves 116.
        startXref_ = data_.mid(at + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
        if (!ok || !data_.mid(startXref_).startsWith("xref")) return false;
        // A missing line end makes indexOf give -1 and pos 0, which skips the loop and fails the
        // check on pos after it.
        qsizetype pos = data_.indexOf('\n', startXref_) + 1;
        while (pos > 0 && !data_.mid(pos, 7).startsWith("trailer")) {
            const qsizetype eol = data_.indexOf('\n', pos);
            const QByteArrayList head = data_.mid(pos, eol - pos).trimmed().split(' ');
            if (eol < 0 || head.size() != 2) return false;
            const int first = head[0].toInt(), count = head[1].toInt();
            pos = eol + 1;
            // Table entries are 20 bytes each: a ten-digit offset, a space, a five-digit
            // generation, a space, the kind letter at index 17 and a two-byte line end. Free
            // entries, marked 'f', are not stored, so Start gives -1 for them.
            for (int i = 0; i < count; ++i, pos += 20) {
                const QByteArray entry = data_.mid(pos, 20);
                if (entry.size() < 18) return false;
                if (entry[17] == 'n') offsets_[first + i] = entry.left(10).toLongLong();
            }
        }
        // The trailer's text is taken up to the first ">>", so this relies on it holding no nested
        // dictionary. The delimiters are left off because the new trailer wraps the text in its
        // own.
        const qsizetype open = data_.indexOf("<<", pos), close = data_.indexOf(">>", open);
        if (pos <= 0 || open < 0 || close < 0) return false;
        trailer_ = data_.mid(open + 2, close - open - 2);
        return true;
    }

    const std::map<int, qsizetype>& Offsets() const { return offsets_; }
    qint64 StartXref() const { return startXref_; }
    const QByteArray& Trailer() const { return trailer_; }

    // The object's dictionary (or value), without its stream.
    QByteArray Dictionary(int number) const {
        const qsizetype start = Start(number);
        if (start < 0) return {};
        qsizetype end = data_.indexOf("endobj", start);
        // Ends the text at whichever comes first, "stream" or "endobj". Stream depends on this:
        // the length of the returned text is exactly the distance to the word "stream".
        const qsizetype stream = data_.indexOf("stream", start);
        if (stream >= 0 && (end < 0 || stream < end)) end = stream;
        return end < 0 ? QByteArray() : data_.mid(start, end - start);
    }

    // The object's stream, inflated.
    std::optional<QByteArray> Stream(int number) const {
        const QByteArray dict = Dictionary(number);
        static const QRegularExpression lengthPattern(QStringLiteral("/Length (\\d+)( 0 R)?"));
        const auto m = lengthPattern.match(QString::fromLatin1(dict));
        if (!m.hasMatch()) return std::nullopt;
        qsizetype length = m.captured(1).toLongLong();
        // With "/Length 12 0 R" the captured 12 is an object number, and the byte count is that
        // object's value; with "/Length 12" it is the count itself.
        if (m.hasCaptured(2)) length = Dictionary(static_cast<int>(length)).trimmed().toLongLong();
        // Steps over the dictionary and the six letters of "stream". The single line end that
        // follows is not part of the data, and leaving it in would spoil the inflating.
        qsizetype start = Start(number) + dict.size() + 6;
        if (data_.mid(start, 2) == "\r\n")
            start += 2;
        else if (data_.mid(start, 1) == "\n")
            start += 1;
        if (length <= 0 || start + length > data_.size()) return std::nullopt;
        const QByteArrayView raw(data_.constData() + start, length);
        if (dict.contains("/FlateDecode")) return Inflate(raw);
        return raw.toByteArray();
    }

  private:
    // The position just after the "obj" keyword, where the object's value begins, or -1 for a
    // number the table does not list as in use.
    qsizetype Start(int number) const {
        const auto it = offsets_.find(number);
        if (it == offsets_.end()) return -1;
        const qsizetype obj = data_.indexOf("obj", it->second);
        return obj < 0 ? -1 : obj + 3;
    }

    const QByteArray& data_;
    std::map<int, qsizetype> offsets_;
    qint64 startXref_ = 0;
    QByteArray trailer_;
};

// Reads four hex digits per UTF-16 unit, so "00410042" gives "AB" and a character outside the
// basic plane arrives as its two surrogates. Leftover digits short of four are dropped.
QString FromUtf16Hex(QStringView hex) {
    QString text;
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        text += QChar(static_cast<char16_t>(hex.mid(i, 4).toUInt(nullptr, 16)));
    return text;
}

// The codes a ToUnicode map gives text for, with their text.
std::map<unsigned, QString> ReadTextMap(const QByteArray& cmap) {
    std::map<unsigned, QString> map;
    const QString text = QString::fromLatin1(cmap);
    // The back-reference makes a section close with its own kind, and the lazy match stops at the
    // first such end, so neighbouring sections stay apart.
    static const QRegularExpression section(QStringLiteral("begin(bfrange|bfchar)(.*?)end\\1"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression range(
        QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(<[0-9A-Fa-f]*>|\\[[^\\]]*\\])"));
    static const QRegularExpression pair(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]*)>"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]*)>"));
    for (auto s = section.globalMatch(text); s.hasNext();) {
        const auto m = s.next();
        if (m.captured(1) == QLatin1String("bfchar")) {
            for (auto p = pair.globalMatch(m.captured(2)); p.hasNext();) {
                const auto e = p.next();
                map[e.captured(1).toUInt(nullptr, 16)] = FromUtf16Hex(e.captured(2));
            }
            continue;
        }
        for (auto r = range.globalMatch(m.captured(2)); r.hasNext();) {
            const auto e = r.next();
            const unsigned first = e.captured(1).toUInt(nullptr, 16);
            const unsigned last = e.captured(2).toUInt(nullptr, 16);
            const QString target = e.captured(3);
            // The array form lists one text per code from first on; the loop stops at the shorter
            // of the list and the range.
            if (target.startsWith('[')) {
                unsigned code = first;
                for (auto h = hex.globalMatch(target); h.hasNext() && code <= last; ++code)
                    map[code] = FromUtf16Hex(h.next().captured(1));
            } else {
                // The string form gives the text of the first code, and its last unit goes up by
                // one per code: <0003> <0005> <0041> maps 3 to A, 4 to B and 5 to C. An empty
                // target adds nothing, which also keeps back() off an empty string.
                QString base = FromUtf16Hex(QStringView(target).mid(1, target.size() - 2));
                for (unsigned code = first; code <= last && !base.isEmpty(); ++code) {
                    map[code] = base;
                    base.back() = QChar(static_cast<char16_t>(base.back().unicode() + 1));
                }
            }
        }
    }
    return map;
}

// One BT … ET block of a page: its font's object and the glyph codes it shows. Marked content
// (Qt draws the glyphs a second time inside a span) is left out.
struct TextBlock {
    // Stays -1 when the block names no font itself; such blocks are passed over later.
    int font = -1;
    std::vector<unsigned> codes;
};

bool IsPdfSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The codes of each "<hex> Tj" in a line, four hex digits a code.
void AddShownCodes(QByteArrayView line, std::vector<unsigned>& codes) {
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (line[i] != '<') continue;
        qsizetype end = i + 1;
        while (end < n && HexDigit(line[end]) >= 0) ++end;
        // Hex that is empty or not followed by "> Tj" is not shown text in the form looked for
        // here, so the scan goes on from the next character.
        if (end == i + 1 || !line.sliced(end).startsWith("> Tj")) continue;
        for (qsizetype k = i + 1; k + 4 <= end; k += 4) {
            unsigned code = 0;
            for (qsizetype d = k; d < k + 4; ++d) code = code * 16 + HexDigit(line[d]);
            codes.push_back(code);
        }
        // Lands on the 'j' of "> Tj", and the loop's own step moves past it. "<00030004> Tj" has
        // yielded the codes 3 and 4 by then.
        i = end + 3;
    }
}

// The font number of a line that starts "/F<digits> ", or -1.
int FontOfLine(QByteArrayView line) {
    // "/F12 9 Tf" gives 12. The caller uses this number directly as the font's object number, so
    // it relies on the resource names being formed that way.
    if (!line.startsWith("/F")) return -1;
    qsizetype end = 2;
    while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
    if (end == 2 || end >= line.size() || line[end] != ' ') return -1;
    return line.sliced(2, end - 2).toInt();
}

// The page's content is read line by line in place: pages hold tens of thousands of lines.
std::vector<TextBlock> ReadTextBlocks(const QByteArray& content) {
    std::vector<TextBlock> blocks;
    bool inText = false;
    int marked = 0;
    const char* data = content.constData();
    const qsizetype size = content.size();
    // A last line without a newline ends at size; start then becomes size + 1, which ends the
    // loop.
    for (qsizetype start = 0; start <= size;) {
        const char* eol = static_cast<const char*>(
            std::memchr(data + start, '\n', static_cast<std::size_t>(size - start)));
        const qsizetype end = eol ? eol - data : size;
        qsizetype from = start, to = end;
        start = end + 1;
        while (from < to && IsPdfSpace(data[from])) ++from;
        while (to > from && IsPdfSpace(data[to - 1])) --to;
        const QByteArrayView line(data + from, to - from);
        if (line == "BT") {
            inText = true;
            // The depth of marked content starts afresh with each block, so an unclosed span in
            // one block cannot hide the glyphs of the next.
            marked = 0;
            blocks.emplace_back();
        } else if (line == "ET") {
            inText = false;
        } else if (!inText) {
            continue;
        } else if (line.endsWith("BDC") || line.endsWith("BMC")) {
            ++marked;
        } else if (line == "EMC") {
            // Held at zero so that a stray EMC, one whose opening lay outside the block, does not
            // make the depth negative and hide what follows.
            marked = std::max(0, marked - 1);
        } else if (marked == 0) {
            if (const int font = FontOfLine(line); font >= 0) blocks.back().font = font;
            AddShownCodes(line, blocks.back().codes);
        }
    }
    return blocks;
}

// What is known of one font, kept across pages. The known texts come from its ToUnicode object and
// the learned ones are still to be written; the two glyph maps hold the same pairing in both
// directions, so a conflict shows from either side. A toUnicode of -1 means no readable map, and
// the font is left alone.
struct FontMap {
    int toUnicode = -1;
    std::map<unsigned, QString> known;
    std::map<unsigned, QString> learned;
    std::map<unsigned, quint32> glyphOfCode;
    std::map<quint32, unsigned> codeOfGlyph;
};

// The writer maps a glyph back to one of its characters: the space glyph may come back as a
// tab.
bool SameText(const QString& mapped, const QString& drawn) {
    return mapped == drawn || (mapped.trimmed().isEmpty() && drawn.trimmed().isEmpty());
}

// Whether the block shows the run: as many glyphs, the text the font knows the same, and each
// code standing for one glyph of the font throughout.
bool Shows(const TextBlock& block, const VerticalRun& run, const FontMap& font) {
    if (block.codes.size() != run.glyphs.size()) return false;
    for (std::size_t i = 0; i < block.codes.size(); ++i) {
        const unsigned code = block.codes[i];
        const quint32 glyph = run.glyphs[i];
        // A run's empty text says nothing about its glyph, so it cannot rule the run out; the
        // glyph pairing below still can.
        if (const auto k = font.known.find(code);
            k != font.known.end() && !run.texts[i].isEmpty() && !SameText(k->second, run.texts[i]))
            return false;
        if (const auto g = font.glyphOfCode.find(code);
            g != font.glyphOfCode.end() && g->second != glyph)
            return false;
        if (const auto c = font.codeOfGlyph.find(glyph);
            c != font.codeOfGlyph.end() && c->second != code)
            return false;
    }
    return true;
}

// The reverse of FromUtf16Hex, padded to four digits per unit: "A" becomes "0041".
QByteArray Utf16Hex(const QString& text) {
    QByteArray hex;
    for (QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).toUpper().rightJustified(4, '0');
    return hex;
}

// The map with the learned codes added, in sections of at most 100 entries each.
QByteArray WithEntries(QByteArray cmap, const std::map<unsigned, QString>& learned) {
    QByteArray sections;
    auto it = learned.begin();
    while (it != learned.end()) {
        QByteArray entries;
        int n = 0;
        // Counts entries up to 100 per section, the limit a CMap sets for one bfchar block; 250
        // learned codes give sections of 100, 100 and 50.
        for (; it != learned.end() && n < 100; ++it, ++n)
            entries += '<' + QByteArray::number(it->first, 16).toUpper().rightJustified(4, '0') +
                       "> <" + Utf16Hex(it->second) + ">\n";
        sections += QByteArray::number(n) + " beginbfchar\n" + entries + "endbfchar\n";
    }
    const qsizetype at = cmap.lastIndexOf("endcmap");
    // Without an "endcmap" there is no place for the sections. The empty result tells the caller
    // to leave this font's map as it is.
    if (at < 0) return {};
    return cmap.insert(at, sections);
}

}  // namespace

QByteArray WithVerticalTextMapped(const QByteArray& pdf, const std::vector<VerticalRun>& runs) {
    PdfObjects objects(pdf);
    if (runs.empty() || !objects.Read()) return pdf;
    // The white space required after /Page keeps the /Pages tree nodes out.
    static const QRegularExpression pagePattern(QStringLiteral("^\\s*<<\\s*/Type /Page\\s"));
    static const QRegularExpression contentsPattern(QStringLiteral("/Contents (\\d+) 0 R"));
    static const QRegularExpression toUnicodePattern(QStringLiteral("/ToUnicode\\s+(\\d+) 0 R"));
    std::map<int, FontMap> fonts;
    // Runs before this index are used up or passed over and are not tried again.
    std::size_t next = 0;  // the first run not yet matched
    // Pages are visited by ascending object number, not through the page tree, so the order of the
    // runs has to agree with that.
    for (const auto& [number, offset] : objects.Offsets()) {
        const QString dict = QString::fromLatin1(objects.Dictionary(number));
        if (!pagePattern.match(dict).hasMatch()) continue;
        const auto contents = contentsPattern.match(dict);
        if (!contents.hasMatch()) continue;
        const auto content = objects.Stream(contents.captured(1).toInt());
        if (!content) return pdf;
        for (const TextBlock& block : ReadTextBlocks(*content)) {
            if (block.font < 0 || block.codes.empty()) continue;
            // A font's map is read only at its first block; later blocks and pages share the entry
            // and what was learned into it.
            auto [it, added] = fonts.try_emplace(block.font);
            FontMap& font = it->second;
            if (added) {
                const auto ref =
                    toUnicodePattern.match(QString::fromLatin1(objects.Dictionary(block.font)));
                const auto cmap =
                    ref.hasMatch() ? objects.Stream(ref.captured(1).toInt()) : std::nullopt;
                if (cmap) {
                    font.toUnicode = ref.captured(1).toInt();
                    font.known = ReadTextMap(*cmap);
                }
            }
            if (font.toUnicode < 0) continue;
            // Only a block with glyphs the map lacks is a column to learn from; the others may
            // be columns too, which the search past them allows for.
            bool lacking = false;
            for (unsigned code : block.codes)
                lacking = lacking || (!font.known.count(code) && !font.learned.count(code));
            if (!lacking) continue;
            // Skips runs that do not fit, such as those whose blocks were already fully mapped.
            // When none fits, next stays where it was, so the block costs later ones nothing.
            std::size_t r = next;
            while (r < runs.size() && !Shows(block, runs[r], font)) ++r;
            if (r == runs.size()) continue;
            next = r + 1;
            // Pairs are recorded for codes with known text as well, since they narrow which runs
            // later blocks can match. Text is learned only where the font's own map has none, so
            // existing entries are not overridden.
            for (std::size_t i = 0; i < block.codes.size(); ++i) {
                const unsigned code = block.codes[i];
                font.glyphOfCode[code] = runs[r].glyphs[i];
                font.codeOfGlyph[runs[r].glyphs[i]] = code;
                if (!font.known.count(code) && !runs[r].texts[i].isEmpty())
                    font.learned[code] = runs[r].texts[i];
            }
        }
    }

    QByteArray out = pdf;
    // Makes sure the first appended object starts on a line of its own. The original bytes before
    // it stay as they are, so the old offsets remain valid.
    if (!out.endsWith('\n')) out += '\n';
    QByteArray xref = "xref\n";
    for (const auto& [number, font] : fonts) {
        if (font.learned.empty()) continue;
        const auto cmap = objects.Stream(font.toUnicode);
        const QByteArray updated = cmap ? WithEntries(*cmap, font.learned) : QByteArray();
        if (updated.isEmpty()) continue;
        // A subsection for a single object, in the same 20-byte entry form that Read expects. The
        // offset is out.size() before the object is appended, so this must come ahead of the next
        // statement.
        xref += QByteArray::number(font.toUnicode) + " 1\n" +
                QByteArray::number(out.size()).rightJustified(10, '0') + " 00000 n \n";
        // Reusing the object number makes the new map replace the old one wherever the font refers
        // to it. The stream is written uncompressed, hence no /Filter, and /Length leaves out the
        // newline before "endstream".
        out += QByteArray::number(font.toUnicode) + " 0 obj\n<< /Length " +
               QByteArray::number(updated.size()) + " >>\nstream\n" + updated +
               "\nendstream\nendobj\n";
    }
    if (xref == "xref\n") return pdf;
    const qsizetype xrefAt = out.size();
    // /Prev leads readers to the earlier table for the objects not listed here. The old trailer
    // entries are carried over, and since no new object numbers are introduced its object count
    // still holds.
    out += xref + "trailer\n<<\n" + objects.Trailer().trimmed() + "\n/Prev " +
           QByteArray::number(objects.StartXref()) + "\n>>\nstartxref\n" +
           QByteArray::number(xrefAt) + "\n%%EOF\n";
    return out;
}

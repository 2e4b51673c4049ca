#include "table/RaceSheetPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "data/FixedText.h"
#include "data/Marks.h"
#include "data/Rgb.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "items/ItemTable.h"
#include "qt/FontSetup.h"
#include "qt/QtText.h"
#include "qt/RgbColour.h"
#include "race/RaceTexts.h"
#include "race/SortDescription.h"
#include "table/CellFormat.h"
#include "table/ShapedTexts.h"
#include "table/VerticalText.h"

namespace {

constexpr int kRunnerColumns = 18;
constexpr int kItemRows = 15;          // display positions 2 to 16
constexpr int kColumnStep = 90;        // runner columns, right to left
constexpr int kRowStep = 80;           // item rows, top to bottom
constexpr std::size_t kCellBytes = 6;  // what a cell or a label keeps of its text
constexpr int kHeavyPenWidth = 5;
// The 印 row (y 400 to 450): a mark nearly as high as the row, so that it reads as a pen's.
constexpr int kMarkTop = 400;
constexpr int kMarkRowHeight = 50;
constexpr int kMarkHeight = 46;
// The memo box (100, 2380)-(1980, 2680): the race memo's lines below its "Memo..." label.
constexpr int kMemoLeft = 120;
constexpr int kMemoRight = 1960;
constexpr int kMemoTop = 2430;
constexpr int kMemoBottom = 2670;
constexpr int kMemoLineStep = 40;

// One drawing's fonts, heights in 0.1 mm.
struct SheetFont {
    QFont font;
    qreal ascent = 0;
    CShapedTexts texts;
    explicit SheetFont(QFont f) : font(Unhinted(std::move(f))), texts(font) {
        ascent = QFontMetricsF(font).ascent();
    }
    // Unhinted advances: the sheet is drawn at many resolutions and must look the same.
    static QFont Unhinted(QFont f) {
        f.setHintingPreference(QFont::PreferNoHinting);
        return f;
    }
};

}  // namespace

struct RaceSheetFonts::Set {
    SheetFont m20{SheetMinchoFont(20)};
    SheetFont g25{SheetGothicFont(25, false)};
    SheetFont g30{SheetGothicFont(30, false)};
    SheetFont g40b{SheetGothicFont(40, true)};
    SheetFont g60b{SheetGothicFont(60, true)};
    SheetFont g80b{SheetGothicFont(80, true)};
    SheetFont mark{SheetGothicFont(kMarkHeight, true)};
    // The vertical ones: top to bottom, the column lying left of its point.
    CVerticalText v40{SheetGothicFont(40, false)};
    CVerticalText v60{SheetGothicFont(60, false), v40};
};

RaceSheetFonts::RaceSheetFonts() : set_(std::make_unique<Set>()) {}
RaceSheetFonts::~RaceSheetFonts() = default;

void RaceSheetFonts::KeepVerticalRuns(std::vector<VerticalRun>* log) {
    set_->v40.KeepRuns(log);
    set_->v60.KeepRuns(log);
}

namespace {

using Fonts = RaceSheetFonts::Set;

QString Sjis(std::string_view text) {
    return FromSjis(text);
}
QString Utf8(const char* text) {
    return QString::fromUtf8(text);
}

// A text whose top-left corner is at (x, y).
void TextAt(QPainter& p, const SheetFont& f, int x, int y, const QString& text) {
    if (text.isEmpty()) return;
    f.texts.Draw(p, QPointF(x, y + f.ascent), text);
}

// A text at (x, y) that must end before `right`: narrowed (the font's stretch) when it would
// run past it, as the title would into the date column.
void TextFittedAt(QPainter& p, const SheetFont& f, int x, int y, int right, const QString& text) {
    if (text.isEmpty()) return;
    QFont font = f.font;
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    if (width > right - x)
        font.setStretch(std::max(1, static_cast<int>((right - x) * 100 / width)));
    p.setFont(font);
    p.drawText(QPointF(x, y + f.ascent), text);
}

// A text centred horizontally in (l, r), its top at t; never clipped.
void TextCentred(QPainter& p, const SheetFont& f, int l, int t, int r, const QString& text) {
    if (text.isEmpty()) return;
    const qreal width = f.texts.Width(text);
    f.texts.Draw(p, QPointF(l + (r - l - width) / 2, t + f.ascent), text);
}

void Line(QPainter& p, int x1, int y1, int x2, int y2) {
    p.drawLine(QPoint(x1, y1), QPoint(x2, y2));
}

void Box(QPainter& p, int l, int t, int r, int b) {
    p.drawRect(QRect(l, t, r - l, b - t));
}

// Right and bottom edges excluded, as a filled rectangle always is here.
void Fill(QPainter& p, int l, int t, int r, int b, const QColor& colour) {
    p.fillRect(QRect(l, t, r - l, b - t), colour);
}

std::string_view Bytes(std::string_view text, std::size_t from, std::size_t count) {
    return from < text.size() ? text.substr(from, count) : std::string_view();
}

// The heading a sort key prints: the horse name's heading is all blanks around two letters.
std::string SortKeyHeading(int item) {
    if (item == 1) return ToSjis(u8"馬名");
    return CutHeading(item, kCellBytes);
}

void DrawFrame(QPainter& p, const QPen& heavy, const QPen& light) {
    p.setPen(heavy);
    Box(p, 100, 50, 1980, 250);
    Line(p, 920, 50, 920, 245);
    Line(p, 1170, 50, 1170, 245);
    Line(p, 100, 2750, 1980, 2750);

    p.setPen(light);
    Line(p, 1000, 50, 1000, 250);
    for (int y : {100, 150, 200}) Line(p, 1170, y, 1980, y);
    for (int x : {1575, 1665, 1260}) Line(p, x, 100, x, 250);
    Box(p, 100, 2380, 1980, 2680);
    Box(p, 100, 300, 1980, 2350);
    Line(p, 100, 350, 1760, 350);
    Line(p, 100, 400, 1760, 400);
    Line(p, 100, 450, 1980, 450);
    Line(p, 1760, 300, 1760, 450);
    Line(p, 1810, 450, 1810, 2350);
    Line(p, 1870, 2110, 1870, 2350);
    Line(p, 1810, 2190, 1980, 2190);
    Line(p, 1810, 2270, 1980, 2270);
    for (int k = 0; k < kRunnerColumns; ++k) {
        const int x = 1720 - kColumnStep * k;
        Line(p, x, 300, x, 2350);
    }
    for (int r = 0; r < kItemRows; ++r) {
        const int y = 1150 + kRowStep * r;
        Line(p, 100, y, 1810, y);
    }
}

void DrawFileList(QPainter& p, const Fonts& f, const CNuvraDoc& doc) {
    TextAt(p, f.g30, 1450, 60, Utf8("読み込みデータ一覧"));
    TextAt(p, f.g30, 1190, 110, Utf8("KY"));
    TextAt(p, f.g30, 1190, 160, Utf8("BA"));
    TextAt(p, f.g30, 1190, 210, Utf8("ZEA"));
    TextAt(p, f.g30, 1595, 110, Utf8("OZ"));
    TextAt(p, f.g30, 1595, 160, Utf8("JO"));
    TextAt(p, f.g30, 1595, 210, Utf8("TY"));
    TextAt(p, f.g30, 120, 2390, Utf8("Memo..."));
    TextAt(p, f.g30, 120, 2710,
           Utf8("・万全を期すために当日の発走時刻、出馬表、斤量、騎手、枠順、出走取り消し、オッズ等"
                "はJRA発行のものと照合して下さい。"));

    // Labels are file names (native paths, UTF-8); an empty one draws nothing.
    auto label = [&](int type, int x, int y) {
        TextAt(p, f.g30, x, y, FromUtf8(DataFileLabel(doc.Day(), type, true)));
    };
    label(1, 1280, 110);
    label(5, 1280, 160);
    TextAt(p, f.g30, 1280, 210, Utf8("-----------------"));
    label(4, 1685, 110);
    label(2, 1685, 160);
    label(3, 1685, 210);
}

void DrawSortBlock(QPainter& p, const Fonts& f, const CNuvraDoc& doc) {
    TextAt(p, f.g30, 1820, 2130, Utf8("１"));
    TextAt(p, f.g30, 1820, 2210, Utf8("２"));
    TextAt(p, f.g30, 1820, 2290, Utf8("３"));
    static constexpr int kTops[3] = {2130, 2210, 2290};
    const QString none = Utf8("なし");
    for (int level = 0; level < 3; ++level) {
        const int key = doc.SortItems()[level];
        if (key == kNoSortItem || key < 0) {
            // A missing level ends the list: every level below it prints none too.
            for (int rest = level; rest < 3; ++rest) TextAt(p, f.g30, 1890, kTops[rest], none);
            return;
        }
        TextCentred(p, f.g30, 1870, kTops[level], 1980, Sjis(SortKeyHeading(key)));
    }
}

void DrawProgramme(QPainter& p, const Fonts& f, const CNuvraDoc& doc) {
    int index = -1;
    if (!doc.FindRaceProgram(index)) return;
    const RaceProgram& race = doc.Day().programs[index];
    const std::string_view t = race.dateTimeText.view();

    TextCentred(p, f.g30, 1760, 371, 1980,
                Utf8("発走 ") + Sjis(Bytes(t, 8, 2)) + QLatin1Char(':') + Sjis(Bytes(t, 10, 2)));
    TextAt(p, f.g30, 1050, 65, Sjis(Bytes(t, 0, 4)));
    TextAt(p, f.g60b, 1020, 100, Sjis(Bytes(t, 4, 2)));
    TextAt(p, f.g60b, 1090, 180, Sjis(Bytes(t, 6, 2)));

    if (race.gradeCode > 0) {
        p.setPen(Qt::white);
        TextCentred(p, f.g40b, 1760, 403, 1980, Sjis(GradeText(race.gradeCode)));
        p.setPen(Qt::black);
    }
    TextCentred(p, f.g40b, 1810, 490, 1980, Sjis(UpToBlank(race.tailText.view())));

    std::string name(UpToBlank(race.raceName.view()));
    if (name.empty()) name = CategoryText(race.categoryCode) + ConditionText(race.conditionCode);
    f.v60.Draw(p, QPointF(1960, 550), Sjis(name));

    std::string conditions;
    if (doc.ComposeConditionText(index, conditions)) {
        std::string line = "(" + CategoryText(race.categoryCode) + "/" + conditions;
        std::string course;
        if (doc.ComposeCourseText(index, course)) line += "/" + course;
        line += ")";
        f.v40.Draw(p, QPointF(1880, 800), Sjis(line));
    }
    if (race.distance > 0)
        TextAt(p, f.g40b, 1840, 1930, QString::number(race.distance) + QLatin1Char('m'));
}

void DrawRunners(QPainter& p, const Fonts& f, const CNuvraDoc& doc,
                 const std::vector<int>& columnItems, std::size_t positions) {
    if (!doc.Day().runnerDataLoaded) return;
    const int runners = static_cast<int>(std::min<std::size_t>(doc.Rows().size(), kRunnerColumns));
    for (int i = 0; i < runners; ++i) {
        const int d = kColumnStep * i;
        const RunnerEntry& entry = doc.Rows()[i];

        const int bracket = entry.bracketNumber;
        Fill(p, 1632 - d, 301, 1719 - d, 349, ToQColor(BracketColour(bracket).fill));
        const bool whiteNumber = bracket == 2 || bracket == 4 || bracket == 6 || bracket == 8;
        p.setPen(whiteNumber ? Qt::white : Qt::black);
        TextCentred(p, f.g40b, 1631 - d, 310, 1719 - d, QString::number(bracket));
        p.setPen(Qt::black);

        TextCentred(p, f.g40b, 1631 - d, 360, 1719 - d, QString::number(entry.horseNumber / 10));

        if (const Mark mark = doc.MarkOf(i); mark != Mark::None) {
            // A mark set on a horse of another name at this number prints grey: it may not
            // be this horse's.
            p.setPen(doc.NoteDoubtful(i) ? QColor(Qt::gray) : QColor(Qt::black));
            const qreal height = QFontMetricsF(f.mark.font).height();
            TextCentred(p, f.mark, 1631 - d, kMarkTop + qRound((kMarkRowHeight - height) / 2),
                        1719 - d, Utf8(MarkSymbol(mark)));
            p.setPen(Qt::black);
        }

        if (positions > 1)
            f.v40.Draw(p, QPointF(1695 - d, 460), Sjis(FormatItem(doc, i, columnItems[1]).text));

        for (std::size_t pos = 2; pos < positions; ++pos) {
            const CellText cell = FormatItem(doc, i, columnItems[pos]);
            if (cell.text.empty()) continue;
            // The paper is white: a white text prints black, any other colour as it is.
            p.setPen(cell.colour == kWhite ? QColor(Qt::black) : ToQColor(cell.colour));
            const int top = 1170 + kRowStep * static_cast<int>(pos - 2);
            TextCentred(p, f.g25, 1631 - d, top, 1719 - d, Sjis(CutSjis(cell.text, kCellBytes)));
        }
        p.setPen(Qt::black);
    }
}

// The lines the memo takes in a width: its own lines, each wrapped at word boundaries (or
// anywhere, as Japanese text is); at most maxLines, the last ending in "…" when some text is
// left over.
QStringList MemoLines(const QString& memo, const QFont& font, qreal width, int maxLines) {
    QString text = memo;
    text.remove(QLatin1Char('\r'));
    while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    bool cut = false;  // some text did not fit
    for (const QString& paragraph : paragraphs) {
        if (lines.size() == maxLines) {
            cut = true;
            break;
        }
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            if (lines.size() == maxLines) {
                cut = true;
                break;
            }
            line.setLineWidth(width);
            lines.append(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    if (cut) {
        // The last line, shortened until "…" fits behind it.
        const QFontMetricsF metrics(font);
        const QString ellipsis(QChar(0x2026));
        QString& last = lines.back();
        while (last.endsWith(QLatin1Char(' '))) last.chop(1);
        while (!last.isEmpty() && metrics.horizontalAdvance(last + ellipsis) > width)
            last.chop(last.size() > 1 && last.back().isLowSurrogate() ? 2 : 1);
        last += ellipsis;
    }
    return lines;
}

void DrawRaceMemo(QPainter& p, const Fonts& f, const CNuvraDoc& doc) {
    const std::string& memo = doc.RaceMemo();
    if (memo.empty()) return;
    const int maxLines = (kMemoBottom - kMemoTop) / kMemoLineStep;
    const QStringList lines =
        MemoLines(FromUtf8(memo), f.g30.font, kMemoRight - kMemoLeft, maxLines);
    for (qsizetype k = 0; k < lines.size(); ++k)
        TextAt(p, f.g30, kMemoLeft, kMemoTop + kMemoLineStep * static_cast<int>(k), lines[k]);
}

}  // namespace

void DrawRaceSheet(QPainter& p, const CNuvraDoc& doc, const std::vector<int>& columnItems) {
    DrawRaceSheet(p, doc, columnItems, RaceSheetFonts());
}

void DrawRaceSheet(QPainter& p, const CNuvraDoc& doc, const std::vector<int>& columnItems,
                   const RaceSheetFonts& fonts) {
    p.save();
    const Fonts& f = fonts.Get();
    QPen heavy(Qt::black, kHeavyPenWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    QPen light(Qt::black, 0);  // cosmetic: the device's thinnest line
    p.setBrush(Qt::NoBrush);
    p.setBackgroundMode(Qt::TransparentMode);
    // Display positions 0 .. positions-1 take part; position 1 is the name, 2..16 the rows.
    const std::size_t positions =
        std::min(columnItems.size(), static_cast<std::size_t>(2 + kItemRows));

    DrawFrame(p, heavy, light);
    p.setPen(Qt::black);
    // The title ends short of the heavy line at x = 920 and its half pen width.
    TextFittedAt(p, f.g80b, 120, 70, 905, Utf8("ケバリオ新聞　Nuvra版"));
    TextAt(p, f.m20, 1730, 310, Utf8("枠"));
    TextAt(p, f.m20, 1730, 360, Utf8("番"));
    TextAt(p, f.m20, 1730, 410, Utf8("印"));
    DrawFileList(p, f, doc);

    f.v60.Draw(p, QPointF(990, 60), Utf8("開催日"));
    p.setPen(light);
    Line(p, 1140, 120, 1030, 220);
    p.setPen(Qt::black);

    for (std::size_t pos = 2; pos < positions; ++pos) {
        const int top = 1170 + kRowStep * static_cast<int>(pos - 2);
        TextCentred(p, f.g25, 1720, top, 1810, Sjis(CutHeading(columnItems[pos], kCellBytes)));
    }
    if (positions > 1) f.v40.Draw(p, QPointF(1785, 480), Sjis(ItemHeading(columnItems[1])));

    Fill(p, 1760, 300, 1980, 370, Qt::black);
    Fill(p, 1760, 400, 1980, 450, Qt::black);
    Fill(p, 1810, 2050, 1980, 2110, Qt::black);

    p.setPen(Qt::white);
    const std::string_view venue = doc.SelectedVenueText();
    const std::string_view venueName = venue.size() > 4 ? venue.substr(venue.size() - 4) : venue;
    TextCentred(p, f.g40b, 1760, 308, 1980,
                Sjis(venueName) + QLatin1Char(' ') + Sjis(doc.SelectedRaceText()));
    TextCentred(p, f.g30, 1810, 2052, 1980, Utf8("ソート順序"));
    p.setPen(Qt::black);

    DrawSortBlock(p, f, doc);
    DrawProgramme(p, f, doc);
    DrawRunners(p, f, doc, columnItems, positions);
    DrawRaceMemo(p, f, doc);
    p.restore();
}

// The printed race sheet: what DrawRaceSheet puts where, and the PDF the sheet makes.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <vector>

#include "CoreTestSupport.h"
#include "PdfReading.h"
#include "QtTestSupport.h"
#include "data/FileTypes.h"
#include "data/Marks.h"
#include "data/Sjis.h"
#include "data/UserStore.h"
#include "document/NuvraDoc.h"
#include "items/ColumnCatalog.h"
#include "qt/QtText.h"
#include "table/RaceSheetPainter.h"
#include "table/SheetPdf.h"

namespace {

// What the sheet drew, in its own units (the recorder maps one unit to one pixel).
struct DrawnText {
    QString text;
    QPointF baseline;
    qreal width;
    QColor colour;
    int height;  // the font's pixel size
};
struct DrawnFill {
    QRectF rect;
    QColor colour;
};
struct DrawnLine {
    QLineF line;
    qreal width;
};

class Recorder;

// Stands in for a real paint backend: QPainter sends its primitives here and the engine appends
// them to the Recorder's lists. AllFeatures tells QPainter to emulate nothing, so shapes and texts
// arrive as they were drawn. Pen and brush do not come with the draw calls; they arrive through
// updateState, which is why the engine keeps its own copies.
class RecordingEngine : public QPaintEngine {
  public:
    // Recorder passes itself while it is still under construction, so the reference may be stored
    // here but nothing may be called on it yet.
    explicit RecordingEngine(Recorder& r) : QPaintEngine(AllFeatures), recorder_(r) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // QPainter reports changes before the next primitive and flags what changed. Whatever is not
    // flagged keeps its earlier value in pen_ and brush_.
    void updateState(const QPaintEngineState& s) override {
        if (s.state() & DirtyPen) pen_ = s.pen();
        if (s.state() & DirtyBrush) brush_ = s.brush();
    }
    // The integer overloads of drawRects and drawLines in QPaintEngine convert and forward to
    // these floating-point ones, so both kinds of call end up in the same lists.
    void drawRects(const QRectF* rects, int count) override;
    void drawLines(const QLineF* lines, int count) override;
    void drawTextItem(const QPointF& p, const QTextItem& item) override;
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // Pixmaps and polygons are dropped. A shape that reaches the engine as a polygon leaves no
    // trace in the lists, so tests can assert only on rectangles, lines and texts.
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    Type type() const override { return User; }

  private:
    Recorder& recorder_;
    QPen pen_;
    QBrush brush_;
};

// A paint device that keeps what was painted instead of showing it. The lists only grow and hold
// their entries in drawing order, so each drawing that is to be examined alone needs a new
// Recorder.
class Recorder : public QPaintDevice {
  public:
    Recorder() : engine_(*this) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    std::vector<DrawnText> texts;
    std::vector<DrawnFill> fills;
    std::vector<DrawnLine> lines;
    std::vector<DrawnFill> outlines;  // rectangles drawn with the pen only

    // The texts whose top-left corner is near (x, y); the ascent is the font's.
    std::vector<DrawnText> TextsIn(const QRectF& area) const {
        // A text counts as inside when the left end of its baseline lies in the area or on its
        // edge. The glyphs may reach beyond it, so a search area has to be tall enough for the
        // baseline, not just for the top of the letters.
        std::vector<DrawnText> found;
        for (const DrawnText& t : texts)
            if (area.contains(t.baseline)) found.push_back(t);
        return found;
    }
    // Compares the whole text and returns the first one drawn, or null. When the same text is
    // drawn twice the later one cannot be found this way. The pointer goes stale once more text is
    // recorded.
    const DrawnText* Find(const QString& text) const {
        for (const DrawnText& t : texts)
            if (t.text == text) return &t;
        return nullptr;
    }
    const DrawnFill* FillAt(QPointF p) const {
        // Later fills cover earlier ones on paper, so the last one containing the point gives the
        // colour seen there; null means bare paper.
        const DrawnFill* last = nullptr;
        for (const DrawnFill& f : fills)
            if (f.rect.contains(p)) last = &f;
        return last;
    }

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                // 2000 by 2800 pixels at 254 dpi make a page of 200 by 280 mm, since 2000 / 254 *
                // 25.4 = 200.
                return 2000;
            case PdmHeight:
                return 2800;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 254;  // one pixel per 0.1 mm
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                // Qt reads a fractional pixel ratio as an integer multiplied by this scale, so a
                // ratio of 1 has to be returned scaled as well.
                return 1 * QPaintDevice::devicePixelRatioFScale();
            default:
                return QPaintDevice::metric(m);
        }
    }

  private:
    // Mutable because paintEngine() is const in QPaintDevice yet must hand out a non-const
    // pointer. Declared after the lists, it is built after them and destroyed before them.
    mutable RecordingEngine engine_;
};

void RecordingEngine::drawRects(const QRectF* rects, int count) {
    for (int i = 0; i < count; ++i) {
        // The brush decides: a rectangle with both brush and pen is recorded as a fill only, with
        // the brush colour, and its border is not kept.
        if (brush_.style() != Qt::NoBrush)
            recorder_.fills.push_back({rects[i], brush_.color()});
        else
            recorder_.outlines.push_back({rects[i], pen_.color()});
    }
}

void RecordingEngine::drawLines(const QLineF* lines, int count) {
    // The width is the pen's own value, so a cosmetic hairline is recorded as 0, which is what the
    // grid lines are compared with.
    for (int i = 0; i < count; ++i) recorder_.lines.push_back({lines[i], pen_.widthF()});
}

void RecordingEngine::drawTextItem(const QPointF& p, const QTextItem& item) {
    // Qt hands a mixed-script text over in pieces; one text drawn is one entry here.
    auto& texts = recorder_.texts;
    if (!texts.empty()) {
        DrawnText& last = texts.back();
        // A piece continues the last text when it has the same baseline, colour and pixel size and
        // starts where that text ended. With the last text at x 1280 and 50 wide, a piece at 1330
        // is joined and one at 1331 starts a new entry. Two separate texts that touch exactly
        // would be joined too.
        if (last.baseline.y() == p.y() && qAbs(last.baseline.x() + last.width - p.x()) < 0.01 &&
            last.colour == pen_.color() && last.height == item.font().pixelSize()) {
            last.text += item.text();
            last.width += item.width();
            return;
        }
    }
    texts.push_back({item.text(), p, item.width(), pen_.color(), item.font().pixelSize()});
}

// The third argument is the horse number times ten plus 5, so each horse has its own odds: horse 7
// gets 75, which the column test expects printed as 7.5.
RunnerEntry Runner(int number, int bracket) {
    return TestRunner(number, bracket, static_cast<std::int16_t>(number * 10 + 5));
}

// The fixture of the tests: a document with venue and race selected but no runners. Race,
// Programme and Notes each add one kind of data, so a test calls only those it needs before Draw.
struct Day {
    MemorySettingsStore settings;
    RecordingNotifier notifier;
    // The document is constructed from the settings and the notifier, so both are declared before
    // it: they exist when it is built and are destroyed after it.
    CNuvraDoc doc{settings, notifier};
    std::vector<int> columns = ParseColumnString(kDefaultColumnString);

    Day() {
        // The document holds Shift-JIS text. The code and colon before the name are not printed:
        // the label test expects "東京 11R".
        SelectedVenueTextOf(doc) = ToSjis(std::string_view("05:東京"));
        SelectedRaceTextOf(doc) = "11R";
    }
    // Replaces the runners with horses 1 to n and marks the runner file as loaded, enabled and
    // coming from a path. It may be called again with another n.
    void Race(int n) {
        RowsOf(doc).clear();
        // Horses share brackets in pairs: 1 and 2 give bracket 1, 7 and 8 give (7 + 1) / 2 = (8 +
        // 1) / 2 = 4 in integer division.
        for (int k = 1; k <= n; ++k) RowsOf(doc).push_back(Runner(k, (k + 1) / 2));
        doc.Day().runnerDataLoaded = true;
        doc.Day().fileEnabled[kKya] = true;
        doc.Day().dataPaths[PathSlot::Kya] = "/data/day/KYB261219.txt";
    }
    // Adds a programme for the selected race and returns the stored one, not the local copy, so a
    // test can still change a field before drawing.
    RaceProgram& Programme() {
        RaceProgram p;
        p.venueCode = 5;
        p.raceCode = 261211;
        // Read as 2014, 12, 21 and 15:40 by the programme test. The date differs from kDate on
        // purpose of the check: a printed 2014 can only come from this text.
        p.dateTimeText.Assign("201412211540");
        p.distance = 2000;
        p.surfaceCode = 1;
        p.directionCode = 2;
        p.courseSideCode = 2;
        p.categoryCode = 13;
        p.conditionCode = 5;
        p.symbolCode = 1;
        p.weightRuleCode = 2;
        p.gradeCode = 1;
        // Four full-width characters take 8 bytes in Shift-JIS; 42 blanks fill the name up to 50
        // bytes, the length the PDF test uses for a blank name.
        p.raceName.Assign(ToSjis(std::string_view("有馬記念")) + std::string(42, ' '));
        p.tailText.Assign(ToSjis(std::string_view("第５回")) + "  ");
        doc.Day().programs.push_back(p);
        return doc.Day().programs.back();
    }
    void Draw(Recorder& r) {
        // The painter ends when this function returns, so the recorder is complete and free for
        // reading afterwards.
        QPainter painter(&r);
        DrawRaceSheet(painter, doc, columns);
    }
    // The day's notes from a store (the runners of Race are 東京 11R of this date).
    void Notes(UserStore& store) {
        RaceDateOf(doc) = kDate;
        // The document gets the address of the store, so tests declare the store before the Day;
        // locals are destroyed in reverse order and the store outlives the document. They also
        // fill the store before calling this.
        doc.SetUserStore(&store);
    }
    static constexpr const char* kDate = "2026-12-19";
};

// Venue 5 and race 11 in the key match the texts the Day selects. The default name is the one the
// test runners carry; another name makes the mark belong to a different horse at that number.
void PutMark(MemoryUserStore& store, int horse, Mark mark, const char* name = "テストホース") {
    const RunnerKey key{Day::kDate, 5, 11, horse};
    store.runners[key] = {key, name, mark, {}};
}

void PutRaceMemo(MemoryUserStore& store, const QString& memo) {
    const RaceKey key{Day::kDate, 5, 11};
    store.races[key] = {key, memo.toStdString()};
}

// The 印 row of the runner columns, and the memo box below its label.
const QRectF kMarkRow(100, 400, 1620, 50);
const QRectF kMemoArea(101, 2421, 1878, 258);

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The top of a text drawn "at" a point: the baseline less the font's ascent.
qreal TopOf(const DrawnText& t) {
    // The family and pixel size must be those the sheet draws with, or the ascent subtracted here
    // is not the one that was added to place the text.
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(t.height);
    return t.baseline.y() - QFontMetricsF(font).ascent();
}

qreal CentreOf(const DrawnText& t) {
    return t.baseline.x() + t.width / 2;
}

}  // namespace

// QtTest runs each slot by itself, once per row where a _data slot of the same name exists. Every
// test builds its own Day and Recorder, so nothing carries over and their order does not matter.
class TestRaceSheet : public QObject {
    Q_OBJECT
  private slots:
    void frameAndTextsWithoutData();
    void runnerColumnsFromTheRight_data();
    void runnerColumnsFromTheRight();
    void raceWithoutProgramme();
    void programmeTexts();
    void sortBlock_data();
    void sortBlock();
    void colouredCells();
    void longDisplayList();
    void marksFillTheirRunnersCells();
    void raceMemo_data();
    void raceMemo();
    void noNotesDrawNothingNew();
    void pdfKeepsTheText();
};

void TestRaceSheet::frameAndTextsWithoutData() {
    Day day;
    Recorder r;
    day.Draw(r);

    // The title, the notice, the file list and its labels stand where they should.
    const DrawnText* title = r.Find(U("ケバリオ新聞　Nuvra版"));
    QVERIFY(title);
    // The x position is passed through unchanged and compared exactly. The top is computed from
    // font metrics that may be fractional, so it is rounded first.
    QCOMPARE(title->baseline.x(), 120.0);
    QCOMPARE(qRound(TopOf(*title)), 70);
    QCOMPARE(title->height, 80);
    // It stays left of the header box's line at x = 920, narrowed where it must be.
    QVERIFY2(title->baseline.x() + title->width <= 906, qPrintable(QString::number(title->width)));
    // The notice mixes Japanese and Latin script, so finding it as one string depends on
    // drawTextItem joining its pieces.
    const DrawnText* notice = r.Find(
        U("・万全を期すために当日の発走時刻、出馬表、斤量、騎手、枠順、出走取り消し、オッズ等はJRA"
          "発行のものと照合して下さい。"));
    QVERIFY(notice);
    QCOMPARE(qRound(TopOf(*notice)), 2710);
    QVERIFY(r.Find(U("読み込みデータ一覧")));
    QVERIFY(r.Find(U("Memo...")));
    for (const char* label : {"KY", "BA", "ZEA", "OZ", "JO", "TY", "枠", "番", "印"})
        QVERIFY2(r.Find(U(label)), label);
    // The previous-run line shows its hyphens whatever is enabled.
    const DrawnText* hyphens = r.Find(QStringLiteral("-----------------"));
    QVERIFY(hyphens);
    QCOMPARE(hyphens->baseline.x(), 1280.0);
    QCOMPARE(qRound(TopOf(*hyphens)), 210);

    // Item labels: the headings of positions 2 to 16, cut to 6 bytes, centred in 1720..1810.
    const std::vector<int> items = ParseColumnString(kDefaultColumnString);
    for (int p = 2; p < 17; ++p) {
        // Six bytes of Shift-JIS are three full-width characters or six ASCII ones.
        const QString heading = FromSjis(CutSjis(ItemHeading(items[p]), 6));
        // Rows are 80 apart: position 2 starts at 1170 and position 16 at 1170 + 80 * 14 = 2290.
        const int top = 1170 + 80 * (p - 2);
        const auto found = r.TextsIn(QRectF(1720, top, 90, 40));
        QCOMPARE(found.size(), std::size_t(1));
        QCOMPARE(found[0].text, heading);
        QVERIFY(qAbs(CentreOf(found[0]) - 1765) <= 1);
    }
    // "クラスコード" is 12 bytes: its label keeps three characters.
    QVERIFY(r.Find(U("クラス")));

    // No runner columns: nothing drawn in the grid left of the labels, no bracket fills.
    QVERIFY(r.TextsIn(QRectF(100, 300, 1620, 2050)).empty());
    QVERIFY(!r.FillAt(QPointF(1675, 325)));
    // The frame: the header box and the bottom rule with the heavy pen, the 18 column lines.
    QVERIFY(std::any_of(r.outlines.begin(), r.outlines.end(),
                        [](const DrawnFill& f) { return f.rect == QRectF(100, 50, 1880, 200); }));
    QVERIFY(std::any_of(r.lines.begin(), r.lines.end(), [](const DrawnLine& l) {
        return l.line == QLineF(100, 2750, 1980, 2750) && l.width == 5;
    }));
    for (int k = 0; k < 18; ++k) {
        // Columns are 90 wide. The lines run from x = 1720 to 1720 - 90 * 17 = 190, which leaves
        // 100 to 190 for the eighteenth column.
        const qreal x = 1720 - 90 * k;
        QVERIFY(std::any_of(r.lines.begin(), r.lines.end(), [x](const DrawnLine& l) {
            return l.line == QLineF(x, 300, x, 2350) && l.width == 0;
        }));
    }
}

void TestRaceSheet::runnerColumnsFromTheRight_data() {
    QTest::addColumn<int>("runners");
    QTest::addColumn<int>("columns");
    QTest::newRow("10 runners") << 10 << 10;
    QTest::newRow("18 runners") << 18 << 18;
    QTest::newRow("more than 18 prints the first 18") << 20 << 18;
}

// Visits all 18 places in every row, so the places that must stay empty are checked as well as the
// filled ones.
void TestRaceSheet::runnerColumnsFromTheRight() {
    QFETCH(int, runners);
    QFETCH(int, columns);
    Day day;
    day.Race(runners);
    Recorder r;
    day.Draw(r);
    for (int i = 0; i < 18; ++i) {
        // Runner 1 stands in the rightmost column and each further runner 90 to the left: horse 7
        // has i = 6 and its box around x = 1675 - 540 = 1135.
        const int d = 90 * i;
        const bool filled = i < columns;
        // Bracket box, number and the win odds row of the column.
        const DrawnFill* box = r.FillAt(QPointF(1675 - d, 325));
        QCOMPARE(box != nullptr, filled);
        const auto numbers = r.TextsIn(QRectF(1631 - d, 360, 88, 40));
        QCOMPARE(numbers.size(), std::size_t(filled ? 1 : 0));
        if (filled) {
            QCOMPARE(box->rect, QRectF(1632 - d, 301, 87, 48));
            QCOMPARE(numbers[0].text, QString::number(i + 1));
            // The cell is 88 wide, so its middle is 44 from its left edge; one unit of rounding is
            // allowed.
            QVERIFY(qAbs(CentreOf(numbers[0]) - (1631 - d + 44)) <= 1);
            const auto odds = r.TextsIn(QRectF(1631 - d, 1170, 88, 40));
            QCOMPARE(odds.size(), std::size_t(1));
            QCOMPARE(odds[0].text, QString::number((i + 1) + 0.5, 'f', 1));
            QCOMPARE(odds[0].height, 25);
        }
    }
    // Bracket 4 (horses 7 and 8): white number on blue.
    const DrawnFill* blue = r.FillAt(QPointF(1675 - 90 * 6, 325));
    QVERIFY(blue);
    QCOMPARE(blue->colour, QColor(0, 0, 255));
    const auto bracket = r.TextsIn(QRectF(1631 - 90 * 6, 310, 88, 40));
    QCOMPARE(bracket.size(), std::size_t(1));
    QCOMPARE(bracket[0].text, QStringLiteral("4"));
    QCOMPARE(bracket[0].colour, QColor(Qt::white));
    // Bracket 3 prints black on red.
    const auto three = r.TextsIn(QRectF(1631 - 90 * 4, 310, 88, 40));
    QCOMPARE(three[0].colour, QColor(Qt::black));
}

// The venue and race label comes from the selected texts and must appear even when no programme is
// loaded. The places a programme would fill are then searched one by one and must be empty.
void TestRaceSheet::raceWithoutProgramme() {
    Day day;
    day.Race(12);
    Recorder r;
    day.Draw(r);
    // Venue and race label, white on black, centred in 1760..1980.
    const DrawnText* label = r.Find(U("東京 11R"));
    QVERIFY(label);
    QCOMPARE(label->colour, QColor(Qt::white));
    QVERIFY(qAbs(CentreOf(*label) - 1870) <= 1);
    QCOMPARE(r.FillAt(QPointF(1870, 330))->colour, QColor(Qt::black));
    // No start time, date, grade, tail or distance.
    QVERIFY(r.TextsIn(QRectF(1760, 371, 220, 29)).empty());
    QVERIFY(r.TextsIn(QRectF(1010, 60, 160, 190)).empty());
    QVERIFY(r.TextsIn(QRectF(1760, 403, 220, 47)).empty());
    QVERIFY(r.TextsIn(QRectF(1810, 490, 170, 1540)).empty());
    // The file list shows the runner file's name.
    const DrawnText* kya = r.Find(QStringLiteral("KYB261219.txt"));
    QVERIFY(kya);
    QCOMPARE(kya->baseline.x(), 1280.0);
}

void TestRaceSheet::programmeTexts() {
    Day day;
    day.Race(12);
    day.Programme();
    Recorder r;
    day.Draw(r);
    const DrawnText* start = r.Find(U("発走 15:40"));
    QVERIFY(start);
    QVERIFY(qAbs(CentreOf(*start) - 1870) <= 1);
    QCOMPARE(qRound(TopOf(*start)), 371);
    const DrawnText* year = r.Find(QStringLiteral("2014"));
    QVERIFY(year);
    QCOMPARE(year->baseline.x(), 1050.0);
    // Horse 12 prints the same text in its column, and Find returns the first one drawn. This
    // holds only while the month is drawn before the runner numbers; height and x show that the
    // right one was found.
    const DrawnText* month = r.Find(QStringLiteral("12"));
    QVERIFY(month && month->height == 60 && month->baseline.x() == 1020);
    const DrawnText* day21 = r.Find(QStringLiteral("21"));
    QVERIFY(day21 && day21->baseline.x() == 1090 && qRound(TopOf(*day21)) == 180);
    const DrawnText* grade = r.Find(U("Ｇ１"));
    QVERIFY(grade);
    QCOMPARE(grade->colour, QColor(Qt::white));
    QVERIFY(r.Find(U("第５回")));
    const DrawnText* distance = r.Find(QStringLiteral("2000m"));
    QVERIFY(distance && distance->baseline.x() == 1840 && qRound(TopOf(*distance)) == 1930);
}

// The keys are item numbers of the display columns, such as 1 for the name and 23 for the class.
// Both 32767 and -32768 print as none, and after an empty level a later key is ignored: 5, 32767,
// 4 prints only the first.
void TestRaceSheet::sortBlock_data() {
    QTest::addColumn<int>("key1");
    QTest::addColumn<int>("key2");
    QTest::addColumn<int>("key3");
    QTest::addColumn<QStringList>("printed");  // from top to bottom
    const QString none = U("なし");
    QTest::newRow("no sort") << 32767 << 32767 << 32767 << QStringList{none, none, none};
    QTest::newRow("heading click on the name")
        << 1 << 32767 << 32767 << QStringList{U("馬名"), none, none};
    QTest::newRow("composite, third level none")
        << 2 << 23 << -32768 << QStringList{U("単勝ky"), U("クラス"), none};
    QTest::newRow("a missing second level stops the list")
        << 5 << 32767 << 4 << QStringList{U("IDMky"), none, none};
}

void TestRaceSheet::sortBlock() {
    QFETCH(int, key1);
    QFETCH(int, key2);
    QFETCH(int, key3);
    QFETCH(QStringList, printed);
    Day day;
    day.Race(5);
    // The table supplies int, while the sort items are 16 bits wide. 32767 and -32768 are the
    // limits of that type and pass through the cast unchanged.
    SortItemsOf(day.doc) = {static_cast<std::int16_t>(key1), static_cast<std::int16_t>(key2),
                            static_cast<std::int16_t>(key3)};
    Recorder r;
    day.Draw(r);
    const int tops[3] = {2130, 2210, 2290};
    for (int level = 0; level < 3; ++level) {
        const auto found = r.TextsIn(QRectF(1871, tops[level], 109, 50));
        QCOMPARE(found.size(), std::size_t(1));
        QCOMPARE(found[0].text, printed[level]);
        // The word for none starts at a fixed x, while an item name is centred in its box: 1871 +
        // 109 / 2 is about 1925.
        if (printed[level] == U("なし"))
            QCOMPARE(found[0].baseline.x(), 1890.0);
        else
            QVERIFY(qAbs(CentreOf(found[0]) - 1925) <= 1);
        QCOMPARE(r.TextsIn(QRectF(1811, tops[level], 58, 50))[0].text,
                 QString(QChar(0xFF11 + level)));
    }
    const DrawnText* heading = r.Find(U("ソート順序"));
    QVERIFY(heading && heading->colour == QColor(Qt::white));
}

void TestRaceSheet::colouredCells() {
    Day day;
    day.Race(3);
    // The first two positions are not item rows, so item 23 lands in row 0 and item 18 in row 1.
    day.columns = {0, 1, 23, 18};
    // A cut never splits a character. 芝500 takes 2 + 3 = 5 bytes and the next character would make
    // 7, so it goes entirely; ダ1600 fills six bytes exactly.
    RowsOf(day.doc)[0].classCode = 130;    // 芝500万A, green-white: cut to 芝500
    RowsOf(day.doc)[0].stableRating = 30;  // 現状維持, white: prints black
    RowsOf(day.doc)[1].classCode = 270;    // ダ1600万Ａ, yellow: cut to ダ1600
    RowsOf(day.doc)[1].stableRating = 10;  // 超強気, red
    Recorder r;
    day.Draw(r);
    // Returns an empty text unless exactly one was drawn in the cell, so a missing or doubled
    // entry fails the comparison instead of being read by accident.
    auto cell = [&](int runner, int row) {
        const auto found = r.TextsIn(QRectF(1631 - 90 * runner, 1170 + 80 * row, 88, 40));
        return found.size() == 1 ? found[0] : DrawnText{};
    };
    QCOMPARE(cell(0, 0).text, U("芝500"));
    QCOMPARE(cell(0, 0).colour, QColor(128, 255, 128));
    QCOMPARE(cell(0, 1).text, U("現状維"));
    QCOMPARE(cell(0, 1).colour, QColor(Qt::black));
    QCOMPARE(cell(1, 0).text, U("ダ1600"));
    QCOMPARE(cell(1, 0).colour, QColor(255, 255, 0));
    QCOMPARE(cell(1, 1).colour, QColor(255, 0, 0));
    // Only two item rows are shown: nothing below them.
    QVERIFY(r.TextsIn(QRectF(100, 1330, 1710, 1000)).empty());
}

void TestRaceSheet::longDisplayList() {
    Day day;
    day.Race(2);
    // Item 18 is left out so that the list stays at 20 entries with index and item number equal up
    // to position 17; the last row printed, position 16, therefore holds item 16.
    day.columns = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20};
    Recorder r;
    day.Draw(r);
    // Positions 2 to 16 only: the last label is item 16's, nothing below row 14.
    const auto last = r.TextsIn(QRectF(1720, 1170 + 80 * 14, 90, 40));
    QCOMPARE(last.size(), std::size_t(1));
    QCOMPARE(last[0].text, FromSjis(ItemHeading(16)));
    QVERIFY(r.TextsIn(QRectF(121, 1170 + 80 * 15, 1689, 100)).empty());  // beside "Memo..."
    // A short list bounds the rows as well: four columns give two rows.
    const std::vector<int> four(day.columns.begin(), day.columns.begin() + 4);
    Recorder fewer;
    {
        // The inner block ends the painter before the recorder is examined.
        QPainter painter(&fewer);
        DrawRaceSheet(painter, day.doc, four);
    }
    QVERIFY(fewer.TextsIn(QRectF(100, 1170 + 80 * 2, 1710, 1000)).empty());
    QCOMPARE(fewer.TextsIn(QRectF(1720, 1170 + 80, 90, 40)).size(), std::size_t(1));
}

void TestRaceSheet::marksFillTheirRunnersCells() {
    MemoryUserStore store;
    PutMark(store, 1, Mark::Honmei);
    PutMark(store, 3, Mark::Tanana);
    PutMark(store, 12, Mark::Keshi, "ベツノウマ");  // set on another horse at that number
    PutMark(store, 14, Mark::Taikou);               // no such runner in this race
    Day day;
    day.Race(12);
    day.Notes(store);
    Recorder r;
    day.Draw(r);
    // The runner is a zero-based column counted from the right, so 11 is horse 12, whose mark
    // prints grey because the stored name differs.
    struct Expected {
        int runner;
        const char* mark;
        QColor colour;
    } expected[] = {{0, "◎", Qt::black}, {2, "▲", Qt::black}, {11, "×", Qt::gray}};
    for (const Expected& e : expected) {
        const int d = 90 * e.runner;
        const auto found = r.TextsIn(QRectF(1631 - d, 400, 88, 50));
        QCOMPARE(found.size(), std::size_t(1));
        QCOMPARE(found[0].text, U(e.mark));
        QCOMPARE(found[0].colour, e.colour);
        // Nearly the row's height, centred in the cell and standing inside it.
        QVERIFY(found[0].height >= 40);
        QVERIFY(qAbs(CentreOf(found[0]) - (1631 - d + 44)) <= 1);
        QVERIFY(TopOf(found[0]) >= 400 && TopOf(found[0]) + found[0].height <= 450);
    }
    // Exactly three marks in the whole row: the mark for horse 14 is not drawn even in the empty
    // column where that horse would stand.
    QCOMPARE(r.TextsIn(kMarkRow).size(), std::size_t(3));
}

// A line has 1960 - 120 = 1840 units for characters 30 wide, so 61 fit: 90 characters take two
// lines, while 500 would need nine and are cut at six. The line break at the end of the first memo
// adds no empty line.
void TestRaceSheet::raceMemo_data() {
    QTest::addColumn<QString>("memo");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("cut");
    QTest::newRow("its own lines") << U("逃げ馬不在。\n内枠有利\n") << 2 << false;
    QTest::newRow("a long line wraps") << QString(90, QChar(0x6D41)) << 2 << false;
    QTest::newRow("words wrap whole") << QString("pace ").repeated(40) << 2 << false;
    QTest::newRow("too long: cut with an ellipsis") << QString(500, QChar(0x6D41)) << 6 << true;
    QTest::newRow("too many lines") << U("一\n二\n三\n四\n五\n六\n七") << 6 << true;
}

void TestRaceSheet::raceMemo() {
    QFETCH(QString, memo);
    QFETCH(int, lines);
    QFETCH(bool, cut);
    MemoryUserStore store;
    PutRaceMemo(store, memo);
    Day day;
    day.Race(5);
    day.Notes(store);
    Recorder r;
    day.Draw(r);
    const auto found = r.TextsIn(kMemoArea);
    QCOMPARE(static_cast<int>(found.size()), lines);
    QString printed;
    // Lines have different baselines, so each stays an entry of its own, and drawing order joins
    // them again from top to bottom.
    for (std::size_t k = 0; k < found.size(); ++k) {
        QCOMPARE(found[k].baseline.x(), 120.0);
        QVERIFY(found[k].baseline.x() + found[k].width <= 1960);
        QCOMPARE(found[k].height, 30);
        if (k > 0) QCOMPARE(qRound(TopOf(found[k]) - TopOf(found[k - 1])), 40);
        printed += found[k].text;
    }
    QVERIFY(TopOf(found.back()) + 30 <= 2680);
    QCOMPARE(printed.endsWith(QChar(0x2026)), cut);
    // What is printed is the memo, less its line breaks and the blanks where lines wrap.
    QString plain = memo;
    plain.remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
    printed.remove(QLatin1Char(' '));
    // The ellipsis is not part of the memo. Without it the printed text must be a true prefix of
    // the memo; an uncut memo must match completely.
    if (cut) printed.chop(1);
    QVERIFY2(cut ? plain.startsWith(printed) && printed.size() < plain.size() : printed == plain,
             qPrintable(printed));
}

// A day without notes, or with notes of other races only, draws exactly what it drew before.
void TestRaceSheet::noNotesDrawNothingNew() {
    Day plain;
    plain.Race(12);
    Recorder before;
    plain.Draw(before);

    MemoryUserStore store;
    // One key differs from the Day's race only in the race number and the other only in the venue,
    // so ignoring either field in a lookup would bring up a foreign note.
    const RunnerKey elsewhere{Day::kDate, 5, 10, 1};
    store.runners[elsewhere] = {elsewhere, "テストホース", Mark::Honmei, {}};
    const RaceKey otherRace{Day::kDate, 6, 11};
    store.races[otherRace] = {otherRace, "中山の話"};
    Day day;
    day.Race(12);
    day.Notes(store);
    // Makes sure the notes really are attached; otherwise the equal drawings below would prove
    // nothing.
    QVERIFY(day.doc.HasNotes());
    Recorder after;
    day.Draw(after);
    // Compared first because the loop uses one index for both lists.
    QCOMPARE(after.texts.size(), before.texts.size());
    for (std::size_t k = 0; k < after.texts.size(); ++k) {
        QCOMPARE(after.texts[k].text, before.texts[k].text);
        QCOMPARE(after.texts[k].baseline, before.texts[k].baseline);
    }
    QCOMPARE(after.fills.size(), before.fills.size());
    QCOMPARE(after.lines.size(), before.lines.size());
    QVERIFY(after.TextsIn(kMarkRow).empty());
    QVERIFY(after.TextsIn(kMemoArea).empty());
}

// Writes a real PDF and reads it back, which shows that texts stay searchable text and that
// vertical names can be extracted from their columns.
void TestRaceSheet::pdfKeepsTheText() {
    QTemporaryDir dir;
    Day day;
    day.Race(10);
    // Overwrites the name before the page is added, so the heading has to fall back on category
    // and condition.
    day.Programme().raceName.Assign(std::string(50, ' '));
    const QString path = dir.filePath("sheet.pdf");
    SheetPdf pdf(QFile::encodeName(path).toStdString());
    QVERIFY(pdf.Open());
    pdf.AddPage(day.doc, day.columns);
    // The file is read back only after Commit has reported success.
    QVERIFY(pdf.Commit());
    QCOMPARE(PdfPages(path), 1);
    const QString text = PdfText(path);
    QVERIFY2(text.contains(U("ケバリオ新聞")), qPrintable(text));
    const std::vector<PdfWord> words = PdfWords(path, 1);
    // The names, set vertically in the ten rightmost columns, and none beyond.
    for (int i = 0; i < 18; ++i)
        QCOMPARE(TextIn(words, QRectF(1655 - 90 * i, 455, 45, 600)),
                 i < 10 ? U("テストホース") : QString());
    // A blank race name gives category and condition, downwards from (1960, 550).
    QCOMPARE(TextIn(words, QRectF(1900, 545, 65, 1000)), U("４歳以上500万下"));
    // Expected without the blank that the sheet draws between the word and the time.
    QVERIFY(text.contains(U("発走15:40")));
}

KEBARIO_QTEST_MAIN(TestRaceSheet)
#include "test_race_sheet.moc"

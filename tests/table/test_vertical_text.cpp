#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QtTest>

#include "QtTestSupport.h"
#include "qt/FontSetup.h"
#include "table/VerticalText.h"

namespace {

// The sheet's vertical font at the larger of its two heights.
QFont VerticalFont() {
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPixelSize(60);
    return font;
}

// The bounding box of every pixel that is not white.
QRect InkOf(const QImage& image) {
    // Starts as a null rectangle, which adds nothing when united with a pixel, so an image that
    // stayed white gives an empty result.
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) ink |= QRect(x, y, 1, 1);
    return ink;
}

}  // namespace

class TestVerticalText : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void verticalFormsReplaceHorizontalOnes_data();
    void verticalFormsReplaceHorizontalOnes();
    void glyphsRunDownward();
    void commaSitsAtUpperRight();
    void drawLiesLeftOfAndBelowThePoint();
    void halfWidthBracketsAndSpacesTakeTheirWidth_data();
    void halfWidthBracketsAndSpacesTakeTheirWidth();
    void aBracketLiesOnItsSideInItsHalfEm();
    void emptyText();
};

void TestVerticalText::verticalFormsReplaceHorizontalOnes_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("prolonged sound mark") << QStringLiteral("ー");
    QTest::newRow("bracket") << QStringLiteral("（");
}

void TestVerticalText::verticalFormsReplaceHorizontalOnes() {
    QFETCH(QString, text);
    const QFont font = VerticalFont();
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Japanese);
    QVERIFY(raw.isValid());
    QCOMPARE(raw.familyName(), QStringLiteral("IPAGothic"));
    const QList<quint32> horizontal = raw.glyphIndexesForString(text);
    // One character must give one glyph here, otherwise comparing the first glyph with the
    // vertical one would not be comparing like with like.
    QCOMPARE(horizontal.size(), 1);
    QVERIFY(horizontal[0] != 0);

    const CVerticalText vertical(font);
    const QList<quint32> glyphs = vertical.LayOut(text).glyphs.glyphIndexes();
    QCOMPARE(glyphs.size(), 1);
    // Glyph 0 is the font's missing glyph. It would also differ from the horizontal form, so it is
    // ruled out before the two are compared.
    QVERIFY(glyphs[0] != 0);
    QVERIFY(glyphs[0] != horizontal[0]);
}

void TestVerticalText::glyphsRunDownward() {
    const CVerticalText vertical(VerticalFont());
    const CVerticalText::Column column = vertical.LayOut(QStringLiteral("ケバリオー号"));
    const QList<QPointF> points = column.glyphs.positions();
    QCOMPARE(points.size(), 6);
    for (int i = 1; i < points.size(); ++i) {
        // Full-width glyphs: one em further down, on the same line.
        QCOMPARE(points[i].y() - points[i - 1].y(), 60.0);
        QCOMPARE(points[i].x(), points[0].x());
    }
    QCOMPARE(column.height, 6 * 60.0);
    // Each glyph's horizontal origin lies left of the column's right edge, inside the column.
    QVERIFY(points[0].x() >= -60 && points[0].x() < 0);
    // The first glyph's origin lies within the first em below the top, so the column starts at the
    // point and not one cell further down.
    QVERIFY(points[0].y() > 0 && points[0].y() <= 60);
}

// 、 drawn in the middle of a cell: its ink is in the cell's upper right quarter.
void TestVerticalText::commaSitsAtUpperRight() {
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    qreal height = 0;
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        height =
            CVerticalText(VerticalFont()).Draw(painter, QPointF(130, 70), QStringLiteral("、"));
    }
    QCOMPARE(height, 60.0);
    // The point (130, 70) is the cell's top right corner, so the cell covers x 70 to 129. The
    // centre of a QRect is rounded down to 99, and the ink has to begin at or right of it and end
    // at or above it.
    const QRect cell(70, 70, 60, 60);
    const QRect ink = InkOf(image);
    QVERIFY(!ink.isEmpty());
    QVERIFY2(cell.contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4")
                                                .arg(ink.x())
                                                .arg(ink.y())
                                                .arg(ink.width())
                                                .arg(ink.height())));
    QVERIFY(ink.left() >= cell.center().x());
    QVERIFY(ink.bottom() <= cell.center().y());
}

// Through an anisotropic mapping like the sheet's: the column is em wide, left of the point,
// and as long as the height returned.
void TestVerticalText::drawLiesLeftOfAndBelowThePoint() {
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    qreal height = 0;
    {
        QPainter painter(&image);
        // 800 units across share 400 pixels while the height maps one to one. The column at 360 to
        // 400 units therefore lands on pixels 180 to 200, and its length keeps its value.
        painter.setWindow(0, 0, 800, 400);
        painter.setViewport(0, 0, 400, 400);
        QFont font(QStringLiteral("ＭＳ ゴシック"));
        font.setPixelSize(40);
        painter.setPen(Qt::black);
        height = CVerticalText(font).Draw(painter, QPointF(400, 50), QStringLiteral("ハナミチ"));
    }
    // Four characters of 40 units each; the returned height is in the painter's units, not in
    // pixels.
    QCOMPARE(height, 160.0);
    const QRect ink = InkOf(image);
    QVERIFY(!ink.isEmpty());
    // In pixels: x 180..200 (half scale), y 50..210.
    QVERIFY2(QRect(180, 50, 20, 160).contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4")
                                                                   .arg(ink.x())
                                                                   .arg(ink.y())
                                                                   .arg(ink.width())
                                                                   .arg(ink.height())));
    // Three of the four cells make 120 pixels, so more than that means the ink reaches from the
    // first cell into the last.
    QVERIFY(ink.height() > 120);
}

void TestVerticalText::halfWidthBracketsAndSpacesTakeTheirWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("height");  // at 60 pixels to the em
    QTest::addColumn<int>("sideways");  // glyphs lying on their side
    QTest::newRow("opening bracket") << QStringLiteral("(") << 30.0 << 1;
    QTest::newRow("closing bracket") << QStringLiteral(")") << 30.0 << 1;
    QTest::newRow("space") << QStringLiteral(" ") << 30.0 << 1;
    QTest::newRow("among full-width letters") << QStringLiteral("ア(イ ウ)") << 270.0 << 3;
    // What the font turns or keeps upright stays a full em.
    QTest::newRow("full-width bracket") << QStringLiteral("（ア）") << 180.0 << 0;
    QTest::newRow("slash and digit") << QStringLiteral("3/") << 120.0 << 0;
}

void TestVerticalText::halfWidthBracketsAndSpacesTakeTheirWidth() {
    QFETCH(QString, text);
    QFETCH(qreal, height);
    QFETCH(int, sideways);
    const CVerticalText vertical(VerticalFont());
    const CVerticalText::Column column = vertical.LayOut(text);
    QCOMPARE(column.height, height);
    QCOMPARE(column.sideways.glyphIndexes().size(), sideways);
    QCOMPARE(column.glyphs.glyphIndexes().size() + sideways, text.size());
    // The upright glyphs follow one another an em or half an em apart, in the text's order.
    const QList<QPointF> upright = column.glyphs.positions();
    for (int i = 1; i < upright.size(); ++i) QVERIFY(upright[i].y() > upright[i - 1].y());
}

// "(ア" drawn: the bracket's ink lies in the column's top half em, wider than it is high;
// ア starts below it. Only the upright glyph goes into the PDF's text map, which knows the
// bracket by its character.
void TestVerticalText::aBracketLiesOnItsSideInItsHalfEm() {
    QImage image(200, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    std::vector<VerticalRun> log;
    qreal height = 0;
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        CVerticalText vertical(VerticalFont());
        vertical.KeepRuns(&log);
        height = vertical.Draw(painter, QPointF(130, 70), QStringLiteral("(ア"));
    }
    QCOMPARE(height, 90.0);
    const QRect bracket = InkOf(image.copy(0, 0, 200, 100));
    QVERIFY2(QRect(70, 70, 60, 30).contains(bracket), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                     .arg(bracket.x())
                                                                     .arg(bracket.y())
                                                                     .arg(bracket.width())
                                                                     .arg(bracket.height())));
    QVERIFY(bracket.width() > 2 * bracket.height());
    QVERIFY(InkOf(image.copy(0, 100, 200, 200)).top() > 0);
    QCOMPARE(log.size(), std::size_t(1));
    QCOMPARE(log[0].glyphs.size(), std::size_t(1));
    QCOMPARE(log[0].texts, std::vector<QString>{QStringLiteral("ア")});
}

// An empty string must give an empty column of height 0 and not one blank cell.
void TestVerticalText::emptyText() {
    const CVerticalText vertical(VerticalFont());
    QVERIFY(vertical.LayOut(QString()).glyphs.isEmpty());
    QCOMPARE(vertical.LayOut(QString()).height, 0.0);
}

KEBARIO_QTEST_MAIN(TestVerticalText)
#include "test_vertical_text.moc"

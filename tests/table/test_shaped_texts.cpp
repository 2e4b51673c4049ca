#include <QBuffer>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QtTest>
#include <functional>

#include "QtTestSupport.h"
#include "qt/FontSetup.h"
#include "table/ShapedTexts.h"

namespace {

using DrawFunction = std::function<void(QPainter&, QPointF, const QString&)>;

// The painter mapped as the sheet maps it: 0.1 mm units on an A4 page.
void MapAsTheSheet(QPainter& painter) {
    const QPaintDevice* device = painter.device();
    painter.setWindow(0, 0, 2100, 2970);
    painter.setViewport(0, 0, qRound(210 / 25.4 * device->logicalDpiX()),
                        qRound(297 / 25.4 * device->logicalDpiY()));
}

// Positions that are not on the device's pixel grid, as centred texts are.
const QPointF kPlaces[] = {{120, 300.5}, {1631.25, 1170.0 + 21.875}, {987.0078125, 64.015625}};

QByteArray PdfOf(const DrawFunction& draw, const QString& text) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        writer.setResolution(1200);
        QPainter painter(&writer);
        MapAsTheSheet(painter);
        for (const QPointF& at : kPlaces) draw(painter, at, text);
    }
    // The writer stamps the time it wrote the file.
    QByteArray pdf = buffer.data();
    const qsizetype stamp = pdf.indexOf("/CreationDate (");
    if (stamp >= 0) pdf.remove(stamp, pdf.indexOf(')', stamp) - stamp);
    return pdf;
}

QImage ImageOf(const DrawFunction& draw, const QString& text, int dpi) {
    QImage image(qRound(210 / 25.4 * dpi), qRound(297 / 25.4 * dpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    MapAsTheSheet(painter);
    for (const QPointF& at : kPlaces) draw(painter, at, text);
    return image;
}

QFont Unhinted(QFont font) {
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

}  // namespace

// Each text against drawText in the same font: the same PDF, the same pixels, the same width,
// drawn once and again from what was kept.
class TestShapedTexts : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { InstallFontSubstitutions(); }
    void drawsAsDrawTextDoes_data();
    void drawsAsDrawTextDoes();
};

void TestShapedTexts::drawsAsDrawTextDoes_data() {
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");
    const QFont gothic = Unhinted(SheetGothicFont(25, false));
    const QFont bold = Unhinted(SheetGothicFont(40, true));
    const QFont mincho = Unhinted(SheetMinchoFont(20));
    // Qt hands each run of one script to the engine on its own.
    QTest::newRow("scripts") << gothic << QStringLiteral("読み込みデータ一覧");
    QTest::newRow("digits and letters") << bold << QStringLiteral("東京 11R");
    QTest::newRow("half-width kana") << gothic << QStringLiteral("ｷﾝｸﾞｶﾒﾊﾒﾊ");
    QTest::newRow("blanks around") << gothic << QStringLiteral("  56.5 ");
    QTest::newRow("only blanks") << gothic << QStringLiteral("   ");
    QTest::newRow("mincho") << mincho << QStringLiteral("枠");
    QTest::newRow("circled digits") << gothic << QStringLiteral("①⑱");
    QTest::newRow("combining accent") << gothic << QStringLiteral("Cafe\u0301 memo");
    // Drawn through drawText as it came.
    QTest::newRow("right to left") << gothic << QStringLiteral("memo \u05e9\u05dc\u05d5\u05dd 1");
    QTest::newRow("tab") << gothic << QStringLiteral("a\tb");
}

void TestShapedTexts::drawsAsDrawTextDoes() {
    QFETCH(QFont, font);
    QFETCH(QString, text);
    const CShapedTexts texts(font);
    const DrawFunction byDrawText = [&](QPainter& painter, QPointF at, const QString& t) {
        painter.setFont(font);
        painter.drawText(at, t);
    };
    const DrawFunction shaped = [&](QPainter& painter, QPointF at, const QString& t) {
        texts.Draw(painter, at, t);
    };

    QCOMPARE(texts.Width(text), QFontMetricsF(font).horizontalAdvance(text));
    const QByteArray pdf = PdfOf(byDrawText, text);
    QCOMPARE(PdfOf(shaped, text), pdf);
    QCOMPARE(PdfOf(shaped, text), pdf);
    for (int dpi : {96, 300}) {
        const QImage image = ImageOf(byDrawText, text, dpi);
        QCOMPARE(ImageOf(shaped, text, dpi), image);
    }
}

KEBARIO_QTEST_MAIN(TestShapedTexts)
#include "test_shaped_texts.moc"

// The history chart's painter on an image (at ratios 1 and 2) and in a PDF: where a run's
// point lands, the line broken at a missing value, and the charts with nothing to draw.
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>
#include <vector>

#include "PdfReading.h"
#include "QtTestSupport.h"
#include "analysis/HorseChart.h"

namespace {

using Values = std::vector<std::optional<double>>;
constexpr int kWidth = 480, kHeight = 240;

HorseChart Chart(const Values& first, const Values& second = {}) {
    HorseChart chart;
    const std::size_t runs = std::max(first.size(), second.size());
    for (std::size_t i = 0; i < runs; ++i)
        chart.labels << QStringLiteral("27/01/%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    chart.series[0] = {QStringLiteral("IDM"), first};
    chart.series[1] = {QStringLiteral("総合指数"), second};
    return chart;
}

QImage Render(const HorseChart& chart, int ratio) {
    QImage image(kWidth * ratio, kHeight * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.setDotsPerMeterX(3780);  // 96 dpi
    image.setDotsPerMeterY(3780);
    image.fill(Qt::black);
    QPainter painter(&image);
    PaintHorseChart(painter, QRectF(0, 0, kWidth, kHeight), chart);
    return image;
}

// The logical places of the pixels of exactly that colour that `drawn` has and `blank` lacks:
// what the values drew, without the legend both have.
std::vector<QPointF> Drawn(const QImage& drawn, const QImage& blank, const QColor& colour) {
    std::vector<QPointF> out;
    const qreal ratio = drawn.devicePixelRatio();
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) == colour.rgb() && blank.pixel(x, y) != colour.rgb())
                out.emplace_back(x / ratio, y / ratio);
    return out;
}

int CountIn(const std::vector<QPointF>& points, qreal left, qreal right) {
    return static_cast<int>(std::count_if(points.begin(), points.end(), [&](const QPointF& p) {
        return p.x() >= left && p.x() < right;
    }));
}

qreal MeanY(const std::vector<QPointF>& points, qreal left, qreal right) {
    qreal sum = 0;
    int n = 0;
    for (const QPointF& p : points)
        if (p.x() >= left && p.x() < right) sum += p.y(), ++n;
    return n ? sum / n : -1;
}

}  // namespace

void Ratios() {
    QTest::addColumn<int>("ratio");
    QTest::newRow("1") << 1;
    QTest::newRow("2") << 2;
}

class TestHorseChart : public QObject {
    Q_OBJECT

  private slots:
    void APointLandsOnItsRunsSide_data() { Ratios(); }
    void APointLandsOnItsRunsSide() {
        QFETCH(int, ratio);
        const QImage blank = Render(Chart({{}, {}, {}}), ratio);
        // Only the newest (right) run has a value.
        const auto newest = Drawn(Render(Chart({{}, {}, 30.0}), ratio), blank, HorseChartColour(0));
        QVERIFY(!newest.empty());
        QCOMPARE(CountIn(newest, 0, kWidth / 2.0), 0);
        // The oldest and the newest: both ends, the lower value lower, nothing between them.
        const auto ends = Drawn(Render(Chart({10.0, {}, 30.0}), ratio), blank, HorseChartColour(0));
        QVERIFY(CountIn(ends, 0, kWidth / 3.0) > 0);
        QVERIFY(CountIn(ends, 2 * kWidth / 3.0, kWidth) > 0);
        QCOMPARE(CountIn(ends, kWidth / 3.0, 2 * kWidth / 3.0), 0);
        QVERIFY(MeanY(ends, 0, kWidth / 3.0) > MeanY(ends, 2 * kWidth / 3.0, kWidth));
        // The second series, without a gap, is drawn across the middle too.
        const auto second =
            Drawn(Render(Chart({{}, {}, {}}, {5.0, 6.0, 7.0}), ratio), blank, HorseChartColour(1));
        QVERIFY(CountIn(second, kWidth / 3.0, 2 * kWidth / 3.0) > 0);
    }

    void NothingToDrawIsNoFault_data() { Ratios(); }
    void NothingToDrawIsNoFault() {
        QFETCH(int, ratio);
        for (const HorseChart& chart : {Chart({}), Chart({{}}), Chart({{}, {}}, {{}, {}})})
            QVERIFY(!Render(chart, ratio).isNull());
        // One run: its point in the middle.
        const auto one =
            Drawn(Render(Chart({50.0}), ratio), Render(Chart({{}}), ratio), HorseChartColour(0));
        QVERIFY(!one.empty());
        QCOMPARE(CountIn(one, 0, kWidth / 3.0) + CountIn(one, 2 * kWidth / 3.0, kWidth), 0);
        // A tiny area draws what fits.
        QImage small(10, 10, QImage::Format_RGB32);
        QPainter painter(&small);
        PaintHorseChart(painter, QRectF(0, 0, 10, 10), Chart({1.0, 2.0}));
    }

    void PrintsIntoAPdf() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chart.pdf"));
        {
            QPdfWriter pdf(path);
            pdf.setResolution(1200);
            QPainter painter(&pdf);
            PaintHorseChart(painter, QRectF(0, 0, pdf.width(), pdf.height() / 3),
                            Chart({40.0, {}, 45.5, 47.0}, {50.0, 52.0, {}, 49.0}));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.read(5) == "%PDF-");
        const QString text = PdfText(path);
        QVERIFY2(text.contains(QStringLiteral("IDM(左)")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("27/01/04")), qPrintable(text));
    }
};

KEBARIO_QTEST_MAIN(TestHorseChart)
#include "test_horse_chart.moc"

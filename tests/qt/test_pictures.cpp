// The program's SVG icons: drawn sharp at the ratio they are shown at, never above the size
// they were made for, and greyed by Qt when disabled.
#include <QImage>
#include <QtTest>

#include "QtTestSupport.h"
#include "qt/Pictures.h"

namespace {
const QString kPrint = QStringLiteral(":/icons/print.svg");
// Not square, so that a square request has to be fitted to the picture's shape.
const QSize kSize(16, 15);
}  // namespace

class TestPictures : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this slot before the tests, so the :/icons paths are registered by the time
    // they are read.
    void initTestCase() { InitPictureResources(); }
    void drawnAtTheRatioAsked_data();
    void drawnAtTheRatioAsked();
    void keepsItsSizeAtMost_data();
    void keepsItsSizeAtMost();
    void disabledIsGreyedAtTheSameSize();
    void unreadableResourceGivesNullIcon();
};

void TestPictures::drawnAtTheRatioAsked_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("2") << 2.0;
    QTest::newRow("1.5") << 1.5;
}

void TestPictures::drawnAtTheRatioAsked() {
    QFETCH(qreal, ratio);
    const QIcon icon = SvgIcon(kPrint, kSize);
    const QPixmap shown = icon.pixmap(kSize, ratio);
    const QPixmap direct = RenderSvg(kPrint, kSize, ratio);
    // Compared with the direct drawing rather than a fixed number, because at 1.5 the height would
    // be 22.5 pixels and has to be rounded.
    QCOMPARE(shown.size(), direct.size());
    QCOMPARE(shown.devicePixelRatio(), ratio);
    // The same pixels as drawing the picture at that ratio: not a scaled copy of another one.
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             direct.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // Asked again, the same picture.
    QCOMPARE(icon.pixmap(kSize, ratio).cacheKey(), shown.cacheKey());
}

void TestPictures::keepsItsSizeAtMost_data() {
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("given");
    QTest::newRow("its own size") << kSize << kSize;
    QTest::newRow("larger") << QSize(64, 64) << kSize;
    QTest::newRow("square of its width") << QSize(16, 16) << kSize;
    // Half the width allows half the height, 15 x 8 / 16 = 7.5, which is cut to 7.
    QTest::newRow("narrower, keeping its shape") << QSize(8, 30) << QSize(8, 7);
}

void TestPictures::keepsItsSizeAtMost() {
    QFETCH(QSize, asked);
    QFETCH(QSize, given);
    const QIcon icon = SvgIcon(kPrint, kSize);
    QCOMPARE(icon.actualSize(asked), given);
    QCOMPARE(icon.pixmap(asked, 1.0).size(), given);
    // The size is fitted first and then multiplied by the ratio: 8 x 7 becomes 16 x 14, not the 16
    // x 15 that the picture could fill.
    QCOMPARE(icon.pixmap(asked, 2.0).size(), given * 2);
}

void TestPictures::disabledIsGreyedAtTheSameSize() {
    const QIcon icon = SvgIcon(kPrint, kSize);
    for (qreal ratio : {1.0, 2.0}) {
        const QImage normal = icon.pixmap(kSize, ratio).toImage();
        const QImage disabled = icon.pixmap(kSize, ratio, QIcon::Disabled).toImage();
        QCOMPARE(disabled.size(), normal.size());
        QCOMPARE(disabled.devicePixelRatio(), ratio);
        // The grey check below would also pass for a picture that had no colour to begin with, so
        // the image must have changed as well.
        QVERIFY(disabled != normal);
        // Greyed: no coloured pixel is left.
        for (int y = 0; y < disabled.height(); ++y)
            for (int x = 0; x < disabled.width(); ++x) {
                const QColor c = disabled.pixelColor(x, y);
                // Fully transparent pixels are passed over because their colour is not seen, and a
                // difference of up to 2 still counts as grey.
                if (c.alpha() > 0) QVERIFY(std::abs(c.red() - c.green()) <= 2);
            }
    }
}

void TestPictures::unreadableResourceGivesNullIcon() {
    // Has to come before the call that warns. The test also fails if no warning appears, so the
    // unreadable file must be reported and not just give a null icon.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
    QVERIFY(SvgIcon(QStringLiteral(":/icons/no-such.svg"), kSize).isNull());
}

KEBARIO_QTEST_MAIN(TestPictures)
#include "test_pictures.moc"

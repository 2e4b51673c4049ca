// Where a stored frame rectangle puts the window.
#include <QtTest>
#include <climits>

#include "QtTestSupport.h"
#include "shell/WindowPlacement.h"

// Feeds stored window rectangles and lists of screens to PlaceOnScreens and compares the rectangle
// that comes back. The rows of placement_data supply the cases, and placement runs once for each.
// The declaration lets StoredPlacement travel through QVariant between the two, and must stand
// outside any namespace.
Q_DECLARE_METATYPE(StoredPlacement)

namespace {
// A 1920 x 1080 screen with a 30-pixel panel at the top, and a 1280 x 1024 one to its right.
const QRect kLeftScreen(0, 30, 1920, 1050);
const QRect kRightScreen(1920, 0, 1280, 1024);
constexpr int kTitleBar = 24;
}  // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT

  private slots:
    // A stored placement gives left, top, right and bottom edges, a QRect left, top, width and
    // height: 100, 80, 740, 540 becomes a width of 740 - 100 = 640 and a height of 540 - 80 = 460.
    void placement_data() {
        QTest::addColumn<StoredPlacement>("stored");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("placed");
        const QList<QRect> one{kLeftScreen};
        const QList<QRect> two{kLeftScreen, kRightScreen};
        QTest::newRow("on the screen: as stored")
            << StoredPlacement{100, 80, 740, 540} << one << QRect(100, 80, 640, 460);
        QTest::newRow("first start under the panel: title bar brought down")
            << StoredPlacement{0, 0, 640, 460} << one << QRect(0, 30, 640, 460);
        QTest::newRow("on the second screen: as stored")
            << StoredPlacement{2000, 100, 2800, 700} << two << QRect(2000, 100, 800, 600);
        // The size is kept and the right edge meets the screen's: 1920 - 800 = 1120.
        QTest::newRow("second screen gone: onto the first")
            << StoredPlacement{2000, 100, 2800, 700} << one << QRect(1120, 100, 800, 600);
        QTest::newRow("mostly off the right edge, 100 pixels left: kept")
            << StoredPlacement{1820, 500, 2460, 960} << one << QRect(1820, 500, 640, 460);
        // From x = 1821 only 1920 - 1821 = 99 columns show, one fewer than in the row above, so
        // the window moves to 1920 - 640 = 1280.
        QTest::newRow("99 pixels left: moved in")
            << StoredPlacement{1821, 500, 2461, 960} << one << QRect(1280, 500, 640, 460);
        QTest::newRow("title bar above the screen: moved down")
            << StoredPlacement{100, 10, 740, 470} << one << QRect(100, 30, 640, 460);
        // Only the side that does not fit is cut: the height goes from 1800 to 900, the width of
        // 1280 stays.
        QTest::newRow("larger than the screen (scale 2 on a 900-pixel screen)")
            << StoredPlacement{0, 0, 1280, 1800} << QList<QRect>{QRect(0, 0, 1440, 900)}
            << QRect(0, 0, 1280, 900);
        // The width between these edges is 4294967295, more than an int holds, so a plain int
        // subtraction would overflow here.
        QTest::newRow("whole int range: the screen")
            << StoredPlacement{INT_MIN, INT_MIN, INT_MAX, INT_MAX} << one << kLeftScreen;
        QTest::newRow("left=-2147483648, right=2147483647")
            << StoredPlacement{INT_MIN, 0, INT_MAX, 460} << one << QRect(0, 30, 1920, 460);
        QTest::newRow("right=bottom=1000000")
            << StoredPlacement{0, 0, 1000000, 1000000} << one << kLeftScreen;
        // The right edge 640 lies left of 100000, so no width can be taken from the edges; 640 x
        // 460 is used and moved in to x = 1280.
        QTest::newRow("left=100000: off every screen")
            << StoredPlacement{100000, 0, 640, 460} << one << QRect(1280, 30, 640, 460);
        // The second screen ends at 1920 + 1280 = 3200, and 3200 - 640 = 2560.
        QTest::newRow("far off to the right: the nearest screen")
            << StoredPlacement{100000, 100, 100640, 560} << two << QRect(2560, 100, 640, 460);
        QTest::newRow("far off above: the nearest screen")
            << StoredPlacement{100, -500000, 740, -499540} << one << QRect(100, 30, 640, 460);
        QTest::newRow("edges crossed: the first start's size")
            << StoredPlacement{300, 300, 100, 100} << one << QRect(300, 300, 640, 460);
        QTest::newRow("no screen: size bounded")
            << StoredPlacement{INT_MIN, INT_MIN, INT_MAX, INT_MAX} << QList<QRect>{}
            << QRect(INT_MIN + 1, INT_MIN + 1, 16384, 16384);
    }

    void placement() {
        // QFETCH looks a column up by the variable's name, so the names and types must match those
        // given to addColumn.
        QFETCH(StoredPlacement, stored);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, placed);
        QCOMPARE(PlaceOnScreens(stored, screens, kTitleBar), placed);
    }
};

// Rectangles only: no application.
KEBARIO_QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"

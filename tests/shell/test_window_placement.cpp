// Where a stored frame rectangle puts the window.
#include <QtTest>
#include <climits>

#include "QtTestSupport.h"
#include "shell/WindowPlacement.h"

// Checks, on plain rectangles, the arithmetic that puts the main frame, the analysis windows and a
// window with a remembered corner on the screens. Each check is a pair of slots: Qt Test runs the
// one ending in _data first, then the other once for each row. The columns are fetched by name, so
// a name and type must agree in both. StoredPlacement holds four edges (left, top, right, bottom),
// while an expected QRect holds a corner and a size. It is declared a metatype because it travels
// through those columns.
Q_DECLARE_METATYPE(StoredPlacement)

namespace {
// A 1920 x 1080 screen with a 30-pixel panel at the top, and a 1280 x 1024 one to its right.
const QRect kLeftScreen(0, 30, 1920, 1050);
// Its edges are 1920 and 3200 across, 0 and 1024 down; the left screen's are 0 and 1920, 30 and
// 1080. The expected positions below are worked out from these.
const QRect kRightScreen(1920, 0, 1280, 1024);
constexpr int kTitleBar = 24;
}  // namespace

class TestWindowPlacement : public QObject {
    Q_OBJECT

  private slots:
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
        // The frame is 2800 - 2000 = 800 wide and the only screen ends at 1920, so its left edge
        // goes to 1920 - 800 = 1120. The top of 100 already fits and stays.
        QTest::newRow("second screen gone: onto the first")
            << StoredPlacement{2000, 100, 2800, 700} << one << QRect(1120, 100, 800, 600);
        // This row and the next pin the limit from both sides: 1920 - 1820 = 100 visible pixels
        // are enough, 99 are not.
        QTest::newRow("mostly off the right edge, 100 pixels left: kept")
            << StoredPlacement{1820, 500, 2460, 960} << one << QRect(1820, 500, 640, 460);
        // Once moved, the whole frame is brought in, not just one more pixel: 1920 - 640 = 1280.
        QTest::newRow("99 pixels left: moved in")
            << StoredPlacement{1821, 500, 2461, 960} << one << QRect(1280, 500, 640, 460);
        QTest::newRow("title bar above the screen: moved down")
            << StoredPlacement{100, 10, 740, 470} << one << QRect(100, 30, 640, 460);
        // Only the side that is too long is cut: the height goes from 1800 to 900, the width of
        // 1280 stays.
        QTest::newRow("larger than the screen (scale 2 on a 900-pixel screen)")
            << StoredPlacement{0, 0, 1280, 1800} << QList<QRect>{QRect(0, 0, 1440, 900)}
            << QRect(0, 0, 1280, 900);
        // INT_MAX - INT_MIN does not fit in an int, so the size cannot be had by a plain int
        // subtraction of the edges.
        QTest::newRow("whole int range: the screen")
            << StoredPlacement{INT_MIN, INT_MIN, INT_MAX, INT_MAX} << one << kLeftScreen;
        QTest::newRow("left=-2147483648, right=2147483647")
            << StoredPlacement{INT_MIN, 0, INT_MAX, 460} << one << QRect(0, 30, 1920, 460);
        QTest::newRow("right=bottom=1000000")
            << StoredPlacement{0, 0, 1000000, 1000000} << one << kLeftScreen;
        // The left edge lies right of the right edge, so the width is the first start's 640, and
        // the left edge becomes 1920 - 640 = 1280.
        QTest::newRow("left=100000: off every screen")
            << StoredPlacement{100000, 0, 640, 460} << one << QRect(1280, 30, 640, 460);
        // The right screen ends at 1920 + 1280 = 3200, hence 3200 - 640 = 2560; the left one would
        // have given 1280.
        QTest::newRow("far off to the right: the nearest screen")
            << StoredPlacement{100000, 100, 100640, 560} << two << QRect(2560, 100, 640, 460);
        QTest::newRow("far off above: the nearest screen")
            << StoredPlacement{100, -500000, 740, -499540} << one << QRect(100, 30, 640, 460);
        QTest::newRow("edges crossed: the first start's size")
            << StoredPlacement{300, 300, 100, 100} << one << QRect(300, 300, 640, 460);
        // With no screen to fit into, each side is held to 16384 and the corner stays next to
        // INT_MIN.
        QTest::newRow("no screen: size bounded")
            << StoredPlacement{INT_MIN, INT_MIN, INT_MAX, INT_MAX} << QList<QRect>{}
            << QRect(INT_MIN + 1, INT_MIN + 1, 16384, 16384);
    }

    void placement() {
        QFETCH(StoredPlacement, stored);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, placed);
        QCOMPARE(PlaceOnScreens(stored, screens, kTitleBar), placed);
    }

    // The analysis windows: an odds window of 190 x 380 and a development window of 300 x 180
    // (frames), beside a main window whose table starts 150 pixels below its frame's top.
    void besideTable_data() {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("mainFrame");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QList<QRect>>("taken");
        QTest::addColumn<QPoint>("placed");
        const QSize odds(190, 380), development(300, 180);
        // With the table worked out in besideTable(), this frame ends at 800 across and 490 down,
        // and its table spans 4 to 796 and 180 to 460.
        const QRect main(0, 30, 800, 460);
        const QRect oddsBeside(QPoint(800, 180), odds);
        QTest::newRow("room at the right: beside, level with the table")
            << odds << main << kLeftScreen << QList<QRect>{} << QPoint(800, 180);
        // The odds window ends at 180 + 380 = 560, and the next one starts right there.
        QTest::newRow("the second below the first")
            << development << main << kLeftScreen << QList<QRect>{oddsBeside} << QPoint(800, 560);
        // The screen ends at 720, but below the first window the second would reach 560 + 180 =
        // 740. It goes under the frame at 490, its right edge on the table's: 796 - 300 = 496.
        QTest::newRow("no room below the first, none at the left: below the frame")
            << development << main << QRect(0, 30, 1366, 690) << QList<QRect>{oddsBeside}
            << QPoint(496, 490);
        // Under the frame it would reach 490 + 380 = 870, past the screen's 730. The table is only
        // 280 high, so a window set on its lower edge would start at 80, above the table; it
        // starts at the table's top, 180, instead.
        QTest::newRow("no room below the frame, a short table: over it from its top")
            << odds << main << QRect(0, 30, 800, 700) << QList<QRect>{} << QPoint(606, 180);
        // The taken window ends at 738, and 738 + 180 is past the screen's 768, so the left side
        // is used: 400 - 300 = 100.
        QTest::newRow("a window taken right of it left alone: the other side")
            << development << QRect(400, 30, 800, 460) << QRect(0, 30, 1500, 738)
            << QList<QRect>{QRect(1200, 180, 190, 558)} << QPoint(100, 180);
        QTest::newRow("main window at the right edge: left of it")
            << odds << QRect(1120, 30, 800, 460) << kLeftScreen << QList<QRect>{}
            << QPoint(930, 180);
        // The table starts at 850, and 850 + 380 = 1230 is past 1080, so the top rises to 1080 -
        // 380 = 700.
        QTest::newRow("main window low on the screen: raised to fit")
            << odds << QRect(0, 700, 800, 460) << kLeftScreen << QList<QRect>{} << QPoint(800, 700);
        const QRect maximised(0, 30, 1920, 1050);
        // The table ends at 1916 across and 1050 down: 1916 - 190 = 1726 and 1050 - 380 = 670.
        QTest::newRow("maximised: over the table's lower right corner")
            << odds << maximised << kLeftScreen << QList<QRect>{} << QPoint(1726, 670);
        // The window ends where the taken one begins, 1726 - 300 = 1426, and keeps to the table's
        // lower edge, 1050 - 180 = 870.
        QTest::newRow("maximised, the corner taken: left of it")
            << development << maximised << kLeftScreen
            << QList<QRect>{QRect(QPoint(1726, 670), odds)} << QPoint(1426, 870);
        // From the table's top the window would reach 150 + 380 = 530 on a screen of 400, so it
        // rises to 400 - 380 = 20, although that place is taken.
        QTest::newRow("a screen too small for any free place: over the table, kept on the screen")
            << odds << QRect(0, 0, 640, 400) << QRect(0, 0, 640, 400)
            << QList<QRect>{QRect(0, 0, 640, 400)} << QPoint(446, 20);
        QTest::newRow("on the second screen: beside there")
            << odds << QRect(1920, 0, 800, 600) << kRightScreen << QList<QRect>{}
            << QPoint(2720, 150);
    }

    void besideTable() {
        QFETCH(QSize, frame);
        QFETCH(QRect, mainFrame);
        QFETCH(QRect, screen);
        QFETCH(QList<QRect>, taken);
        QFETCH(QPoint, placed);
        // The table fills the frame below the bars, down to the status bar.
        const QRect table(mainFrame.left() + 4, mainFrame.top() + 150, mainFrame.width() - 8,
                          mainFrame.height() - 180);
        QCOMPARE(PlaceBesideTable(frame, mainFrame, table, screen, taken), placed);
    }

    void remembered_data() {
        QTest::addColumn<QPoint>("stored");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QPoint>("placed");
        const QList<QRect> one{kLeftScreen};
        const QList<QRect> two{kLeftScreen, kRightScreen};
        QTest::newRow("on the screen: as stored") << QPoint(900, 200) << one << QPoint(900, 200);
        QTest::newRow("on the second screen: as stored")
            << QPoint(2500, 100) << two << QPoint(2500, 100);
        // The frame's width counts as well as its corner: 1920 - 190 = 1730.
        QTest::newRow("second screen gone: onto the first")
            << QPoint(2500, 100) << one << QPoint(1730, 100);
        QTest::newRow("above the screen: brought down")
            << QPoint(300, -50) << one << QPoint(300, 30);
        // Each coordinate is brought in by itself: the left to 0, the top to 1080 - 380 = 700.
        QTest::newRow("int extremes: onto the screen")
            << QPoint(INT_MIN, INT_MAX) << one << QPoint(0, 700);
    }

    void remembered() {
        QFETCH(QPoint, stored);
        QFETCH(QList<QRect>, screens);
        QFETCH(QPoint, placed);
        // Only the corner is remembered; the size is fixed here, and the rows' expected numbers
        // depend on it.
        QCOMPARE(PlaceRemembered(stored, QSize(190, 380), screens, kTitleBar), placed);
    }
};

// Rectangles only: no application.
KEBARIO_QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "test_window_placement.moc"

// The development window: its drawn diagram, caption, keys and menu, and its command in the
// main window.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "CanvasProbe.h"
#include "CoreTestSupport.h"
#include "QtTestSupport.h"
#include "analysis/DlgDevelopment.h"
#include "data/FileTypes.h"
#include "data/UserStore.h"
#include "qt/FontSetup.h"
#include "qt/QtText.h"
#include "table/CellFormat.h"

namespace {

const QColor kGrey(128, 128, 128);
const QColor kLabelGreen(0, 128, 0);

// Race multiplies only the horse number by ten. Style and bracket go into the table unchanged, so
// a test must give them as the table holds them.
struct Runner {
    int horse;
    int style;    // as stored, x10
    int bracket;  // as stored
};

// The members' order matters: owner is built before the window that takes it as parent and
// destroyed after it. The window therefore leaves its parent's child list first, and the parent
// never tries to delete a member.
struct DevelopmentWindow : DocFixture {
    QWidget owner;
    CDlgDevelopment window{doc, &owner};

    void Race(const std::vector<Runner>& runners) {
        // Clearing first lets a test call Race again to replace the race or change its order.
        RowsOf(doc).clear();
        for (const Runner& r : runners) {
            RunnerEntry e;
            // Horse 11 is stored as 110.
            e.horseNumber = static_cast<std::int16_t>(r.horse * 10);
            e.runningStyle = static_cast<std::int16_t>(r.style);
            e.bracketNumber = static_cast<std::int16_t>(r.bracket);
            RowsOf(doc).push_back(e);
        }
        // Refresh draws a new diagram only when this flag is set and the table has rows. Without
        // either it keeps the earlier picture and caption.
        doc.Day().fileEnabled[kKya] = true;
        TitleTextOf(doc) = Sjis("26年5回 東京3日- 11R");
    }
    CanvasProbe Canvas() const { return {window.Canvas()}; }
};

// Box k of diagram row `row` for horse `horse`: from x - 1 to x + w, from 24 row + 4 down h.
QRect Box(int row, int k, int horse) {
    // The box is as wide as the circled number's label, so the horse must be known to find its
    // right edge. For row 1 the top is 24 * 1 + 4 = 28, and for slot 10, at x = 286, the left edge
    // is 285.
    const QSize s = LabelSize(FromSjis(CircledNumber(horse)));
    const int x = StyleSlotX(k);
    return QRect(x - 1, 24 * row + 4, s.width() + 1, s.height());
}

// The box's top line (no glyph reaches it) is all `colour`, clipped to the canvas.
bool BoxIs(const CanvasProbe& c, const QRect& box, const QColor& colour) {
    // The clip keeps the probe inside the 293 by 146 canvas, since the eleventh box of a row runs
    // past its right edge.
    return c.All(QRect(box.left(), box.top(), box.width(), 1).intersected(QRect(0, 0, 293, 146)),
                 colour);
}

// The horses drawn in a row, left to right, found by the colours of their boxes' top lines.
bool RowShows(const CanvasProbe& c, int row, const std::vector<Runner>& inOrder) {
    // Horses are told apart by bracket colour alone, so the order is proved only when the runners
    // given have brackets of different colours.
    for (std::size_t k = 0; k < inOrder.size(); ++k)
        if (!BoxIs(c, Box(row, static_cast<int>(k), inOrder[k].horse),
                   Q(BracketColour(inOrder[k].bracket).fill)))
            return false;
    // Nothing after the last box.
    const int after = StyleSlotX(static_cast<int>(inOrder.size())) - 1;
    // The rest of the data cell, from the next box's left edge to x = 289, must be plain grey.
    // When that edge is at 290 or beyond, no cell is left to look at.
    return after >= 290 || c.All(QRect(after, 24 * row + 2, 290 - after, 22), kGrey);
}

}  // namespace

// Each test builds its own DevelopmentWindow, so no race or picture carries over. The drawing
// tests fill the table with Race, call Refresh and then take a new probe of the canvas, comparing
// pixels with the places that Box works out.
class TestDlgDevelopment : public QObject {
    Q_OBJECT
  private slots:
    // QtTest runs this once before the first test. The fonts must be settled by then, because Box
    // measures labels and the tests read drawn glyphs.
    void initTestCase() { InstallFontSubstitutions(); }

    void windowAndBackground() {
        DevelopmentWindow f;
        QCOMPARE(f.window.windowTitle(), QStringLiteral("展開"));
        QVERIFY(f.window.isHidden());
        QCOMPARE(f.window.parentWidget(), &f.owner);
        QCOMPARE(f.window.size(), QSize(299, 149));
        // The canvas image is counted in device pixels, hence the factor; the window's size and
        // the probe's coordinates are logical ones.
        QCOMPARE(f.window.Canvas().size(), QSize(293, 146) * qApp->devicePixelRatio());
        CanvasProbe c = f.Canvas();
        for (int row = 0; row < 6; ++row) {
            // Each row takes 24 pixels: a cell of 22 and a black line of 2. Row 5 starts at 122,
            // its cell ends at 143 and its line fills 144 and 145, the canvas's last.
            const int y = 2 + 24 * row;
            // Label cell: dark green with its name in white; data cell white until data come.
            QCOMPARE(c.At(3, y), kLabelGreen);
            // The label cell is 79 wide from x = 3, so this is its bottom right pixel, opposite
            // the corner checked before.
            QCOMPARE(c.At(81, y + 21), kLabelGreen);
            QVERIFY(c.Has(QRect(3, y, 79, 22), QColor(Qt::white)));
            QVERIFY(c.All(QRect(84, y, 206, 22), QColor(Qt::white)));
            // The black grid around the cells.
            QVERIFY(c.All(QRect(82, y, 2, 22), QColor(Qt::black)));
            QVERIFY(c.All(QRect(0, y + 22, 293, 2), QColor(Qt::black)));
        }
        QVERIFY(c.All(QRect(290, 0, 3, 146), QColor(Qt::black)));
        f.Race({{1, 10, 1}});
        f.window.Refresh();
        c = f.Canvas();
        // Row 0 is left out because the horse of style 10 stands there. The first Refresh with
        // data turns the other cells from white to grey.
        for (int row = 1; row < 6; ++row) QVERIFY(c.All(QRect(84, 2 + 24 * row, 206, 22), kGrey));
        QCOMPARE(c.At(3, 2), kLabelGreen);
    }

    void captionFollowsTheTitle() {
        DevelopmentWindow f;
        f.Race({{1, 10, 1}});
        f.window.Refresh();
        // The caption is the window's name, two spaces, the document's title turned from Shift-JIS
        // into Unicode, and a closing " -".
        QCOMPARE(f.window.windowTitle(), QStringLiteral("展開  26年5回 東京3日- 11R -"));
    }

    void rowsByStyle_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("row");  // -1: drawn in no row
        QTest::newRow("逃げ") << 10 << 0;
        QTest::newRow("先行") << 20 << 1;
        // Codes do not follow the rows here: 50 comes before 30 and 40, so dividing by ten does
        // not give the row.
        QTest::newRow("好位差し 50 is the third row") << 50 << 2;
        QTest::newRow("差し 30 is the fourth row") << 30 << 3;
        QTest::newRow("追い込み") << 40 << 4;
        QTest::newRow("自在") << 60 << 5;
        // QtTest wants a value of exactly the type its column was declared with, so the constant
        // is cast to int.
        QTest::newRow("missing") << int(kMissing) << -1;
        QTest::newRow("other code") << 70 << -1;
        QTest::newRow("plain 1, not x10") << 1 << -1;
    }
    void rowsByStyle() {
        QFETCH(int, style);
        QFETCH(int, row);
        DevelopmentWindow f;
        f.Race({{4, style, 3}});
        f.window.Refresh();
        CanvasProbe c = f.Canvas();
        // All six rows are looked at, so a horse drawn twice would fail too. With row -1 no row
        // matches, and each must be empty grey.
        for (int r = 0; r < 6; ++r) {
            const bool here = r == row;
            QCOMPARE(BoxIs(c, Box(r, 0, 4), QColor(255, 0, 0)), here);
            if (!here) QVERIFY(c.All(QRect(84, 2 + 24 * r, 206, 22), kGrey));
        }
    }

    void labelColours_data() {
        QTest::addColumn<int>("bracket");
        QTest::addColumn<QColor>("box");
        QTest::addColumn<QColor>("text");
        const QColor white(Qt::white), black(Qt::black);
        QTest::newRow("1") << 1 << white << black;
        QTest::newRow("2") << 2 << black << white;
        QTest::newRow("4") << 4 << QColor(0, 0, 255) << white;
        QTest::newRow("5") << 5 << QColor(255, 255, 0) << black;
        QTest::newRow("6") << 6 << QColor(0, 255, 0) << black;
        QTest::newRow("7") << 7 << QColor(255, 128, 0) << black;
        QTest::newRow("8") << 8 << QColor(255, 0, 255) << white;
        // A bracket of 9 and a missing one take the same colours as 8. Bracket 3 is not in this
        // table; rowsByStyle checks its red.
        QTest::newRow("9") << 9 << QColor(255, 0, 255) << white;
        QTest::newRow("missing") << int(kMissing) << QColor(255, 0, 255) << white;
    }
    void labelColours() {
        QFETCH(int, bracket);
        QFETCH(QColor, box);
        QFETCH(QColor, text);
        DevelopmentWindow f;
        f.Race({{11, 40, bracket}});
        f.window.Refresh();
        CanvasProbe c = f.Canvas();
        // Style 40 belongs to row 4, and the only horse takes slot 0.
        const QRect b = Box(4, 0, 11);
        QVERIFY(BoxIs(c, b, box));
        QVERIFY(c.Has(b.adjusted(1, 1, 0, 0), text));
        // The first pixel to the right of the box must be background, which fixes the box's width.
        QCOMPARE(c.At(b.right() + 1, b.top()), kGrey);
    }

    // A horse on the watch list: its kind's colour just under its box, and not under another's.
    void aWatchedHorseIsMarkedUnderItsNumber() {
        DevelopmentWindow f;
        f.Race({{3, 40, 2}, {5, 40, 3}});
        RowsOf(f.doc)[1].horseCode = 24100005;
        MemoryUserStore store;
        // The store knows the horse by its code as text, while the table row holds it as a number.
        // Kind 3 is entry 2 of the default kinds, as kinds count from 1.
        store.watched["24100005"] = {"24100005", "", 3, "", ""};
        f.doc.SetUserStore(&store);
        f.window.Refresh();
        CanvasProbe c = f.Canvas();
        const QColor kind = Q(DefaultWatchKinds()[2].colour);
        const QRect watched = Box(4, 1, 5);
        QVERIFY(c.All(QRect(watched.left(), watched.bottom() + 1, watched.width(), 2), kind));
        const QRect other = Box(4, 0, 3);
        // The other box is stretched by two lines to take in the strip where a mark would be.
        QVERIFY(!c.Has(other.adjusted(0, 0, 0, 2), kind));
        // The store was declared after the fixture and is destroyed before it, so the document has
        // to let go of it first.
        f.doc.SetUserStore(nullptr);
    }

    // Drawn as the odds window draws them (its test has the measures): at the canvas's size
    // ⑩ … ⑱ show two digits apart from each other and from the ring.
    void twoDigitNumbersStandClearOfTheRing() {
        DevelopmentWindow f;
        const std::vector<Runner> race = {{10, 10, 7}, {13, 10, 8}, {16, 10, 8}, {18, 10, 8}};
        f.Race(race);
        f.window.Refresh();
        CanvasProbe c = f.Canvas();
        // QSKIP leaves the function at once, so the digits are counted only at a ratio of 1.
        if (c.Ratio() > 1) QSKIP("the font's own forms read at this size");
        for (int k = 0; k < int(race.size()); ++k)
            QCOMPARE(c.ReadCircled(Box(0, k, race[k].horse).adjusted(1, 0, 0, 0)).digitPieces, 2);
    }

    void tableOrderAndAfterASort() {
        DevelopmentWindow f;
        const std::vector<Runner> race = {{7, 10, 5}, {3, 20, 2}, {2, 10, 1}, {12, 10, 8}};
        f.Race(race);
        f.window.Refresh();
        // Horse 3 has another style and drops out to row 1. The rest keep the table's order, 7, 2,
        // 12, and are not sorted by number.
        QVERIFY(RowShows(f.Canvas(), 0, {race[0], race[2], race[3]}));  // ⑦ ② ⑫
        QVERIFY(RowShows(f.Canvas(), 1, {race[1]}));
        f.Race({race[2], race[3], race[1], race[0]});  // sorted: 2, 12, 3, 7
        f.window.Refresh();
        QVERIFY(RowShows(f.Canvas(), 0, {race[2], race[3], race[0]}));  // ② ⑫ ⑦
    }

    void eleventhBoxRunsOverTheCellAndTwelveAtMost() {
        DevelopmentWindow f;
        std::vector<Runner> race;
        for (int h = 1; h <= 14; ++h) race.push_back({h, 20, 3});
        f.Race(race);
        f.window.Refresh();
        // Fourteen horses share the style, and the last two are left out of the list itself, not
        // just of the drawing.
        QCOMPARE(f.window.Lists()[1].size(), std::size_t(12));
        CanvasProbe c = f.Canvas();
        QCOMPARE(StyleSlotX(10), 286);
        const QRect eleventh = Box(1, 10, 11);
        QVERIFY(eleventh.right() > 289);
        // Red over the grid beyond the data cell's edge at x = 289.
        QCOMPARE(c.At(290, eleventh.top()), QColor(255, 0, 0));
        // This is the canvas's last column: the box covers the grid's right border and is cut off
        // only by the canvas.
        QCOMPARE(c.At(292, eleventh.top()), QColor(255, 0, 0));
        for (int k = 0; k < 10; ++k) QVERIFY(BoxIs(c, Box(1, k, k + 1), QColor(255, 0, 0)));
    }

    void withoutDataTheLastDiagramStays() {
        DevelopmentWindow f;
        f.Race({{7, 10, 5}});
        f.window.Refresh();
        // QImage shares its pixels until one side is written to, so this copy keeps the old
        // picture even if the window paints again.
        const QImage before = f.window.Canvas();
        const QString caption = f.window.windowTitle();
        // The title changes as well, so a Refresh that updated only the caption would be noticed.
        TitleTextOf(f.doc) = Sjis("別のレース");
        f.doc.Day().fileEnabled[kKya] = false;
        f.window.Refresh();
        QCOMPARE(f.window.Canvas(), before);
        QCOMPARE(f.window.windowTitle(), caption);
        // The second way to have no data: the file is enabled but the table is empty.
        f.doc.Day().fileEnabled[kKya] = true;
        RowsOf(f.doc).clear();
        f.window.Refresh();
        QCOMPARE(f.window.Canvas(), before);
        QCOMPARE(f.window.windowTitle(), caption);
    }

    void enterEscAndCloseOnlyHide() {
        DevelopmentWindow f;
        // Each lambda has a type of its own, and a braced list in a range for needs one common
        // type, hence std::function.
        for (auto hideIt :
             {std::function<void()>([&] { QTest::keyClick(&f.window, Qt::Key_Return); }),
              std::function<void()>([&] { QTest::keyClick(&f.window, Qt::Key_Escape); }),
              std::function<void()>([&] { f.window.close(); })}) {
            f.window.show();
            QVERIFY(f.window.isVisible());
            hideIt();
            QVERIFY(f.window.isHidden());
        }
    }

    void dragByTheBody() {
        DevelopmentWindow f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        // The hot spot tells which cursor is set: (0, 0) at rest and (12, 7) while the body is
        // held.
        QCOMPARE(f.window.cursor().hotSpot(), QPoint(0, 0));
        const QPoint start = f.window.pos();
        QTest::mousePress(&f.window, Qt::LeftButton, {}, QPoint(150, 70));
        QCOMPARE(f.window.cursor().hotSpot(), QPoint(12, 7));
        // The move names no button as its cause but the left one as held down, which is how Qt
        // describes a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(140, 90),
                         QPointF(f.window.mapToGlobal(QPoint(140, 90))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f.window, &move);
        QTest::mouseRelease(&f.window, Qt::LeftButton, {}, QPoint(140, 90));
        // From (150, 70) to (140, 90) is 10 left and 20 down. The place is checked only offscreen,
        // as elsewhere the window system may have its own say in it.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QCOMPARE(f.window.pos(), start + QPoint(-10, 20));
        QCOMPARE(f.window.cursor().hotSpot(), QPoint(0, 0));
    }
};

KEBARIO_QTEST_MAIN(TestDlgDevelopment)

#include "test_dlg_development.moc"

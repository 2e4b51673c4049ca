#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QtTest>
#include <memory>
#include <set>

#include "CoreTestSupport.h"
#include "Palettes.h"
#include "QtTestSupport.h"
#include "data/FileTypes.h"
#include "data/Notifier.h"
#include "data/SettingsStore.h"
#include "data/Sjis.h"
#include "document/NuvraDoc.h"
#include "items/ColumnCatalog.h"
#include "qt/FontSetup.h"
#include "qt/QtText.h"
#include "qt/RgbColour.h"
#include "table/MarkStrip.h"
#include "table/NuvraView.h"

namespace {

// Where the default column set's columns begin, in 0.1 mm; the last one ends at 2531.
const int kDefaultColumnStarts[] = {3,    92,   581,  710,  839,  968,  1077, 1206, 1295,
                                    1364, 1453, 1582, 1711, 1840, 1989, 2158, 2287};
// Exclusive end: the last column starts at 2287 and is 244 wide, so 2530 is its last painted unit
// and 2531 is background.
constexpr int kDefaultTableEnd = 2531;
const QRgb kUnpainted = qRgb(10, 200, 30);  // what DrawTable leaves alone stays this colour

// The header takes 40 units and a gap of 5, which puts row 0 at 45. Rows are 40 high but 48 apart,
// so row 1 starts at 93 and row 17 at 861.
int RowTop(int row) {
    return 45 + row * 48;
}

// Odds that differ for every horse number 1 to 18, in no order.
std::int16_t OddsOf(int number) {
    // 5 and 19 share no factor, so the remainders for 1 to 18 all differ and none is 0. Horse 1
    // gets 60, horse 4 gets 20 and horse 7 gets 170, the largest among the first eight.
    return static_cast<std::int16_t>((number * 5) % 19 * 10 + 10);
}

// A document that starts without runners; tests that need them call Race(), and those that leave
// it out check the table before any data has arrived.
struct Day : DocFixture {
    // A race of n runners, brackets 1, 2, 3, ... in order unless given.
    void Race(int n, std::vector<int> brackets = {}) {
        // Replaces the rows already there, so a race can be set up without counting what the
        // fixture put in.
        RowsOf(doc).clear();
        for (int k = 1; k <= n; ++k) {
            // Where the given list is shorter than the field, the horse number serves as the
            // bracket, so horse 7 gets bracket 7 and its orange box.
            const int bracket = k - 1 < static_cast<int>(brackets.size()) ? brackets[k - 1] : k;
            RowsOf(doc).push_back(TestRunner(k, bracket, OddsOf(k)));
        }
        // Race() sets both flags; a test for the unloaded state has to clear runnerDataLoaded
        // after this call.
        doc.Day().runnerDataLoaded = true;
        doc.Day().fileEnabled[kKya] = true;
    }
};

// The table drawn at one pixel per unit, over a colour DrawTable never uses.
QImage DrawAtUnitScale(CNuvraView& view) {
    // RGB32 pixels read back fully opaque, so pixel() can be compared directly with qRgb() values.
    QImage image(3000, 1200, QImage::Format_RGB32);
    image.fill(kUnpainted);
    QPainter painter(&image);
    painter.setWindow(0, 0, 3000, 1200);
    painter.setViewport(0, 0, 3000, 1200);
    view.DrawTable(painter);
    return image;
}

// The bounding box of every pixel in the area that is not black.
QRect InkIn(const QImage& image, const QRect& area) {
    // A null rectangle joined with a pixel becomes that pixel, so an all-black area returns an
    // empty box. Unpainted background counts as ink too, so the area has to stay inside a cell.
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0)) ink |= QRect(x, y, 1, 1);
    return ink;
}

// The viewport point that converts back to the page point (lx, ly).
QPoint ClientPoint(const CNuvraView& view, int lx, int ly) {
    // Rounds up, because a truncating conversion back could otherwise land before the point. On a
    // page 1000 pixels wide, 640 gives 214, which is 642 again, while rounding down gives 213, or
    // 639. Scrolling is not taken into account.
    const QSize page = view.PageExtent();
    return {(lx * page.width() + 2999) / 3000, (ly * page.height() + 1199) / 1200};
}

// Must return void, since QVERIFY leaves the function without a value on failure. The document is
// told to update once; screenPictureAndUpdateHook counts on exactly one notification.
void ShowAndDraw(CNuvraView& view, CNuvraDoc& doc) {
    view.resize(1200, 520);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    doc.UpdateAllViews();
}

// Shown at 600 x 200, so that the page scrolls both ways, and drawn.
void ShowSmall(CNuvraView& view, CNuvraDoc& doc) {
    ShowAndDraw(view, doc);
    view.resize(600, 200);
    QCoreApplication::processEvents();
}

// Where the frozen panes end: the band at row 0's top, the columns at column 2's left (581 in the
// default set), in viewport pixels.
QPoint FrozenEdges(const CNuvraView& view) {
    const QSize page = view.PageExtent();
    return {581 * page.width() / 3000, RowTop(0) * page.height() / 1200};
}

// Delivers the move straight to the widget without touching the real pointer. sendEvent() returns
// after the handler has run, so a signal spy can be read at once, and the event may live on the
// stack.
void SendMove(QWidget* target, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, pos, target->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
}

}  // namespace

class TestNuvraView : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void tableGeometry();
    void rowsOnlyForTheRaceRunners_data();
    void rowsOnlyForTheRaceRunners();
    void bracketBoxes_data();
    void bracketBoxes();
    void cellAlignment_data();
    void cellAlignment();
    void screenPictureAndUpdateHook();
    void narrowerColumnsLeaveNoTrace();
    void headingClickSorts();
    void clicksOutsideHeadingsDoNothing_data();
    void clicksOutsideHeadingsDoNothing();
    void clickBeforeDataFlipsToggle();
    void statusTextAndCursor();
    void rightButtonAsksForContextMenu();
    void scrolledPanesKeepTheHeadingsAndTheHorse_data();
    void scrolledPanesKeepTheHeadingsAndTheHorse();
    void scrolledHeadingsAnswerTheMouse_data();
    void scrolledHeadingsAnswerTheMouse();
    void keysScrollBesideTheFrozenPanes();
    void narrowViewFreezesNoColumns();
    void arrowsScrollByWholeRows();
    void focusFrameReadsOnTheHeadings_data();
    void focusFrameReadsOnTheHeadings();
    void currentRowFollowsItsHorseThroughASort();
};

void TestNuvraView::initTestCase() {
    // Sends the standard paths to test locations, so that the tests do not touch the user's own
    // files.
    QStandardPaths::setTestModeEnabled(true);
    // Has to come before any table is drawn, because the alignment tests measure the ink of the
    // glyphs.
    InstallFontSubstitutions();
}

void TestNuvraView::tableGeometry() {
    // No race is set up: the cells are drawn black down to row 17 even without runners. Day is
    // declared before the view, so the document outlives the view that works on it.
    Day day;
    CNuvraView view(day.doc);
    // kDefaultColumnStarts has 17 entries and describes the default set alone; with other columns
    // the positions below would mean nothing.
    QCOMPARE(day.doc.ColumnItems().size(), std::size_t(17));
    const QImage image = DrawAtUnitScale(view);
    // Taken from the view's palette, so the test holds under whatever style it runs with.
    const QRgb header = view.palette().color(QPalette::Button).rgb();
    for (int x : kDefaultColumnStarts) {
        QCOMPARE(image.pixel(x, 1), header);
        QCOMPARE(image.pixel(x - 1, 1), kUnpainted);  // gap (or margin) before the column
        QCOMPARE(image.pixel(x, 20), header);
    }
    QCOMPARE(image.pixel(kDefaultTableEnd - 1, 1), header);
    QCOMPARE(image.pixel(kDefaultTableEnd, 1), kUnpainted);
    // Header 0..40, row 0 45..85, row 17 861..901.
    QCOMPARE(image.pixel(4, 39), header);
    // Units 40 to 44 are the gap under the header; the pairs of checks here pin both edges of each
    // band.
    QCOMPARE(image.pixel(4, 40), kUnpainted);
    QCOMPARE(image.pixel(4, 44), kUnpainted);
    QCOMPARE(image.pixel(4, 45), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(4, 84), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(4, 85), kUnpainted);
    QCOMPARE(image.pixel(4, 860), kUnpainted);
    QCOMPARE(image.pixel(4, 861), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(kDefaultTableEnd - 1, 900), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(4, 901), kUnpainted);
    QCOMPARE(image.pixel(4, 1000), kUnpainted);
}

void TestNuvraView::rowsOnlyForTheRaceRunners_data() {
    QTest::addColumn<int>("runners");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("filledRows");
    QTest::newRow("12 runners") << 12 << true << 12;
    // The table has 18 rows, so runners 19 and 20 are in the document but not drawn.
    QTest::newRow("20 runners show 18") << 20 << true << 18;
    QTest::newRow("not loaded") << 12 << false << 0;
}

void TestNuvraView::rowsOnlyForTheRaceRunners() {
    QFETCH(int, runners);
    QFETCH(bool, loaded);
    QFETCH(int, filledRows);
    Day day;
    day.Race(runners);
    // Must follow Race(), which sets the flag to true. In the unloaded case the 12 entries exist
    // but must not show.
    day.doc.Day().runnerDataLoaded = loaded;
    CNuvraView view(day.doc);
    const QImage image = DrawAtUnitScale(view);
    for (int row = 0; row < 18; ++row) {
        // Horse name and win odds columns: text in a filled row, plain black otherwise.
        const QRect names(92, RowTop(row), 484, 40);
        const QRect odds(581, RowTop(row), 124, 40);
        const bool filled = row < filledRows;
        // An empty result also proves the cell was painted, since the leftover green would have
        // counted as ink.
        QCOMPARE(InkIn(image, names).isEmpty(), !filled);
        QCOMPARE(InkIn(image, odds).isEmpty(), !filled);
        QCOMPARE(image.pixel(names.left(), names.top()), qRgb(0, 0, 0));
    }
}

void TestNuvraView::bracketBoxes_data() {
    QTest::addColumn<int>("bracket");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("1 white") << 1 << QColor(255, 255, 255);
    QTest::newRow("2 black") << 2 << QColor(0, 0, 0);
    QTest::newRow("3 red") << 3 << QColor(255, 0, 0);
    QTest::newRow("4 blue") << 4 << QColor(0, 0, 255);
    QTest::newRow("5 yellow") << 5 << QColor(255, 255, 0);
    QTest::newRow("6 green") << 6 << QColor(0, 255, 0);
    QTest::newRow("7 orange") << 7 << QColor(255, 128, 0);
    QTest::newRow("8 magenta") << 8 << QColor(255, 0, 255);
    // A missing number and one beyond 8 take the same colour as bracket 8.
    QTest::newRow("unset magenta") << int(kMissing) << QColor(255, 0, 255);
    QTest::newRow("9 magenta") << 9 << QColor(255, 0, 255);
}

void TestNuvraView::bracketBoxes() {
    QFETCH(int, bracket);
    QFETCH(QColor, fill);
    Day day;
    day.Race(8);
    // Row 3 would have bracket 4; replacing it after Race() also allows values that are no real
    // bracket. DrawTable() is called directly afterwards, so no view has to be notified.
    RowsOf(day.doc)[3].bracketNumber = static_cast<std::int16_t>(bracket);
    CNuvraView view(day.doc);
    const QImage image = DrawAtUnitScale(view);
    // Column 0 spans 3..87: the box is 8..37 across and 5 units inside the row.
    const int top = RowTop(3);
    QCOMPARE(QColor(image.pixel(20, top + 20)), fill);
    // The black box of bracket 2 would vanish in the black cell, so it has a white outline and its
    // corner is white instead of the fill colour.
    QCOMPARE(QColor(image.pixel(8, top + 5)), bracket == 2 ? QColor(Qt::white) : fill);
    // These four points lie one unit outside the box on each side, so it covers 30 by 30 units: 8
    // to 37 across and 5 to 34 down.
    QCOMPARE(QColor(image.pixel(7, top + 20)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(38, top + 20)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(20, top + 4)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(20, top + 35)), QColor(Qt::black));
    if (bracket == 2) {
        // The outline runs round the inside of the box, one pixel wide.
        QCOMPARE(QColor(image.pixel(36, top + 20)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(20, top + 34)), QColor(Qt::white));
        QCOMPARE(QColor(image.pixel(9, top + 20)), QColor(Qt::black));
    }
}

void TestNuvraView::cellAlignment_data() {
    QTest::addColumn<QString>("columns");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("align");
    // Default set: 0,1,2,3,4,5,6,11,14,17,6,7,19,21,18,10,23.
    QTest::newRow("horse number right") << QString() << 0 << "right";
    QTest::newRow("position 1 left") << QString() << 1 << "left";
    QTest::newRow("odds right") << QString() << 2 << "right";
    QTest::newRow("improvement centre") << QString() << 7 << "centre";
    QTest::newRow("class left") << QString() << 16 << "left";
    // Item 2 is right-aligned at position 2 of the default set but left-aligned at position 1, so
    // the position can override the item's own alignment. The centred item 11 in the next row
    // keeps its alignment there.
    QTest::newRow("odds at position 1 left") << "0,2,23" << 1 << "left";
    QTest::newRow("centre item at position 1") << "0,11" << 1 << "centre";
}

void TestNuvraView::cellAlignment() {
    QFETCH(QString, columns);
    QFETCH(int, position);
    QFETCH(QString, align);
    Day day;
    if (!columns.isEmpty()) day.doc.SetColumnItems(ParseColumnString(columns.toStdString()));
    day.Race(8);
    // Both codes are filled in so that the improvement and class columns have text to measure. The
    // loop takes references; on copies the document would stay unchanged.
    for (auto& e : RowsOf(day.doc)) {
        e.improvement = 10;  // a code with a short word
        e.classCode = 10;
    }
    CNuvraView view(day.doc);
    const QImage image = DrawAtUnitScale(view);
    // Find the column's cell by walking the widths of the headings.
    int left = 3;
    // A column is 20 units per heading character plus 4, followed by a gap of 5. The first heading
    // has size 4, so the next column starts at 3 + 84 + 5 = 92.
    for (int j = 0; j < position; ++j)
        left += 20 * static_cast<int>(ItemHeading(day.doc.ColumnItems()[j]).size()) + 4 + 5;
    const int width =
        20 * static_cast<int>(ItemHeading(day.doc.ColumnItems()[position]).size()) + 4;
    QRect cell(left, RowTop(0), width, 40);
    // setLeft() moves the left edge and keeps the right one. For column 0 the cell then starts at
    // 3 + 42 = 45, clear of the box that ends at 37.
    if (position == 0) cell.setLeft(left + width / 2);  // leave the bracket box out
    const QRect ink = InkIn(image, cell);
    QVERIFY(!ink.isEmpty());
    const int cellRight = left + width;
    // Checking the near edge alone would also pass for text that fills the cell, so the far side
    // must have room as well.
    if (align == "left") {
        QVERIFY2(ink.left() - left <= 4, qPrintable(QString::number(ink.left() - left)));
        QVERIFY(cellRight - ink.right() > 8);
    } else if (align == "right") {
        // A digit's ink stops a few units short of its advance.
        QVERIFY2(cellRight - 1 - ink.right() <= 8, qPrintable(QString::number(ink.right())));
    } else {
        // The difference between the left and right margins: 20 units left and 16 right give 4,
        // which still counts as centred. The check after it rules out text that starts at the left
        // edge.
        const int slack = (ink.left() - left) - (cellRight - 1 - ink.right());
        QVERIFY2(qAbs(slack) <= 6, qPrintable(QString::number(slack)));
        QVERIFY(ink.left() - left > 4);
    }
}

void TestNuvraView::screenPictureAndUpdateHook() {
    Day day;
    day.Race(8);
    CNuvraView view(day.doc);
    // A window that follows the race beside the table is told after it.
    struct LaterView : DocView {
        // Must be set before the view is added to the document, because calling an empty
        // std::function throws.
        std::function<void()> told;
        void OnUpdate(DocChange) override { told(); }
        int UpdateOrder() const override { return 1; }
    } later;
    int hookCalls = 0;
    bool freshAtHook = false;
    later.told = [&] {
        ++hookCalls;
        const QImage& picture = view.Picture();
        const QSize page = view.PageExtent();
        // Bracket 4's box (row 3) in the screen picture at the view's own mapping.
        const int x = 20 * page.width() / 3000;
        const int y = (RowTop(3) + 20) * page.height() / 1200;
        const qreal dpr = picture.devicePixelRatio();
        // Records the result instead of checking it here, where a failed QVERIFY would leave just
        // the lambda and not the test.
        freshAtHook = !picture.isNull() &&
                      picture.pixelColor(int(x * dpr), int(y * dpr)) == QColor(0, 0, 255);
    };
    day.doc.AddView(&later);
    ShowAndDraw(view, day.doc);
    // The document holds a pointer to this local view, which is destroyed before the document, so
    // it has to be taken out first.
    day.doc.RemoveView(&later);
    QCOMPARE(hookCalls, 1);
    QVERIFY(freshAtHook);
    const QImage& picture = view.Picture();
    // Picture() is in device pixels and PageExtent() in logical ones, so on a scaled screen the
    // sizes differ by the pixel ratio.
    QCOMPARE(picture.size(), view.PageExtent() * picture.devicePixelRatio());
    // The grey page background shows between the columns and below the rows.
    const QColor grey = view.palette().color(QPalette::Disabled, QPalette::Text);
    QCOMPARE(picture.pixelColor(picture.width() - 2, picture.height() - 2), grey);
}

void TestNuvraView::narrowerColumnsLeaveNoTrace() {
    Day day;
    day.Race(8);
    CNuvraView view(day.doc);
    ShowAndDraw(view, day.doc);
    const QSize page = view.PageExtent();
    const qreal dpr = view.Picture().devicePixelRatio();
    // Asks for Picture() on each call, so a later check sees the redrawn table and not the image
    // from before the column change.
    auto at = [&](int lx, int ly) {
        return view.Picture().pixelColor(int(lx * page.width() / 3000 * dpr),
                                         int(ly * page.height() / 1200 * dpr));
    };
    const QColor grey = view.palette().color(QPalette::Disabled, QPalette::Text);
    QCOMPARE(at(1000, RowTop(2) + 20), QColor(Qt::black));  // inside a cell of column 5
    // No UpdateAllViews() follows: setting the columns must itself bring the picture up to date.
    // The two remaining columns end at 576, so x 1000 falls on the page background.
    day.doc.SetColumnItems({0, 1});
    QCOMPARE(at(1000, RowTop(2) + 20), grey);
    QCOMPARE(at(1000, 20), grey);
    QCOMPARE(at(300, RowTop(2) + 20), QColor(Qt::black));  // the horse name column stays
}

void TestNuvraView::headingClickSorts() {
    Day day;
    day.Race(8);
    CNuvraView view(day.doc);
    ShowAndDraw(view, day.doc);
    // Column 2 (単勝ky) spans 581..705; click its middle.
    const QPoint heading = ClientPoint(view, 640, 0) + QPoint(0, 5);
    // Collects the odds in the current row order, so it has to be called again after each sort.
    auto odds = [&] {
        std::vector<int> v;
        for (const auto& e : RowsOf(day.doc)) v.push_back(e.baseWinOdds);
        return v;
    };
    QVERIFY(view.SortsDescendingNext());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, heading);
    std::vector<int> sorted = odds();
    // Ascending when read from the back means descending from the front; the odds all differ, so
    // ties play no part.
    QVERIFY(std::is_sorted(sorted.rbegin(), sorted.rend()));
    // The clicked column's item takes the first of the three sort keys and the other two stay
    // unset.
    QCOMPARE(SortItemsOf(day.doc), (std::array<std::int16_t, 3>{2, kNoSortItem, kNoSortItem}));
    QVERIFY(!view.SortsDescendingNext());
    // Horse 7 has the largest odds; the picture already shows its bracket box in row 0.
    QCOMPARE(RowsOf(day.doc)[0].horseNumber, std::int16_t(70));
    const QImage& picture = view.Picture();
    const QSize page = view.PageExtent();
    const qreal dpr = picture.devicePixelRatio();
    QCOMPARE(picture.pixelColor(int(20 * page.width() / 3000 * dpr),
                                int((RowTop(0) + 20) * page.height() / 1200 * dpr)),
             QColor(255, 128, 0));
    // Second click, now at the bottom edge of the strip: ascending.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(heading.x(), 15));
    sorted = odds();
    QVERIFY(std::is_sorted(sorted.begin(), sorted.end()));
    QVERIFY(view.SortsDescendingNext());
}

void TestNuvraView::clicksOutsideHeadingsDoNothing_data() {
    QTest::addColumn<int>("lx");
    QTest::addColumn<int>("clientY");
    QTest::addColumn<int>("scrollY");
    QTest::newRow("gap between columns") << 578 << 5 << 0;
    QTest::newRow("below the strip") << 640 << 16 << 0;
    QTest::newRow("rows scrolled below the heading band") << 640 << 18 << 40;
}

void TestNuvraView::clicksOutsideHeadingsDoNothing() {
    QFETCH(int, lx);
    QFETCH(int, clientY);
    QFETCH(int, scrollY);
    Day day;
    day.Race(8);
    CNuvraView view(day.doc);
    ShowAndDraw(view, day.doc);
    view.resize(600, 200);  // shorter than the page, so it scrolls
    view.verticalScrollBar()->setValue(scrollY);
    // A scroll bar clamps values beyond its range; this makes sure the page really moved by the
    // wanted amount.
    QCOMPARE(view.verticalScrollBar()->value(), scrollY);
    // A copy, so that it keeps the old order if a click should sort the rows.
    const std::vector<RunnerEntry> before = RowsOf(day.doc);
    // Just the x comes from page units; the strip is tested in client pixels, so y is used as
    // given.
    const QPoint point(ClientPoint(view, lx, 0).x(), clientY);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QVERIFY(view.SortsDescendingNext());
    QCOMPARE(SortItemsOf(day.doc),
             (std::array<std::int16_t, 3>{kNoSortItem, kNoSortItem, kNoSortItem}));
    for (std::size_t i = 0; i < before.size(); ++i)
        QCOMPARE(RowsOf(day.doc)[i].horseNumber, before[i].horseNumber);
}

void TestNuvraView::clickBeforeDataFlipsToggle() {
    Day day;  // nothing loaded: the runner file is not enabled
    CNuvraView view(day.doc);
    ShowAndDraw(view, day.doc);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                      ClientPoint(view, 640, 0) + QPoint(0, 5));
    // The click is recorded even though there are no rows to sort: the direction flips and the
    // item becomes the first sort key.
    QVERIFY(!view.SortsDescendingNext());
    QCOMPARE(SortItemsOf(day.doc), (std::array<std::int16_t, 3>{2, kNoSortItem, kNoSortItem}));
}

void TestNuvraView::statusTextAndCursor() {
    Day day;
    day.Race(8);
    CNuvraView view(day.doc);
    ShowAndDraw(view, day.doc);
    QSignalSpy spy(&view, &CNuvraView::statusTextRequested);
    QWidget* client = view.viewport();

    SendMove(client, ClientPoint(view, 640, 0) + QPoint(0, 5));
    QCOMPARE(spy.count(), 1);
    // takeFirst() also removes the entry, so the next count covers just what happens after this
    // point. The text is the item's long name, not the short heading.
    QCOMPARE(spy.takeFirst().at(0).toString(), QStringLiteral("基準単勝ｵｯｽﾞ(KYA)"));
    // Qt sets this attribute when a widget gets a cursor of its own and clears it when that cursor
    // is unset, which the last check relies on.
    QVERIFY(client->testAttribute(Qt::WA_SetCursor));
    QCOMPARE(client->cursor().shape(), Qt::BitmapCursor);
    const QImage descending = client->cursor().pixmap().toImage();
    QVERIFY(!descending.isNull());
    // The points are given on a 32 by 32 grid and scaled to the pixmap's real size, so they hold
    // at other pixel ratios too.
    QCOMPARE(
        descending.pixelColor(24 * descending.width() / 32, 4 * descending.height() / 32).alpha(),
        0);  // see-through beside the arrow
    QVERIFY(
        descending.pixelColor(2 * descending.width() / 32, 5 * descending.height() / 32).alpha() >
        0);  // the arrow's body
    // After a click the next sort is ascending, and the cursor says so.
    QTest::mouseClick(client, Qt::LeftButton, Qt::NoModifier,
                      ClientPoint(view, 640, 0) + QPoint(0, 5));
    // No move is sent in between, so the click itself has to replace the cursor.
    QVERIFY(client->cursor().pixmap().toImage() != descending);

    SendMove(client, QPoint(ClientPoint(view, 578, 0).x(), 5));  // between two headings
    QCOMPARE(spy.count(), 0);

    SendMove(client, QPoint(40, 15));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.takeFirst().at(0).toString(), QStringLiteral("ﾚﾃﾞｨ"));
    QVERIFY(!client->testAttribute(Qt::WA_SetCursor));
}

void TestNuvraView::rightButtonAsksForContextMenu() {
    Day day;
    CNuvraView view(day.doc);
    ShowAndDraw(view, day.doc);
    QSignalSpy spy(&view, &CNuvraView::contextMenuRequested);
    const QPoint at(200, 100);
    QTest::mouseClick(view.viewport(), Qt::RightButton, Qt::NoModifier, at);
    QCOMPARE(spy.count(), 1);
    // The signal carries a global position, which is what a popup menu is placed by, so the click
    // point has to be converted before comparing.
    QCOMPARE(spy.first().at(0).toPoint(), view.viewport()->mapToGlobal(at));
}

void TestNuvraView::scrolledPanesKeepTheHeadingsAndTheHorse_data() {
    QTest::addColumn<int>("scrollX");
    QTest::addColumn<int>("scrollY");
    QTest::newRow("down") << 0 << 90;
    QTest::newRow("right") << 250 << 0;
    QTest::newRow("down and right") << 250 << 90;
    QTest::newRow("to the end both ways") << -1 << -1;
}

// Every pixel of the scrolled window, against the page picture: the heading band and the horse
// columns stay where they are unscrolled, the rest moves by the scroll.
void TestNuvraView::scrolledPanesKeepTheHeadingsAndTheHorse() {
    QFETCH(int, scrollX);
    QFETCH(int, scrollY);
    Day day;
    day.Race(16);
    CNuvraView view(day.doc);
    ShowSmall(view, day.doc);
    QScrollBar* h = view.horizontalScrollBar();
    QScrollBar* v = view.verticalScrollBar();
    h->setValue(scrollX < 0 ? h->maximum() : scrollX);
    v->setValue(scrollY < 0 ? v->maximum() : scrollY);
    const QPoint scroll(h->value(), v->value());
    QVERIFY(scroll.x() > 0 || scroll.y() > 0);
    view.clearFocus();  // no keyboard outline over the picture
    const QImage shown = view.viewport()->grab().toImage();
    const QImage& page = view.Picture();
    QCOMPARE(page.devicePixelRatio(), 1.0);
    const QPoint frozen = FrozenEdges(view);
    QCOMPARE(view.Panes().columnsWidth, frozen.x());
    QCOMPARE(view.Panes().bandHeight, frozen.y());
    const QRgb grey = view.palette().color(QPalette::Disabled, QPalette::Text).rgb();
    int mismatches = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QPoint at(x < frozen.x() ? x : x + scroll.x(),
                            y < frozen.y() ? y : y + scroll.y());
            const QRgb expected = page.rect().contains(at) ? page.pixel(at) : grey;
            if (shown.pixel(x, y) != expected && ++mismatches < 4)
                qWarning("(%d, %d) differs", x, y);
        }
    QCOMPARE(mismatches, 0);
    // The headings 馬枠 and 馬名 are there, in the header colour, as the first rows are.
    const QRgb header = view.palette().color(QPalette::Button).rgb();
    const QSize extent = view.PageExtent();
    QCOMPARE(shown.pixel(10 * extent.width() / 3000, 2), header);
    QCOMPARE(shown.pixel(100 * extent.width() / 3000, 2), header);

    // The 印 strip keeps its heading in the band and moves its rows with the table's.
    CMarkStrip* strip = view.MarkStrip();
    const QImage scrolledStrip = strip->grab().toImage();
    h->setValue(0);
    v->setValue(0);
    const QImage stripAtTop = strip->grab().toImage();
    for (int y = 0; y < scrolledStrip.height(); ++y) {
        const int from = y < frozen.y() ? y : y + scroll.y();
        for (int x = 0; x < scrolledStrip.width(); ++x) {
            const QRgb expected = from < stripAtTop.height() ? stripAtTop.pixel(x, from) : grey;
            if (from < stripAtTop.height() || y < frozen.y())
                QCOMPARE(scrolledStrip.pixel(x, y), expected);
        }
    }
}

void TestNuvraView::scrolledHeadingsAnswerTheMouse_data() {
    QTest::addColumn<int>("scrollX");
    QTest::addColumn<int>("scrollY");
    QTest::addColumn<int>("clientX");  // -1: at page x 640, in column 2 unscrolled
    QTest::addColumn<int>("column");
    QTest::newRow("scrolled down: column 2") << 0 << 40 << -1 << 2;
    QTest::newRow("scrolled down and right: 馬名 stays") << 300 << 40 << 100 << 1;
    QTest::newRow("scrolled right: 馬枠 stays") << 300 << 0 << 10 << 0;
    QTest::newRow("scrolled right: the column scrolled in") << 300 << 0 << 300 << -2;
}

// Clicks, the status text and the cursor over the heading band while the table is scrolled.
void TestNuvraView::scrolledHeadingsAnswerTheMouse() {
    QFETCH(int, scrollX);
    QFETCH(int, scrollY);
    QFETCH(int, clientX);
    QFETCH(int, column);
    Day day;
    day.Race(8);
    CNuvraView view(day.doc);
    ShowSmall(view, day.doc);
    view.horizontalScrollBar()->setValue(scrollX);
    view.verticalScrollBar()->setValue(scrollY);
    QCOMPARE(view.horizontalScrollBar()->value(), scrollX);
    QCOMPARE(view.verticalScrollBar()->value(), scrollY);
    const QSize page = view.PageExtent();
    const int x = clientX < 0 ? ClientPoint(view, 640, 0).x() : clientX;
    if (column == -2) {
        // The column whose cells are at page x, found from the default set's starts.
        const int lx = (x + scrollX) * 3000 / page.width();
        column = 0;
        while (column + 1 < 17 && kDefaultColumnStarts[column + 1] <= lx) ++column;
        QVERIFY(column > 2);
    }
    const int item = day.doc.ColumnItems()[column];
    QSignalSpy status(&view, &CNuvraView::statusTextRequested);
    SendMove(view.viewport(), QPoint(x, 5));
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.first().at(0).toString(), FromSjis(ItemLongName(item)));
    QCOMPARE(view.viewport()->cursor().shape(), Qt::BitmapCursor);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, 5));
    QCOMPARE(SortItemsOf(day.doc)[0], std::int16_t(item));
    QCOMPARE(view.KeyColumn(), column);
    QVERIFY(!view.SortsDescendingNext());
}

void TestNuvraView::keysScrollBesideTheFrozenPanes() {
    Day day;
    day.Race(18);
    CNuvraView view(day.doc);
    ShowSmall(view, day.doc);
    view.setFocus();
    QScrollBar* h = view.horizontalScrollBar();
    QScrollBar* v = view.verticalScrollBar();
    const QPoint frozen = FrozenEdges(view);
    // From the far right, the heading after 馬名 comes back beside it, not under it.
    h->setValue(h->maximum());
    QTest::keyClick(&view, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(h->value(), h->maximum());  // 馬名 stays in sight
    QTest::keyClick(&view, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(view.KeyColumn(), 2);
    QCOMPARE(h->value(), 0);
    // Scrolled a little, column 2 is half under the frozen columns: the context menu key's
    // point stays beside them.
    h->setValue(20);
    QSignalSpy menu(&view, &CNuvraView::contextMenuRequested);
    QTest::keyClick(&view, Qt::Key_F10, Qt::ShiftModifier);
    QCOMPARE(menu.count(), 1);
    const QPoint at = view.viewport()->mapFromGlobal(menu.first().at(0).toPoint());
    QCOMPARE(at.x(), frozen.x());
    QVERIFY(at.y() < frozen.y());
    // End shows the last row below the band; a row scrolled under the band comes out below it.
    QTest::keyClick(&view, Qt::Key_End);
    QCOMPARE(v->value(), v->maximum());
    view.SetCurrentRow(1);
    QCOMPARE(view.MarkStrip()->RowRect(1).top(), frozen.y());
    view.SetCurrentRow(0);
    QCOMPARE(v->value(), 0);
}

void TestNuvraView::narrowViewFreezesNoColumns() {
    Day day;
    day.Race(8);
    CNuvraView view(day.doc);
    ShowSmall(view, day.doc);
    const int frozen = FrozenEdges(view).x();
    // Columns that would take more than half the viewport scroll like the rest.
    view.resize(view.width() - view.viewport()->width() + 2 * frozen - 1, 200);
    QCoreApplication::processEvents();
    QCOMPARE(view.viewport()->width(), 2 * frozen - 1);
    QCOMPARE(view.Panes().columnsWidth, 0);
    view.resize(view.width() + 1, 200);
    QCOMPARE(view.Panes().columnsWidth, frozen);
    QVERIFY(view.Panes().bandHeight > 0);
}

void TestNuvraView::arrowsScrollByWholeRows() {
    Day day;
    day.Race(18);
    CNuvraView view(day.doc);
    ShowSmall(view, day.doc);
    view.setFocus();
    QScrollBar* v = view.verticalScrollBar();
    const int band = FrozenEdges(view).y();
    // After each Down the row below the band starts right at its edge: none is cut by it.
    std::vector<int> values;
    for (int step = 0; step < 30 && v->value() < v->maximum(); ++step) {
        QTest::keyClick(&view, Qt::Key_Down);
        values.push_back(v->value());
        const int row = int(values.size());
        if (v->value() < v->maximum()) QCOMPARE(view.MarkStrip()->RowRect(row).top(), band);
    }
    QVERIFY(values.size() > 3);
    // Up goes back through the same places, to the top.
    values.pop_back();
    while (!values.empty()) {
        QTest::keyClick(&view, Qt::Key_Up);
        QCOMPARE(v->value(), values.back());
        values.pop_back();
    }
    QTest::keyClick(&view, Qt::Key_Up);
    QCOMPARE(v->value(), 0);
    // Half a row scrolled by the bar: Down goes on to the next whole row.
    v->setValue(5);
    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(view.MarkStrip()->RowRect(1).top(), band);
}

void TestNuvraView::currentRowFollowsItsHorseThroughASort() {
    Day day;
    day.Race(8);
    CNuvraView view(day.doc);
    ShowAndDraw(view, day.doc);
    view.SetCurrentRow(2);
    const int horse = RowsOf(day.doc)[2].horseNumber;
    std::set<int> places;
    for (bool descending : {true, false}) {
        day.doc.ApplySort(SortDescription::ByItem(2, descending));
        QCOMPARE(RowsOf(day.doc)[view.CurrentRow()].horseNumber, std::int16_t(horse));
        places.insert(view.CurrentRow());
    }
    QCOMPARE(places.size(), std::size_t(2));  // the horse did move
    // Another race keeps the place, not a horse.
    view.SetCurrentRow(3);
    day.Race(8);
    QCOMPARE(view.CurrentRow(), 3);
}

// The keyboard's heading is outlined over the picture; in the style's palette and a dark one the
// outline stands out from the headings' fill. What the focus adds to the drawing is the
// outline.
void TestNuvraView::focusFrameReadsOnTheHeadings_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("style") << QApplication::style()->standardPalette();
    QTest::newRow("dark") << DarkPalette();
}

void TestNuvraView::focusFrameReadsOnTheHeadings() {
    QFETCH(QPalette, palette);
    PaletteScope scope(palette);
    Day day;
    day.Race(8);
    CNuvraView view(day.doc);
    ShowAndDraw(view, day.doc);
    view.clearFocus();
    QCoreApplication::processEvents();
    QVERIFY(!view.hasFocus());
    const QImage without = view.viewport()->grab().toImage();
    view.activateWindow();
    view.setFocus();
    QTRY_VERIFY(view.hasFocus());
    const QImage with = view.viewport()->grab().toImage();
    QCOMPARE(with.size(), without.size());
    const QColor heading = view.palette().color(QPalette::Active, QPalette::Button);
    int outline = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            if (with.pixel(x, y) == without.pixel(x, y)) continue;
            ++outline;
            const QColor c(with.pixel(x, y));
            QVERIFY2(ContrastRatio(c, heading) >= 4.5,
                     qPrintable(QStringLiteral("%1 on %2").arg(c.name(), heading.name())));
        }
    QVERIFY(outline > 20);
}

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included here, after
// the class is complete.
KEBARIO_QTEST_MAIN(TestNuvraView)
#include "test_nuvra_view.moc"

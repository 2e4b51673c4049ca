// The 印 strip beside the race table: marks, doubtful notes, memo signs and tooltips, the
// current row and its keys, and the strip's rows standing beside the page's.
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QtTest>

#include "CoreTestSupport.h"
#include "DocTestAccess.h"
#include "Palettes.h"
#include "QtTestSupport.h"
#include "data/FileTypes.h"
#include "data/Sjis.h"
#include "data/UserStore.h"
#include "document/NuvraDoc.h"
#include "qt/FontSetup.h"
#include "qt/RgbColour.h"
#include "table/MarkStrip.h"
#include "table/NuvraView.h"
#include "table/TablePainter.h"

namespace {

const QRgb kMemoSign = qRgb(255, 215, 0);

// A dated race of n runners over a store in memory.
struct MarkedDay : DocFixture {
    MemoryUserStore notes;
    explicit MarkedDay(int n = 12) {
        RowsOf(doc).clear();
        for (int k = 1; k <= n; ++k) RowsOf(doc).push_back(TestRunner(k, (k + 1) / 2, 10 * k));
        doc.Day().runnerDataLoaded = true;
        doc.Day().fileEnabled[kKya] = true;
        DocTestAccess::RaceDate(doc) = "2026-12-11";
        doc.SetUserStore(&notes);
    }
};

void Show(CNuvraView& view, QSize size = {900, 520}) {
    view.resize(size);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

// The colours in a row's cell of the strip as drawn now.
QSet<QRgb> ColoursOfRow(CNuvraView& view, int row) {
    CMarkStrip* strip = view.MarkStrip();
    const QImage image = strip->grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    const QRect cell = strip->RowRect(row);
    QSet<QRgb> colours;
    for (int y = int(cell.top() * dpr); y < int((cell.bottom() + 1) * dpr); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (y >= 0 && y < image.height()) colours.insert(image.pixel(x, y));
    // Beside the cells the strip shows the view's background.
    colours.remove(view.palette().color(QPalette::Disabled, QPalette::Text).rgb());
    return colours;
}

// The brightest grey level of a row drawn without colour (not the current row): 0 for an empty
// black cell, near white for a mark, the doubtful grey (150) for a doubtful one.
int BrightestGrey(CNuvraView& view, int row) {
    int brightest = 0;
    for (QRgb c : ColoursOfRow(view, row))
        if (qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) brightest = std::max(brightest, qRed(c));
    return brightest;
}

}  // namespace

class TestMarkStrip : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        InstallFontSubstitutions();
    }

    void stripShowsEachMark_data() {
        QTest::addColumn<int>("mark");
        for (int m = 1; m < kMarkCount; ++m) QTest::addRow("%s", MarkSymbol(Mark(m))) << m;
    }
    void stripShowsEachMark() {
        QFETCH(int, mark);
        MarkedDay day;
        CNuvraView view(day.doc);
        Show(view);
        QCOMPARE(BrightestGrey(view, 4), 0);
        QVERIFY(day.doc.SetMark(4, Mark(mark)));
        QVERIFY(BrightestGrey(view, 4) > 200);
        QCOMPARE(BrightestGrey(view, 3), 0);
        QCOMPARE(BrightestGrey(view, 5), 0);
        // The page picture holds no note: it stays as printed.
        const QImage before = view.Picture();
        day.doc.SetMark(4, Mark::None);
        QCOMPARE(view.Picture(), before);
        QCOMPARE(BrightestGrey(view, 4), 0);
    }

    void doubtfulMarkIsGreyWithItsReason() {
        MarkedDay day;
        CNuvraView view(day.doc);
        Show(view);
        QVERIFY(day.doc.SetMark(2, Mark::Honmei));
        // The corrected file has another horse at that number.
        RowsOf(day.doc)[2].horseName.Assign(Sjis("ベツノウマ"));
        day.doc.UpdateAllViews(DocChange::Notes);
        QVERIFY(day.doc.NoteDoubtful(2));
        const int grey = BrightestGrey(view, 2);
        QVERIFY2(grey > 100 && grey <= 150, qPrintable(QString::number(grey)));
        QVERIFY(view.MarkStrip()->RowToolTip(2).contains(QStringLiteral("テストホース")));
        QCOMPARE(day.doc.MarkOf(2), Mark::Honmei);  // kept, not moved or dropped
    }

    // On the current row of a focused table, in the style's palette and a dark one, the
    // doubtful mark and its "?" stand out from the highlight, and still apart from a sure
    // mark's white.
    void doubtfulMarkReadsOnTheCurrentRow_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("style") << QApplication::style()->standardPalette();
        QTest::newRow("dark") << DarkPalette();
        QPalette light = QApplication::style()->standardPalette();
        light.setColor(QPalette::Highlight, QColor(153, 201, 239));
        QTest::newRow("light highlight") << light;
    }
    void doubtfulMarkReadsOnTheCurrentRow() {
        QFETCH(QPalette, palette);
        PaletteScope scope(palette);
        MarkedDay day;
        CNuvraView view(day.doc);
        Show(view);
        QVERIFY(day.doc.SetMark(2, Mark::Honmei));
        RowsOf(day.doc)[2].horseName.Assign(Sjis("ベツノウマ"));
        day.doc.UpdateAllViews(DocChange::Notes);
        QVERIFY(day.doc.NoteDoubtful(2));
        view.setFocus();
        QTRY_VERIFY(view.hasFocus());
        view.SetCurrentRow(2);
        const QColor highlight = view.palette().color(QPalette::Active, QPalette::Highlight);
        const QSet<QRgb> colours = ColoursOfRow(view, 2);
        QVERIFY(colours.contains(highlight.rgb()));
        QVERIFY(!colours.contains(qRgb(255, 255, 255)));
        double strongest = 0;
        for (QRgb c : colours) strongest = std::max(strongest, ContrastRatio(QColor(c), highlight));
        QVERIFY2(strongest >= 3.0, qPrintable(QString::number(strongest)));
    }

    void memoSignAndTooltip() {
        MarkedDay day;
        CNuvraView view(day.doc);
        Show(view);
        QVERIFY(day.doc.SetHorseMemo(1, "逃げ切り濃厚\n重馬場◎"));
        QVERIFY(ColoursOfRow(view, 1).contains(kMemoSign));
        QVERIFY(!ColoursOfRow(view, 0).contains(kMemoSign));
        QCOMPARE(view.MarkStrip()->RowToolTip(1), QStringLiteral("逃げ切り濃厚\n重馬場◎"));
        QCOMPARE(view.MarkStrip()->RowToolTip(0), QString());
        // Over the horse-name cell of that row (column 1, 92..581) and beside it.
        const QSize page = view.PageExtent();
        auto at = [&](int lx, int ly) {
            return QPoint(lx * page.width() / 3000, (ly * page.height() + 1199) / 1200);
        };
        QCOMPARE(view.HorseToolTipAt(at(300, TableRowTop(1) + 20)),
                 QStringLiteral("逃げ切り濃厚\n重馬場◎"));
        QCOMPARE(view.HorseToolTipAt(at(300, TableRowTop(0) + 20)), QString());
        QCOMPARE(view.HorseToolTipAt(at(650, TableRowTop(1) + 20)), QString());
        // Scrolled both ways the horse names stay in place and the rows move up.
        view.resize(600, 200);
        QCoreApplication::processEvents();
        view.horizontalScrollBar()->setValue(300);
        view.verticalScrollBar()->setValue(10);
        QCOMPARE(view.horizontalScrollBar()->value(), 300);
        QCOMPARE(view.verticalScrollBar()->value(), 10);
        QCOMPARE(view.HorseToolTipAt(at(300, TableRowTop(1) + 20) - QPoint(0, 10)),
                 QStringLiteral("逃げ切り濃厚\n重馬場◎"));
        QCOMPARE(view.HorseToolTipAt(at(300, TableRowTop(0) + 20) - QPoint(0, 10)), QString());
        // Over the heading band there is no row.
        QCOMPARE(view.HorseToolTipAt(at(300, 10)), QString());
    }

    void stripRowsStandBesideThePageRows_data() {
        QTest::addColumn<int>("scroll");
        QTest::newRow("top") << 0;
        QTest::newRow("scrolled") << 57;
    }
    void stripRowsStandBesideThePageRows() {
        QFETCH(int, scroll);
        MarkedDay day;
        CNuvraView view(day.doc);
        Show(view, {700, 200});
        view.verticalScrollBar()->setValue(scroll);
        QCOMPARE(view.verticalScrollBar()->value(), scroll);
        const int pageHeight = view.PageExtent().height();
        for (int row : {0, 3, 17}) {
            const int top = TableRowTop(row) * pageHeight / 1200 - scroll;
            QCOMPARE(view.MarkStrip()->RowRect(row).top(), top);
        }
        // The strip stands left of the viewport and does not move sideways.
        view.horizontalScrollBar()->setValue(200);
        QCOMPARE(view.MarkStrip()->geometry().right() + 1, view.viewport()->geometry().left());
        QVERIFY(view.MarkStrip()->width() > 0);
    }

    void ctrlArrowsMoveTheCurrentRowPlainArrowsScroll() {
        MarkedDay day(18);
        CNuvraView view(day.doc);
        Show(view, {700, 200});
        view.setFocus();
        QCOMPARE(view.CurrentRow(), 0);
        QTest::keyClick(&view, Qt::Key_Down, Qt::ControlModifier);
        QTest::keyClick(&view, Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(view.CurrentRow(), 2);
        QTest::keyClick(&view, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(view.CurrentRow(), 1);
        QTest::keyClick(&view, Qt::Key_Up, Qt::ControlModifier);
        QTest::keyClick(&view, Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(view.CurrentRow(), 0);  // stops at the first row
        // A plain arrow still scrolls and leaves the row.
        QTest::keyClick(&view, Qt::Key_Down);
        QVERIFY(view.verticalScrollBar()->value() > 0);
        QCOMPARE(view.CurrentRow(), 0);
        // Moving to a row out of sight scrolls it in.
        view.verticalScrollBar()->setValue(0);
        view.SetCurrentRow(17);
        QCOMPARE(view.CurrentRow(), 17);
        const QRect cell = view.MarkStrip()->RowRect(17);
        QVERIFY(cell.top() >= 0 && cell.bottom() < view.viewport()->height());
        view.SetCurrentRow(40);
        QCOMPARE(view.CurrentRow(), 17);
        // The current row is drawn in the highlight colour.
        QVERIFY(ColoursOfRow(view, 17).contains(view.palette().color(QPalette::Highlight).rgb()));
    }

    void clickOnMarkCellMakesItCurrentAndAsksForTheMarks_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("asked");
        QTest::newRow("row 3") << 3 << true;
        QTest::newRow("row 0") << 0 << true;
        QTest::newRow("past the runners") << 14 << false;
    }
    void clickOnMarkCellMakesItCurrentAndAsksForTheMarks() {
        QFETCH(int, row);
        QFETCH(bool, asked);
        MarkedDay day(12);
        CNuvraView view(day.doc);
        Show(view);
        view.SetCurrentRow(5);
        QSignalSpy spy(&view, &CNuvraView::markMenuRequested);
        CMarkStrip* strip = view.MarkStrip();
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->RowRect(row).center());
        QCOMPARE(spy.size(), asked ? 1 : 0);
        QCOMPARE(view.CurrentRow(), asked ? row : 5);
        // The header cell asks for nothing.
        QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(strip->width() / 2, 2));
        QCOMPARE(spy.size(), asked ? 1 : 0);
    }
};

KEBARIO_QTEST_MAIN(TestMarkStrip)
#include "test_mark_strip.moc"

// The base-odds window: its drawn canvas, buttons, menus and its commands in the main window.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>
#include <memory>

#include "CanvasProbe.h"
#include "DocTestAccess.h"
#include "OddsFixture.h"
#include "QtTestSupport.h"
#include "analysis/DlgBaseOdds.h"
#include "analysis/DlgDevelopment.h"
#include "data/FileTypes.h"
#include "data/UserStore.h"
#include "qt/FontSetup.h"
#include "qt/QtText.h"
#include "table/CellFormat.h"

namespace {

constexpr int kPitch = CDlgBaseOdds::kRowPitch;
const QColor kBlackPanel(0, 0, 0);

// A race of the fixture with its window.
struct OddsWindow : OddsFixture {
    QWidget owner;
    CDlgBaseOdds window{doc, &owner};

    // `runners` rows and their odds record, with the OZ file on.
    void Race(int runners, int recordCount = -1) {
        SetRace(runners);
        doc.Day().baseOdds = {Record((recordCount < 0 ? runners : recordCount) * 10)};
        doc.Day().fileEnabled[kOz] = true;
        doc.Day().fileEnabled[kKya] = true;
    }
    // Puts the 5-byte piece `text` at piece k of the win text.
    void SetWinPiece(int k, const char* text) {
        std::string win(doc.Day().baseOdds[0].winOddsText.view());
        win.replace(5 * k, 5, text);
        doc.Day().baseOdds[0].winOddsText.Assign(win);
    }
    CanvasProbe Canvas() const { return {window.Canvas()}; }
    QPushButton* Button(const char* name) const {
        return window.findChild<QPushButton*>(QString::fromLatin1(name));
    }
};

// The odds row of horse label `horse` at panel left edge `left` and right edge `right`, slot
// `slot`: its box, and the rectangle its odds text is drawn in.
struct RowGeometry {
    QRect box;
    QRect text;
};
RowGeometry Row(int horse, int slot, int left, int right) {
    const QSize s = LabelSize(FromSjis(CircledNumber(horse)));
    const int y = kPitch * slot;
    return {QRect(left, y, s.width(), s.height()),
            QRect(left + s.width() + 5, y, right - (left + s.width() + 5), s.height())};
}

// Every panel black: what a failed refresh leaves.
bool PanelsBlack(const QImage& canvas) {
    CanvasProbe c{canvas};
    return c.All(QRect(0, 0, 60, 306), kBlackPanel) && c.All(QRect(61, 0, 60, 306), kBlackPanel) &&
           c.All(QRect(122, 0, 60, 306), kBlackPanel);
}

}  // namespace

class TestDlgBaseOdds : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() { InstallFontSubstitutions(); }

    void windowAndButtons() {
        OddsWindow f;
        QCOMPARE(f.window.windowTitle(), QStringLiteral("基準ｵｯｽﾞ"));
        QVERIFY(f.window.isHidden());
        QCOMPARE(f.window.parentWidget(), &f.owner);  // owned: it stays above the main window
        // The canvas keeps its pixel size at every ratio; the buttons line up with its panels.
        QCOMPARE(f.window.Canvas().size(), QSize(182, 306) * qApp->devicePixelRatio());
        QCOMPARE(f.window.Canvas().deviceIndependentSize(), QSizeF(182, 306));
        QCOMPARE(f.window.size(), QSize(186, 356));
        QCOMPARE(f.Button("winHeading")->geometry(), QRect(2, 0, 60, 20));
        QCOMPARE(f.Button("placeHeading")->geometry(), QRect(63, 0, 60, 20));
        QCOMPARE(f.Button("quinellaHeading")->geometry(), QRect(124, 0, 60, 20));
        QCOMPARE(f.Button("nextAxis")->geometry(), QRect(124, 21, 60, 15));
        QCOMPARE(f.Button("previousAxis")->geometry(), QRect(124, 341, 60, 15));
        for (const char* name : {"winUp", "placeUp", "winDown", "placeDown"})
            QVERIFY2(!f.Button(name)->isEnabled(), name);
        QCOMPARE(f.Button("quinellaHeading")->text(), QStringLiteral("連勝"));
        f.Race(12);
        QVERIFY(f.window.Refresh());
        for (const char* name : {"winUp", "placeUp", "winDown", "placeDown"})
            QVERIFY2(!f.Button(name)->isEnabled(), name);
        QVERIFY(f.Button("nextAxis")->isEnabled() && f.Button("previousAxis")->isEnabled());
    }

    void backgroundAndSeparators() {
        OddsWindow f;
        CanvasProbe c = f.Canvas();
        // The stored picture: white first columns until the first refresh blackens them.
        QCOMPARE(c.At(0, 100), QColor(Qt::white));
        QCOMPARE(c.At(61, 100), QColor(Qt::white));
        QCOMPARE(c.At(122, 100), QColor(Qt::white));
        f.Race(9);
        QVERIFY(f.window.Refresh());
        c = f.Canvas();
        QCOMPARE(c.At(0, 100), kBlackPanel);
        QVERIFY(c.All(QRect(60, 0, 1, 306), QColor(128, 128, 128)));
        QVERIFY(c.All(QRect(121, 0, 1, 306), QColor(128, 128, 128)));
        // Rows below the last runner stay black in every panel.
        QVERIFY(c.All(QRect(0, 9 * kPitch, 60, 306 - 9 * kPitch), kBlackPanel));
        QVERIFY(c.All(QRect(122, 9 * kPitch, 60, 306 - 9 * kPitch), kBlackPanel));
    }

    void quinellaHeading_data() {
        QTest::addColumn<int>("runners");
        QTest::addColumn<QString>("heading");
        QTest::newRow("8 runners") << 8 << QStringLiteral("枠連");
        QTest::newRow("9 runners") << 9 << QStringLiteral("馬連");
        QTest::newRow("18 runners") << 18 << QStringLiteral("馬連");
    }
    void quinellaHeading() {
        QFETCH(int, runners);
        QFETCH(QString, heading);
        OddsWindow f;
        f.Race(runners);
        QVERIFY(f.window.Refresh());
        QCOMPARE(f.Button("quinellaHeading")->text(), heading);
        // No record for the next race: the heading keeps its text.
        f.doc.Day().baseOdds[0].raceCode = 1;
        QVERIFY(!f.window.Refresh());
        QCOMPARE(f.Button("quinellaHeading")->text(), heading);
    }

    // Label boxes and the colours of the odds texts, in the win panel.
    void winRows_data() {
        QTest::addColumn<int>("horse");
        QTest::addColumn<QByteArray>("piece");  // empty: the fixture's k + 0.5
        QTest::addColumn<int>("bracket");       // 0: the fixture's
        QTest::addColumn<QColor>("box");
        QTest::addColumn<QColor>("labelText");
        QTest::addColumn<QColor>("oddsColour");
        const QColor green(0, 255, 0), yellow(255, 255, 0), cyan(0, 255, 255);
        const QColor magenta(255, 0, 255), white(Qt::white), black(Qt::black);
        QTest::newRow("under 10 green, bracket 1 white box, black number")
            << 1 << QByteArray() << 0 << white << black << green;
        QTest::newRow("blank piece 0.0 green")
            << 2 << QByteArray("     ") << 0 << black << white << green;
        QTest::newRow("10 to 99.9 yellow, bracket 3 red")
            << 3 << QByteArray(" 12.3") << 0 << QColor(255, 0, 0) << white << yellow;
        QTest::newRow("100 to 999.9 cyan, bracket 5 yellow, black number")
            << 5 << QByteArray("999.9") << 0 << yellow << black << cyan;
        QTest::newRow("1000 and more shown in their own colour")
            << 6 << QByteArray(" 1000") << 0 << green << black << Q(kLongOddsColour);
        QTest::newRow("3000.0") << 8 << QByteArray(" 3000") << 0 << magenta << white
                                << Q(kLongOddsColour);
        QTest::newRow("bracket 7 orange, black number")
            << 7 << QByteArray() << 0 << QColor(255, 128, 0) << black << green;
        QTest::newRow("bracket 9 magenta, white number")
            << 4 << QByteArray() << 9 << magenta << white << green;
        QTest::newRow("missing bracket magenta")
            << 4 << QByteArray() << int(kMissing) << magenta << white << green;
    }
    void winRows() {
        QFETCH(int, horse);
        QFETCH(QByteArray, piece);
        QFETCH(int, bracket);
        QFETCH(QColor, box);
        QFETCH(QColor, labelText);
        QFETCH(QColor, oddsColour);
        OddsWindow f;
        f.Race(10);
        if (!piece.isEmpty()) f.SetWinPiece(horse - 1, piece.constData());
        if (bracket) RowsOf(f.doc)[horse - 1].bracketNumber = static_cast<std::int16_t>(bracket);
        QVERIFY(f.window.Refresh());
        CanvasProbe c = f.Canvas();
        const RowGeometry row = Row(horse, horse - 1, 1, 60);
        // The box's top line carries no glyph; the number is drawn a pixel below it.
        QVERIFY(c.All(QRect(row.box.left(), row.box.top(), row.box.width(), 1), box));
        QCOMPARE(c.At(row.box.right() + 1, row.box.top()), kBlackPanel);
        QVERIFY(c.Has(row.box.adjusted(0, 1, 0, 0), labelText));
        QVERIFY(c.Has(row.text, oddsColour));
        // Right-aligned: the last column before the panel edge is inked, nothing beyond.
        QVERIFY(c.Has(QRect(row.text.left() + row.text.width() / 2, row.text.top(),
                            row.text.width() - row.text.width() / 2, row.text.height()),
                      oddsColour));
    }

    void placePanel() {
        OddsWindow f;
        f.Race(10);
        QVERIFY(f.window.Refresh());
        CanvasProbe c = f.Canvas();
        // Place odds k + 0.2 (10.2 yellow for horse 10), boxes from x = 61.
        for (int horse : {1, 3, 10}) {
            const RowGeometry row = Row(horse, horse - 1, 61, 121);
            QVERIFY(c.All(QRect(row.box.left(), row.box.top(), row.box.width(), 1),
                          Q(BracketColour(std::min(horse, 8)).fill)));
            QVERIFY(c.Has(row.text, horse < 10 ? QColor(0, 255, 0) : QColor(255, 255, 0)));
        }
    }

    // A horse on the watch list carries its kind's colour along the foot of its box, in the win
    // and the place panel; the others do not.
    void aWatchedHorseIsMarkedUnderItsNumber() {
        OddsWindow f;
        f.Race(10);
        for (int k = 0; k < 10; ++k) RowsOf(f.doc)[k].horseCode = 24100000 + k;
        MemoryUserStore store;
        store.watched["24100003"] = {"24100003", "", 2, "", ""};
        f.doc.SetUserStore(&store);
        QVERIFY(f.window.Refresh());
        CanvasProbe c = f.Canvas();
        const QColor kind = Q(DefaultWatchKinds()[1].colour);
        for (int left : {1, 61}) {
            const QRect watched = Row(4, 3, left, left + 59).box;
            QVERIFY(c.All(QRect(watched.left(), watched.bottom() - 1, watched.width(), 2), kind));
            const QRect other = Row(3, 2, left, left + 59).box;
            QVERIFY(!c.Has(other, kind));
        }
        f.doc.SetUserStore(nullptr);
    }

    // Every horse marked ◎: the marks beside one- and two-digit numbers and odds, in the win
    // and the place panel, are drawn at one size.
    void marksHaveOneSizeInTheWindow() {
        OddsWindow f;
        f.Race(12);
        MemoryUserStore store;
        f.doc.SetUserStore(&store);
        DocTestAccess::RaceDate(f.doc) = "2026-12-11";
        for (int row = 0; row < 12; ++row) QVERIFY(f.doc.SetMark(row, Mark::Honmei));
        QVERIFY(f.window.Refresh());
        CanvasProbe c = f.Canvas();
        const int r = c.Ratio();
        QSize first;
        for (int left : {1, 61})
            for (int horse = 1; horse <= 12; ++horse) {
                const RowGeometry row = Row(horse, horse - 1, left, left + 59);
                // The mark's ink: grey to white, where the odds are coloured.
                QRect ink;
                for (int y = row.box.top() * r; y < (row.box.bottom() + 1) * r; ++y)
                    for (int x = (row.box.right() + 1) * r; x < (left + 59) * r; ++x) {
                        const QColor p(c.image.pixel(x, y));
                        if (p.red() > 0 && p.red() == p.green() && p.green() == p.blue())
                            ink |= QRect(x, y, 1, 1);
                    }
                QVERIFY2(!ink.isEmpty(), qPrintable(QStringLiteral("horse %1").arg(horse)));
                if (first.isEmpty()) first = ink.size();
                QVERIFY2(ink.size() == first,
                         qPrintable(QStringLiteral("horse %1 at %2: %3x%4, first %5x%6")
                                        .arg(horse)
                                        .arg(left)
                                        .arg(ink.width())
                                        .arg(ink.height())
                                        .arg(first.width())
                                        .arg(first.height())));
            }
        f.doc.SetUserStore(nullptr);
    }

    void axisSteppingWithTenRunners() {
        OddsWindow f;
        f.Race(10);
        f.window.SetDisplayForm(kQuinellaStandard);
        QVERIFY(f.window.Refresh());
        QCOMPARE(f.window.AxisHorse(), 1);
        QList<int> up;
        for (int i = 0; i < 9; ++i) {
            QTest::mouseClick(f.Button("nextAxis"), Qt::LeftButton);
            up << f.window.AxisHorse();
        }
        QCOMPARE(up, (QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 1}));
        QTest::mouseClick(f.Button("previousAxis"), Qt::LeftButton);
        QCOMPARE(f.window.AxisHorse(), 9);
        // Standard form on horse 9 of 10: the heading band and one partner row.
        CanvasProbe c = f.Canvas();
        const int h = LabelSize(QStringLiteral("⑨")).height();
        // The band (122, 1) - (181, h - 1), its number at x = 142.
        QVERIFY(c.All(QRect(122, 1, 20, h - 2), Q(BracketColour(8).fill)));
        QVERIFY(c.All(QRect(165, 1, 16, h - 2), Q(BracketColour(8).fill)));
        QCOMPARE(c.At(122, h - 1), kBlackPanel);
        QCOMPARE(c.At(122, 0), kBlackPanel);
        QVERIFY(c.Has(QRect(142, 1, 20, h), QColor(Qt::white)));
        const RowGeometry partner = Row(10, 1, 122, 181);
        QVERIFY(c.All(QRect(partner.box.left(), partner.box.top(), partner.box.width(), 1),
                      Q(BracketColour(8).fill)));
        // Pair 9-10 is pair 116: 117.0, cyan.
        QVERIFY(c.Has(partner.text, QColor(0, 255, 255)));
        QVERIFY(c.All(QRect(122, 2 * kPitch, 60, 306 - 2 * kPitch), kBlackPanel));
        // The win panel is not redrawn by the axis.
        QVERIFY(c.Has(Row(10, 9, 1, 60).text, QColor(255, 255, 0)));
    }

    void allFormWithAxisFiveOfTwelve() {
        OddsWindow f;
        f.Race(12);
        f.window.SetDisplayForm(kQuinellaAll);
        QVERIFY(f.window.Refresh());
        for (int i = 0; i < 4; ++i) f.window.NextAxis();
        QCOMPARE(f.window.AxisHorse(), 5);
        CanvasProbe c = f.Canvas();
        const int h = LabelSize(QStringLiteral("⑤")).height();
        for (int horse = 1; horse <= 12; ++horse) {
            const int y = kPitch * (horse - 1);
            if (horse == 5) {
                // Only the band, across the panel from the row's top line.
                QVERIFY(c.All(QRect(122, y, 20, h - 1), QColor(255, 255, 0)));
                QVERIFY(c.All(QRect(165, y, 16, h - 1), QColor(255, 255, 0)));
                QCOMPARE(c.At(122, y + h - 1), kBlackPanel);
                QVERIFY(c.Has(QRect(142, y + 1, 20, h), QColor(Qt::black)));
                continue;
            }
            const RowGeometry row = Row(horse, horse - 1, 122, 181);
            QVERIFY2(c.All(QRect(row.box.left(), y, row.box.width(), 1),
                           Q(BracketColour(std::min(horse, 8)).fill)),
                     qPrintable(QString::number(horse)));
            // (1,5) .. (4,5) then (5,6) .. (5,12); pair q shows q + 1.0.
            const int q = horse < 5 ? QuinellaIndex(horse, 5) : QuinellaIndex(5, horse);
            const Rgb colour = OddsTextColour(OddsText(static_cast<std::int16_t>(q * 10 + 10)));
            QVERIFY2(c.Has(row.text, Q(colour)), qPrintable(QString::number(horse)));
        }
        QVERIFY(c.All(QRect(122, 12 * kPitch, 60, 306 - 12 * kPitch), kBlackPanel));
    }

    void formChangeRedrawsOnlyTheQuinellaPanel() {
        OddsWindow f;
        f.Race(12);
        f.window.SetDisplayForm(kQuinellaAll);
        QVERIFY(f.window.Refresh());
        f.window.NextAxis();
        const QImage before = f.window.Canvas();
        f.window.SetDisplayForm(kQuinellaStandard);
        f.window.RedrawQuinella();
        CanvasProbe c = f.Canvas();
        // Axis 2 in the heading band, partners 3 .. 12 below it.
        QVERIFY(c.All(QRect(122, 1, 20, 1), QColor(0, 0, 0)));  // bracket 2 is black
        QVERIFY(c.Has(QRect(142, 1, 20, 16), QColor(Qt::white)));
        QVERIFY(c.All(QRect(122, 11 * kPitch, 60, 306 - 11 * kPitch), kBlackPanel));
        QCOMPARE(f.window.Canvas().copy(0, 0, 121, 306), before.copy(0, 0, 121, 306));
        // Another form leaves the panel black.
        f.window.SetDisplayForm(2);
        f.window.RedrawQuinella();
        QVERIFY(CanvasProbe{f.window.Canvas()}.All(QRect(122, 0, 60, 306), kBlackPanel));
    }

    void nothingLoadedLeavesTheQuinellaPanelBlank() {
        OddsWindow f;
        f.window.SetDisplayForm(kQuinellaStandard);
        f.window.NextAxis();
        f.window.PreviousAxis();
        f.window.RedrawQuinella();
        QVERIFY(CanvasProbe{f.window.Canvas()}.All(QRect(122, 0, 60, 306), kBlackPanel));
        // After a failed refresh as well.
        f.Race(10);
        QVERIFY(f.window.Refresh());
        f.doc.Day().baseOdds[0].quinellaOddsText.Assign(std::string(764, ' '));
        QVERIFY(!f.window.Refresh());
        f.window.NextAxis();
        QVERIFY(f.window.ShowsNoOddsText());
        QVERIFY(CanvasProbe{f.window.Canvas()}.All(QRect(122, 2 * kPitch, 60, 306 - 2 * kPitch),
                                                   kBlackPanel));
    }

    void moreThanEighteenRunnersDrawEighteen() {
        OddsWindow f;
        f.Race(18, 20);
        QVERIFY(f.window.Refresh());
        CanvasProbe c = f.Canvas();
        const RowGeometry last = Row(18, 17, 1, 60);
        QVERIFY(c.All(QRect(last.box.left(), last.box.top(), last.box.width(), 1),
                      Q(BracketColour(8).fill)));
        QCOMPARE(f.window.Odds().Horses(), 18);
    }

    // At the canvas's size the font's ⑩ … ⑱ run their digits into each other and into the
    // ring. They are drawn as two digits apart from each other and from a ring as large as ①'s,
    // the digits at least two thirds as tall as ①'s and with as much ink. Where the font's
    // own forms read (twice the size), they stay.
    void twoDigitNumbersStandClearOfTheRing() {
        OddsWindow f;
        f.Race(18);
        QVERIFY(f.window.Refresh());
        CanvasProbe c = f.Canvas();
        const auto box = [&](int horse) { return Row(horse, horse - 1, 1, 60).box; };
        if (c.Ratio() > 1) {
            for (int horse = 1; horse <= 18; ++horse) {
                const QRect b = box(horse);
                QImage font(b.size() * c.Ratio(), QImage::Format_RGB32);
                font.setDevicePixelRatio(c.Ratio());
                font.fill(c.At(b.left(), b.top()));
                QPainter painter(&font);
                painter.setFont(CanvasFont());
                painter.setPen(c.ReadCircled(b).colour);
                painter.drawText(QPoint(0, 1 + QFontMetrics(CanvasFont()).ascent()),
                                 FromSjis(CircledNumber(horse)));
                painter.end();
                QCOMPARE(c.image.copy(QRect(b.topLeft() * c.Ratio(), b.size() * c.Ratio())), font);
            }
            return;
        }
        const CanvasProbe::CircledInk one = c.ReadCircled(box(1));
        QCOMPARE(one.digitPieces, 1);
        for (int horse = 10; horse <= 18; ++horse) {
            const CanvasProbe::CircledInk n = c.ReadCircled(box(horse));
            const QString seen =
                QStringLiteral("horse %1: %2 pieces, %3x%4, %5 pixels, ring %6x%7; ① %8x%9, %10")
                    .arg(horse)
                    .arg(n.digitPieces)
                    .arg(n.digits.width())
                    .arg(n.digits.height())
                    .arg(n.digitPixels)
                    .arg(n.ring.width())
                    .arg(n.ring.height())
                    .arg(one.digits.width())
                    .arg(one.digits.height())
                    .arg(one.digitPixels);
            QVERIFY2(n.digitPieces == 2, qPrintable(seen));
            QVERIFY2(n.ring.width() >= one.ring.width() && n.ring.height() >= one.ring.height(),
                     qPrintable(seen));
            QVERIFY2(n.digits.height() * 3 >= one.digits.height() * 2, qPrintable(seen));
            QVERIFY2(n.digitPixels >= one.digitPixels, qPrintable(seen));
        }
    }

    void aRefreshPutsTheAxisBackOnOne() {
        OddsWindow f;
        f.Race(12);
        QVERIFY(f.window.Refresh());
        for (int i = 0; i < 6; ++i) f.window.NextAxis();
        QCOMPARE(f.window.AxisHorse(), 7);
        // A sort: the same race in another order.
        std::reverse(RowsOf(f.doc).begin(), RowsOf(f.doc).end());
        QVERIFY(f.window.Refresh());
        QCOMPARE(f.window.AxisHorse(), 1);
    }

    // A race the file lacks: its own text in the window, the message once a day and after the
    // refresh has returned, and the day's odds kept for the other races.
    void aRaceWithoutOddsKeepsTheDaysOdds() {
        OddsWindow f;
        f.Race(10);
        f.doc.Day().dataPaths[PathSlot::Oz] = "/day/OZ261219.txt";
        QVERIFY(f.window.Refresh());
        f.doc.Day().baseOdds[0].raceCode = OddsFixture::kRace + 1;  // only the next race's
        QVERIFY(!f.window.Refresh());
        QVERIFY(f.notifier.messages.empty());  // not yet: the race change is still going on
        QCoreApplication::processEvents();
        QCOMPARE(f.notifier.messages, (std::vector<std::string>{NoOddsMessage()}));
        QCOMPARE(f.notifier.icons, (std::vector<NotifyIcon>{NotifyIcon::Error}));
        QVERIFY(f.doc.Day().fileEnabled[kOz]);
        QCOMPARE(f.doc.Day().baseOdds.size(), std::size_t(1));
        QCOMPARE(f.doc.Day().dataPaths[PathSlot::Oz], std::string("/day/OZ261219.txt"));
        // The text across the top, the rest of the panels black: no odds of the race before.
        QVERIFY(f.window.ShowsNoOddsText());
        CanvasProbe c = f.Canvas();
        QVERIFY(c.Has(QRect(0, 0, 182, 2 * kPitch), QColor(Qt::white)));
        QVERIFY(c.All(QRect(0, 2 * kPitch, 60, 306 - 2 * kPitch), kBlackPanel));
        QVERIFY(c.All(QRect(122, 2 * kPitch, 60, 306 - 2 * kPitch), kBlackPanel));
        // Another race without odds that day: the text again, the message not.
        QVERIFY(!f.window.Refresh());
        QCoreApplication::processEvents();
        QCOMPARE(f.notifier.messages.size(), std::size_t(1));
        QVERIFY(f.window.ShowsNoOddsText());
        // A race the file holds shows its odds.
        f.doc.Day().baseOdds[0].raceCode = OddsFixture::kRace;
        QVERIFY(f.window.Refresh());
        QVERIFY(!f.window.ShowsNoOddsText());
        QVERIFY(CanvasProbe{f.window.Canvas()}.Has(Row(10, 9, 1, 60).text, QColor(255, 255, 0)));
        // Read anew, the day tells it once more.
        f.doc.Day().fileEnabled.fill(false);
        f.doc.LoadAll();
        f.doc.Day().fileEnabled[kOz] = true;
        f.doc.Day().baseOdds[0].raceCode = 1;
        QVERIFY(!f.window.Refresh());
        QCoreApplication::processEvents();
        QCOMPARE(f.notifier.messages.size(), std::size_t(2));
    }

    // A file that gave no odds at all: the message, and the file is turned off for the day.
    void noOddsRecordsForgetTheFile() {
        OddsWindow f;
        f.Race(10);
        f.doc.Day().dataPaths[PathSlot::Oz] = "/day/OZ261219.txt";
        f.doc.Day().baseOdds.clear();
        QVERIFY(!f.window.Refresh());
        QCoreApplication::processEvents();
        QCOMPARE(f.notifier.messages, (std::vector<std::string>{NoOddsMessage()}));
        QVERIFY(!f.doc.Day().fileEnabled[kOz]);
        QVERIFY(f.doc.Day().dataPaths[PathSlot::Oz].empty());
        QVERIFY(!f.window.ShowsNoOddsText());
        QVERIFY(PanelsBlack(f.window.Canvas()));
        // From then on refreshes fail silently, also for a race that has odds.
        f.doc.Day().baseOdds = {OddsFixture::Record(100)};
        QVERIFY(!f.window.Refresh());
        QCoreApplication::processEvents();
        QCOMPARE(f.notifier.messages.size(), std::size_t(1));
        QVERIFY(PanelsBlack(f.window.Canvas()));
    }

    void failuresOfEveryKindGiveTheMessage_data() {
        QTest::addColumn<int>("damage");
        QTest::addColumn<bool>("fileKept");
        QTest::newRow("no odds records") << 0 << false;
        QTest::newRow("no rows for the race") << 1 << true;
        QTest::newRow("win text 89 bytes") << 2 << true;
        QTest::newRow("place text 89 bytes") << 3 << true;
        QTest::newRow("quinella text 764 bytes") << 4 << true;
    }
    void failuresOfEveryKindGiveTheMessage() {
        QFETCH(int, damage);
        QFETCH(bool, fileKept);
        OddsWindow f;
        f.Race(10);
        BaseOdds& r = f.doc.Day().baseOdds[0];
        if (damage == 0) f.doc.Day().baseOdds.clear();
        if (damage == 1) RowsOf(f.doc).clear();
        if (damage == 2) r.winOddsText.Assign(std::string(89, ' '));
        if (damage == 3) r.placeOddsText.Assign(std::string(89, ' '));
        if (damage == 4) r.quinellaOddsText.Assign(std::string(764, ' '));
        QVERIFY(!f.window.Refresh());
        QCoreApplication::processEvents();
        QCOMPARE(f.notifier.messages.size(), std::size_t(1));
        QCOMPARE(f.doc.Day().fileEnabled[kOz], fileKept);
        QCOMPARE(f.window.ShowsNoOddsText(), fileKept);
        CanvasProbe c = f.Canvas();
        QVERIFY(c.All(QRect(0, 2 * kPitch, 60, 306 - 2 * kPitch), kBlackPanel));
        QVERIFY(c.All(QRect(61, 2 * kPitch, 60, 306 - 2 * kPitch), kBlackPanel));
        QVERIFY(c.All(QRect(122, 2 * kPitch, 60, 306 - 2 * kPitch), kBlackPanel));
    }

    void oddsFileOffFailsSilently() {
        OddsWindow f;
        f.Race(10);
        QVERIFY(f.window.Refresh());
        f.doc.Day().fileEnabled[kOz] = false;
        QVERIFY(!f.window.Refresh());
        QVERIFY(f.notifier.messages.empty());
        QVERIFY(PanelsBlack(f.window.Canvas()));
    }

    void escAndCloseOnlyHide() {
        QPointer<CDlgBaseOdds> window;
        OddsWindow f;
        window = &f.window;
        f.window.show();
        QTest::keyClick(&f.window, Qt::Key_Escape);
        QVERIFY(window && window->isHidden());
        f.window.show();
        f.window.close();
        QVERIFY(window && window->isHidden());
    }

    void dragByTheBodyWithTheHands() {
        OddsWindow f;
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QCOMPARE(f.window.cursor().hotSpot(), QPoint(0, 0));  // the open hand
        const QPoint start = f.window.pos();
        const QPoint grab(90, 200);
        QTest::mousePress(&f.window, Qt::LeftButton, {}, grab);
        QCOMPARE(f.window.cursor().hotSpot(), QPoint(12, 7));  // the closed hand
        QMouseEvent move(QEvent::MouseMove, QPointF(grab + QPoint(30, 20)),
                         QPointF(f.window.mapToGlobal(grab) + QPoint(30, 20)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f.window, &move);
        QTest::mouseRelease(&f.window, Qt::LeftButton, {}, grab + QPoint(30, 20));
        // Where the window system moves the window itself, it does so out of our sight.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QCOMPARE(f.window.pos(), start + QPoint(30, 20));
        QCOMPARE(f.window.cursor().hotSpot(), QPoint(0, 0));
        // The buttons keep the usual pointer.
        QCOMPARE(f.Button("nextAxis")->cursor().shape(), Qt::ArrowCursor);
    }
};

KEBARIO_QTEST_MAIN(TestDlgBaseOdds)

#include "test_dlg_base_odds.moc"

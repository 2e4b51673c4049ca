// The first window, with no placement stored, on the screen the platform gives: run once on a
// 1920 x 1080 screen and once on a small one (see CMakeLists.txt).
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>
#include <algorithm>

#include "FrameFixture.h"
#include "QtTestSupport.h"
#include "shell/CommandIds.h"
#include "shell/RaceInfoBar.h"

class TestFirstWindow : public QObject {
    Q_OBJECT
  private slots:
    void init() { ClearSettings(); }
    void cleanup() { ClearSettings(); }

    // Large enough for the race-information band, the default set's columns and all the rows
    // where the screen allows; never larger than the screen.
    void holdsTheBandTheColumnsAndTheRows() {
        FrameFixture f;
        f.frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.frame.get()));
        const QRect screen = f.frame->screen()->availableGeometry();
        const QRect frame = f.frame->frameGeometry();
        QVERIFY2(screen.contains(frame),
                 qPrintable(QStringLiteral("%1x%2").arg(frame.width()).arg(frame.height())));
        CRaceInfoBar* band = f.frame->RaceInfoBar();
        const int bandWidth = band->sizeHint().width();
        QVERIFY(bandWidth > 1000);  // the band's controls side by side
        const int wanted = std::max(bandWidth, f.View()->WidthForColumns());
        const int rowsHeight = f.View()->HeightForRows();
        if (screen.width() >= 1920) {
            QVERIFY(f.frame->width() >= wanted);
            QVERIFY(f.View()->height() >= rowsHeight);
        } else {
            QCOMPARE(frame.width(), std::min(screen.width(), std::max(640, wanted)));
            QVERIFY(frame.height() <= screen.height());
        }

        // The band shown on the sample day: its column-set list is whole, arrow and all.
        f.OpenSampleDay();
        if (!band->isVisible()) f.A(kIdRaceInfoBar)->trigger();
        QVERIFY(band->isVisible());
        QCoreApplication::processEvents();
        QComboBox* sets = band->ColumnSetBox();
        const QRect setsInFrame(sets->mapTo(f.frame.get(), QPoint(0, 0)), sets->size());
        if (screen.width() >= 1920) {
            QVERIFY(f.frame->rect().contains(setsInFrame));
            QVERIFY(sets->width() >= sets->minimumSizeHint().width());
            QVERIFY(f.View()->height() >= rowsHeight);  // the band came out of the room kept
        }
        const QByteArray pictures = qgetenv("KEBARIO_PICTURES");
        if (!pictures.isEmpty())
            f.frame->grab().save(
                QString::fromLocal8Bit(pictures) +
                QStringLiteral("/first_window_%1x%2.png").arg(screen.width()).arg(screen.height()));
    }
};

KEBARIO_QTEST_MAIN(TestFirstWindow)

#include "test_first_window.moc"

// Saves pictures of the odds and development windows beside the main window on a day, for a
// look by eye:
//   analysis_screenshots RUNNERFILE OUTDIR
// Under a virtual X server it also grabs the whole screen. The settings store is a temporary
// folder.
#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <cstdio>

#include "ScreenshotSupport.h"
#include "analysis/DlgBaseOdds.h"
#include "analysis/DlgDevelopment.h"
#include "qt/FontSetup.h"
#include "shell/CommandIds.h"

namespace {

// The three windows side by side, as grabbed, at the screen's ratio.
QImage Beside(const QList<QWidget*>& windows) {
    const qreal ratio = qApp->devicePixelRatio();
    int width = 0, height = 0;
    QList<QPixmap> grabs;
    for (QWidget* w : windows) {
        grabs << w->grab();
        width += w->width() + 8;
        height = std::max(height, w->height());
    }
    QImage out(QSize(width, height) * ratio, QImage::Format_RGB32);
    out.setDevicePixelRatio(ratio);
    out.fill(QColor(40, 60, 90));
    QPainter painter(&out);
    int x = 0;
    for (int i = 0; i < grabs.size(); ++i) {
        painter.drawPixmap(x, 0, grabs[i]);
        x += windows[i]->width() + 8;
    }
    return out;
}

// The screen with each window drawn where it is, its frame outlined.
QImage OnScreen(const QList<QWidget*>& windows) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const qreal ratio = qApp->devicePixelRatio();
    QImage out(screen.size() * ratio, QImage::Format_RGB32);
    out.setDevicePixelRatio(ratio);
    out.fill(QColor(40, 60, 90));
    QPainter painter(&out);
    for (QWidget* w : windows) {
        painter.setPen(QColor(230, 230, 230));
        painter.drawRect(w->frameGeometry().translated(-screen.topLeft()).adjusted(0, 0, -1, -1));
        painter.drawPixmap(w->geometry().topLeft() - screen.topLeft(), w->grab());
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    TestSettingsFolder settings;
    QApplication app(argc, argv);
    ScreenshotArguments args;
    if (!ReadScreenshotArguments(argc, argv, "analysis_screenshots", &args)) return 2;
    const QString& out = args.out;
    const QString ratio = QString::number(app.devicePixelRatio());
    InstallFontSubstitutions();

    ScreenshotFrame window;
    CMainFrame& frame = window.frame;
    const RecordingNotifier& notifier = window.notifier;
    frame.resize(760, 420);
    frame.move(0, 0);
    frame.show();
    frame.OpenDay(args.runner);
    // The eleventh race: a full field.
    for (int i = 0; i < 10; ++i) {
        frame.Action(kIdNextRace)->trigger();
        frame.OnIdle();
    }
    frame.Action(kIdDevelopment)->trigger();
    frame.Action(kIdOdds)->trigger();
    auto* development = frame.findChild<CDlgDevelopment*>();
    auto* odds = frame.findChild<CDlgBaseOdds*>();
    if (!development || !odds || !odds->isVisible()) {
        std::fprintf(stderr, "the windows did not open (messages: %zu)\n",
                     notifier.messages.size());
        return 1;
    }
    // Where they open: beside the table where there is room, never over the bars.
    Settle();
    SavePicture(OnScreen({&frame, odds, development}), out, QStringLiteral("opened_x") + ratio);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        SavePicture(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), out,
                    QStringLiteral("opened_screen_x") + ratio);
    const int right = frame.frameGeometry().right() + 10;
    odds->move(right, 0);
    development->move(right + odds->frameGeometry().width() + 10, 0);
    Settle();
    SavePicture(Beside({&frame, odds, development}), out, QStringLiteral("beside_x") + ratio);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        SavePicture(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), out,
                    QStringLiteral("screen_x") + ratio);

    // The standard form with the axis stepped to 3, and the canvases alone.
    frame.Action(kIdQuinellaStandard)->trigger();
    odds->NextAxis();
    odds->NextAxis();
    Settle();
    SavePicture(odds->grab().toImage(), out, QStringLiteral("odds_standard_axis3_x") + ratio, 3);
    SavePicture(odds->Canvas(), out, QStringLiteral("odds_canvas_x") + ratio);
    SavePicture(development->grab().toImage(), out, QStringLiteral("development_x") + ratio, 3);

    // With marks on four runners (an in-memory store: the pictures above stay as they were).
    MemoryUserStore marks;
    window.doc.SetUserStore(&marks);
    const Mark kMarks[] = {Mark::Honmei, Mark::Taikou, Mark::Tanana, Mark::Keshi};
    for (int row = 0; row < 4; ++row) window.doc.SetMark(row * 2, kMarks[row]);
    Settle();
    SavePicture(odds->grab().toImage(), out, QStringLiteral("odds_marks_x") + ratio, 3);
    SavePicture(development->grab().toImage(), out, QStringLiteral("development_marks_x") + ratio,
                3);
    window.doc.SetUserStore(nullptr);

    // The seventh race, all form on axis 1: partners with odds of 1000 and more.
    for (int i = 0; i < 4; ++i) {
        frame.Action(kIdPreviousRace)->trigger();
        frame.OnIdle();
    }
    frame.Action(kIdQuinellaAll)->trigger();
    Settle();
    SavePicture(odds->grab().toImage(), out, QStringLiteral("odds_long_odds_x") + ratio, 3);
    std::printf("messages: %zu\n", notifier.messages.size());
    return 0;
}

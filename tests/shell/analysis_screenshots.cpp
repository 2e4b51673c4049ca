// Saves pictures of the odds and development windows beside the main window on a day, for a
// look by eye:
//   analysis_screenshots RUNNERFILE OUTDIR
// Under a virtual X server it also grabs the whole screen. The settings store is a temporary
// folder.
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

#include "analysis/DlgBaseOdds.h"
#include "analysis/DlgDevelopment.h"
#include "data/NuvraDoc.h"
#include "qt/FontSetup.h"
#include "qt/QtSettingsStore.h"
#include "shell/CommandIds.h"
#include "shell/MainFrame.h"

namespace {

void Save(const QImage& image, const QString& dir, const QString& name, int zoom = 1) {
    const QImage picture = zoom == 1 ? image : image.scaled(image.size() * zoom);
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    std::printf("%s %s\n", picture.save(path) ? "saved" : "FAILED", qPrintable(path));
}

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }
}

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

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: analysis_screenshots RUNNERFILE OUTDIR\n");
        return 2;
    }
    const QString runner = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    const QString ratio = QString::number(app.devicePixelRatio());
    InstallFontSubstitutions();

    QtSettingsStore store;
    RecordingNotifier notifier;
    CNuvraDoc doc(store, notifier);
    doc.OnNewDocument();
    CMainFrame frame(doc, store);
    frame.resize(760, 420);
    frame.move(0, 0);
    frame.show();
    frame.OpenDay(runner);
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
    const int right = frame.frameGeometry().right() + 10;
    odds->move(right, 0);
    development->move(right + odds->frameGeometry().width() + 10, 0);
    Settle();
    Save(Beside({&frame, odds, development}), out, QStringLiteral("beside_x") + ratio);
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        Save(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), out,
             QStringLiteral("screen_x") + ratio);

    // The standard form with the axis stepped to 3, and the canvases alone.
    frame.Action(kIdQuinellaStandard)->trigger();
    odds->NextAxis();
    odds->NextAxis();
    Settle();
    Save(odds->grab().toImage(), out, QStringLiteral("odds_standard_axis3_x") + ratio, 3);
    Save(odds->Canvas(), out, QStringLiteral("odds_canvas_x") + ratio);
    Save(development->grab().toImage(), out, QStringLiteral("development_x") + ratio, 3);
    std::printf("messages: %zu\n", notifier.messages.size());
    return 0;
}

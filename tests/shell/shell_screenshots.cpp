// Saves pictures of the main window and its dialogs for a look by eye:
//   shell_screenshots RUNNERFILE OUTDIR
// Runs on any platform plugin (offscreen or a virtual X server); the settings store is a
// temporary folder.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QTimer>
#include <QtTest>
#include <cstdio>

#include "QtTestSupport.h"
#include "data/NuvraDoc.h"
#include "qt/FontSetup.h"
#include "qt/QtSettingsStore.h"
#include "shell/AboutDlg.h"
#include "shell/MainFrame.h"
#include "shell/SplashDlg.h"
#include "table/NuvraView.h"

namespace {

void Save(const QPixmap& picture, const QString& dir, const char* name, int zoom = 1) {
    QPixmap out = zoom == 1 ? picture : picture.scaled(picture.size() * zoom);
    const QString path = QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    std::printf("%s %s\n", out.save(path) ? "saved" : "FAILED", qPrintable(path));
}

void Settle() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

}  // namespace

int main(int argc, char** argv) {
    TestSettingsFolder settings;
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: shell_screenshots RUNNERFILE OUTDIR\n");
        return 2;
    }
    const QString runner = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    InstallFontSubstitutions();

    QtSettingsStore store;
    RecordingNotifier notifier;
    CNuvraDoc doc(store, notifier);
    doc.OnNewDocument();
    CMainFrame frame(doc, store);
    frame.show();
    frame.OpenDay(runner);
    Settle();
    Save(frame.grab(), out, "main_first_race");
    Save(frame.grab(QRect(0, 0, 330, 130)), out, "main_bars_zoom", 3);

    // A sorted race: the third race, sorted by a click on the third heading.
    for (int i = 0; i < 2; ++i) {
        frame.Action(32778)->trigger();
        frame.OnIdle();
    }
    QWidget* viewport = frame.View()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(240, 6));  // 単勝ky
    Settle();
    Save(frame.grab(), out, "main_sorted_race");

    frame.resize(1100, 500);
    Settle();
    Save(frame.grab(), out, "main_wide");

    QMenu* menu = frame.TableContextMenu();
    frame.UpdateCommandStates();
    menu->popup(frame.mapToGlobal(QPoint(100, 200)));
    Settle();
    Save(menu->grab(), out, "context_menu");
    menu->hide();

    for (QMenu* m : frame.findChildren<QMenu*>(QStringLiteral("viewMenu"))) {
        m->popup(frame.mapToGlobal(QPoint(120, 20)));
        Settle();
        Save(m->grab(), out, "view_menu");
        m->hide();
    }

    CAboutDlg about(store, &frame);
    about.show();
    Settle();
    Save(about.grab(), out, "about_box");
    Save(about.grab(), out, "about_box_zoom", 2);
    about.hide();

    CSplashDlg splash(&frame, CSplashDlg::Kind::StartUp);
    splash.show();
    Settle();
    Save(splash.grab(), out, "splash");
    std::printf("messages: %zu\n", notifier.messages.size());
    return 0;
}

#pragma once

// What the picture tools share: their two arguments, saving a picture, letting the windows
// settle, and the main window over a document and the settings store.
#include <QApplication>
#include <QDir>
#include <QString>
#include <QtTest>
#include <cstdio>

#include "QtTestSupport.h"
#include "document/NuvraDoc.h"
#include "qt/QtSettingsStore.h"
#include "shell/MainFrame.h"

// The runner file and the folder the pictures go to.
struct ScreenshotArguments {
    QString runner;
    QString out;
};

// False, after the usage line, when the arguments are missing.
inline bool ReadScreenshotArguments(int argc, char** argv, const char* tool,
                                    ScreenshotArguments* args) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNNERFILE OUTDIR\n", tool);
        return false;
    }
    args->runner = QString::fromLocal8Bit(argv[1]);
    args->out = QString::fromLocal8Bit(argv[2]);
    return true;
}

// Saves `picture` (a QImage or a QPixmap), zoomed, as dir/name.png and says so.
template <class Picture>
void SavePicture(const Picture& picture, const QString& dir, const QString& name, int zoom = 1) {
    const Picture out = zoom == 1 ? picture : picture.scaled(picture.size() * zoom);
    const QString path = QDir(dir).filePath(name + QStringLiteral(".png"));
    std::printf("%s %s\n", out.save(path) ? "saved" : "FAILED", qPrintable(path));
}

// A few rounds of the event loop, so that what was shown or moved is drawn.
inline void Settle(int waitMs = 30) {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(waitMs);
    }
}

// A new document over the settings store (in the settings folder), and the main window on it.
struct ScreenshotDoc {
    QtSettingsStore store;
    RecordingNotifier notifier;
    CNuvraDoc doc{store, notifier};
    ScreenshotDoc() { doc.OnNewDocument(); }
};
struct ScreenshotFrame : ScreenshotDoc {
    CMainFrame frame{doc, store};
};

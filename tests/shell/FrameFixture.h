#pragma once

// The main window over a document and the user's settings store, as the shell's tests use it.
#include <QAction>
#include <QMenu>
#include <QString>
#include <memory>

#include "DocTestAccess.h"
#include "QtTestSupport.h"
#include "document/NuvraDoc.h"
#include "qt/QtSettingsStore.h"
#include "shell/MainFrame.h"
#include "table/NuvraView.h"

template <class NotifierType = RecordingNotifier>
struct BasicFrameFixture {
    QtSettingsStore store;
    NotifierType notifier;
    CNuvraDoc doc{store, notifier};
    std::unique_ptr<CMainFrame> frame;

    BasicFrameFixture() {
        doc.OnNewDocument();
        frame = std::make_unique<CMainFrame>(doc, store);
    }
    ~BasicFrameFixture() { frame.reset(); }
    // Exit and start again on the same settings folder.
    void Restart() {
        frame.reset();
        store.Sync();
        frame = std::make_unique<CMainFrame>(doc, store);
    }
    // The bundled sample day, its first race shown.
    void OpenSampleDay(bool show = true) {
        if (show) frame->show();
        frame->OpenDay(QStringLiteral(KEBARIO_SAMPLES_DIR "/KYB261219.txt"));
        frame->OnIdle();
    }
    QAction* A(int id) const { return frame->Action(id); }
    // The race table and the context menus, found by their object names.
    CNuvraView* View() const { return frame->findChild<CNuvraView*>(QStringLiteral("nuvraView")); }
    QMenu* TableMenu() const {
        return frame->findChild<QMenu*>(QStringLiteral("tableContextMenu"));
    }
    QMenu* OddsMenu() const { return frame->findChild<QMenu*>(QStringLiteral("oddsContextMenu")); }
};

using FrameFixture = BasicFrameFixture<>;

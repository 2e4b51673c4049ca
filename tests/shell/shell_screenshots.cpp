// Saves pictures of the main window and its dialogs for a look by eye:
//   shell_screenshots RUNNERFILE OUTDIR
// Runs on any platform plugin (offscreen or a virtual X server); the settings store is a
// temporary folder.
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>

#include "ScreenshotSupport.h"
#include "data/UserStore.h"
#include "document/NuvraDoc.h"
#include "items/Columns.h"
#include "qt/FontSetup.h"
#include "shell/AboutDlg.h"
#include "shell/SplashDlg.h"
#include "table/DlgItemSelect.h"
#include "table/NuvraView.h"

namespace {

constexpr int kSettleMs = 20;  // shorter rounds than the other picture tools wait

}  // namespace

int main(int argc, char** argv) {
    TestSettingsFolder settings;
    QApplication app(argc, argv);
    ScreenshotArguments args;
    if (!ReadScreenshotArguments(argc, argv, "shell_screenshots", &args)) return 2;
    const QString& out = args.out;
    InstallFontSubstitutions();

    ScreenshotFrame window;
    CMainFrame& frame = window.frame;
    QtSettingsStore& store = window.store;
    const RecordingNotifier& notifier = window.notifier;
    frame.show();
    frame.OpenDay(args.runner);
    Settle(kSettleMs);
    SavePicture(frame.grab(), out, "main_first_race");
    SavePicture(frame.grab(QRect(0, 0, 330, 130)), out, "main_bars_zoom", 3);

    // A sorted race: the third race, sorted by a click on the third heading.
    for (int i = 0; i < 2; ++i) {
        frame.Action(32778)->trigger();
        frame.OnIdle();
    }
    QWidget* viewport = frame.findChild<CNuvraView*>(QStringLiteral("nuvraView"))->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(240, 6));  // 単勝ky
    Settle(kSettleMs);
    SavePicture(frame.grab(), out, "main_sorted_race");

    frame.resize(1100, 500);
    Settle(kSettleMs);
    SavePicture(frame.grab(), out, "main_wide");

    QMenu* menu = frame.findChild<QMenu*>(QStringLiteral("tableContextMenu"));
    frame.UpdateCommandStates();
    menu->popup(frame.mapToGlobal(QPoint(100, 200)));
    Settle(kSettleMs);
    SavePicture(menu->grab(), out, "context_menu");
    menu->hide();

    for (QMenu* m : frame.findChildren<QMenu*>(QStringLiteral("viewMenu"))) {
        m->popup(frame.mapToGlobal(QPoint(120, 20)));
        Settle(kSettleMs);
        SavePicture(m->grab(), out, "view_menu");
        m->hide();
    }

    CAboutDlg about(store, &frame);
    about.show();
    Settle(kSettleMs);
    SavePicture(about.grab(), out, "about_box");
    SavePicture(about.grab(), out, "about_box_zoom", 2);
    about.hide();

    CSplashDlg splash(&frame, CSplashDlg::Kind::StartUp);
    splash.show();
    Settle(kSettleMs);
    SavePicture(splash.grab(), out, "splash");
    splash.hide();

    // The fan's notes: a few marks (one doubtful), a horse memo, a race memo, row 2 current.
    MemoryUserStore notes;
    CNuvraDoc& doc = window.doc;
    doc.SetUserStore(&notes);
    const Mark marks[] = {Mark::Honmei, Mark::Taikou, Mark::Tanana, Mark::Renka, Mark::Keshi};
    for (int row = 0; row < 5; ++row) doc.SetMark(row, marks[row]);
    doc.SetHorseMemo(1, "道悪は得意。前走は出遅れ。");
    doc.SetRaceMemo("逃げ馬不在でスロー濃厚。内枠の先行馬から。");
    RunnerNote moved = notes.runners.at(doc.KeyOf(4));
    moved.horseName = "ベツノウマ";
    notes.runners[moved.key] = moved;
    doc.ReloadNotes();
    auto* view = frame.findChild<CNuvraView*>(QStringLiteral("nuvraView"));
    view->SetCurrentRow(2);
    view->setFocus();
    Settle(kSettleMs);
    SavePicture(frame.grab(), out, "main_with_marks");
    SavePicture(frame.grab(QRect(0, 0, 400, 260)), out, "main_with_marks_zoom", 2);
    // Scrolled down and right: the headings, 印, 馬枠 and 馬名 stay in place.
    frame.resize(700, 420);
    Settle(kSettleMs);
    view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    Settle(kSettleMs);
    SavePicture(frame.grab(), out, "main_scrolled");
    SavePicture(frame.grab(QRect(0, 120, 360, 110)), out, "main_scrolled_zoom", 2);

    // The fan's figures: two of them and a rank beside the items, sorted by the first.
    for (std::size_t row = 0; row < doc.Rows().size(); ++row) {
        const RunnerKey key = doc.KeyOf(static_cast<int>(row));
        notes.figures["スピード"].values[key] = 40 + (key.horse * 37 % 23) + 0.5 * (key.horse % 2);
        if (key.horse % 5 != 0) notes.figures["ペース"].values[key] = key.horse * 7 % 11 - 3;
    }
    notes.figures["スピード"].decimals = 1;
    doc.ReloadFigures();
    const int speed = FigureColumn("スピード");
    const int pace = FigureColumn("ペース");
    doc.SetColumnItems({0, 1, 5, speed, RankColumnOf(speed), pace, RankColumnOf(5), 2, 3});
    doc.SortByItem(true, speed, true);
    frame.resize(1100, 500);
    view->horizontalScrollBar()->setValue(0);
    view->verticalScrollBar()->setValue(0);
    Settle(kSettleMs);
    SavePicture(frame.grab(), out, "main_with_figures");
    CDlgItemSelect columns(doc.ColumnItems(), {speed, pace}, {"芝の中距離", "ダート"}, &frame);
    columns.show();
    if (auto* available = columns.findChild<QListWidget*>(QStringLiteral("availableList"))) {
        available->setCurrentRow(available->count() - 2);
        available->scrollToBottom();
    }
    Settle(kSettleMs);
    SavePicture(columns.grab(), out, "columns_dialog_figures");
    columns.hide();
    std::printf("messages: %zu\n", notifier.messages.size());
    return 0;
}

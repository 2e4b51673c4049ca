// Saves pictures of the column dialog and the composite sort dialog over the main window, and
// of the table after each, then of the data-file settings sheet, the file dialog, the print
// preview and the printer set-up, for a look by eye:
//   dialog_screenshots RUNNERFILE OUTDIR
// Under a virtual X server the pictures of the screen show the dialogs where they open; the
// settings store is a temporary folder.
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "ScreenshotSupport.h"
#include "qt/FileChooserDlg.h"
#include "qt/FontSetup.h"
#include "qt/QtText.h"
#include "race/SortDlg.h"
#include "table/DlgItemSelect.h"
#include "table/NuvraView.h"

namespace {

// The frame with whatever stands over it: the screen where there is one, else the frame.
QPixmap Scene(QWidget& frame, QWidget* dialog) {
    QScreen* screen = frame.screen();
    if (QGuiApplication::platformName() != QStringLiteral("offscreen") && screen)
        return screen->grabWindow(0, frame.x(), frame.y(), frame.frameGeometry().width(),
                                  frame.frameGeometry().height());
    QPixmap scene = frame.grab();
    if (dialog) {
        QPainter p(&scene);
        p.drawPixmap(frame.mapFromGlobal(dialog->mapToGlobal(QPoint(0, 0))), dialog->grab());
    }
    return scene;
}

void Choose(QComboBox* list, int item) {
    list->setCurrentIndex(item);
    emit list->activated(item);
}

}  // namespace

int main(int argc, char** argv) {
    TestSettingsFolder settings;
    QApplication app(argc, argv);
    ScreenshotArguments args;
    if (!ReadScreenshotArguments(argc, argv, "dialog_screenshots", &args)) return 2;
    const QString& out = args.out;
    InstallFontSubstitutions();

    ScreenshotFrame window;
    CMainFrame& frame = window.frame;
    const RecordingNotifier& notifier = window.notifier;
    frame.move(0, 0);
    frame.resize(900, 560);
    frame.show();
    frame.OpenDay(args.runner);
    Settle();

    // The column dialog: the user picks IDM(KYA) in a list of fourteen, adds it, and moves it.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CDlgItemSelect*>(QApplication::activeModalWidget());
        if (!dialog) return;
        Settle();
        SavePicture(Scene(frame, dialog), out, "columns_dialog_open");
        auto* shown = dialog->findChild<QListWidget*>(QStringLiteral("shownList"));
        auto* available = dialog->findChild<QListWidget*>(QStringLiteral("availableList"));
        shown->setCurrentRow(14);
        dialog->findChild<QPushButton*>(QStringLiteral("removeButton"))->click();
        available->setCurrentRow(18);  // 激走指数
        dialog->findChild<QPushButton*>(QStringLiteral("addButton"))->click();
        shown->setCurrentRow(14);
        for (int i = 0; i < 12; ++i)
            dialog->findChild<QPushButton*>(QStringLiteral("upButton"))->click();
        Settle();
        SavePicture(Scene(frame, dialog), out, "columns_dialog_changed");
        SavePicture(dialog->grab(), out, "columns_dialog");
        available->setCurrentRow(0);
        Settle();
        if (auto* help = dialog->findChild<QLabel*>(QStringLiteral("helpText"))) {
            const QPixmap text = help->grab();
            SavePicture(text.scaled(text.size() * 3), out, "columns_help_zoom");
        }
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    TriggerAction(&frame, "actionColumns");
    Settle();
    SavePicture(Scene(frame, nullptr), out, "columns_table_after");

    // The composite sort: 上昇度 down, IDM(KYA) down, horse number up.
    TriggerAction(&frame, "actionCompositeSort");
    Settle();
    auto* sort = frame.findChild<CSortDlg*>();
    if (!sort) return 1;
    SavePicture(Scene(frame, sort), out, "sort_dialog_open");
    auto* first = sort->findChild<QComboBox*>(QStringLiteral("sortList1"));
    Choose(first, first->findText(QStringLiteral("上昇度")));
    auto* second = sort->findChild<QComboBox*>(QStringLiteral("sortList2"));
    Choose(second, second->findText(QStringLiteral("IDM(KYA)")));
    auto* third = sort->findChild<QComboBox*>(QStringLiteral("sortList3"));
    Choose(third, third->findText(QStringLiteral("矢印ｺｰﾄﾞ")));
    Settle();
    SavePicture(Scene(frame, sort), out, "sort_dialog_chosen");
    SavePicture(sort->grab(), out, "sort_dialog");
    third->showPopup();
    Settle();
    SavePicture(Scene(frame, sort), out, "sort_dialog_popup");
    third->hidePopup();
    sort->findChild<QPushButton*>(QStringLiteral("startSortButton"))->click();
    sort->findChild<QPushButton*>(QStringLiteral("okButton"))->click();  // hides it
    Settle();
    SavePicture(Scene(frame, nullptr), out, "sort_table_after");
    // The data-file settings sheet, each page, then cancelled.
    QTimer::singleShot(0, [&] {
        QWidget* sheet = QApplication::activeModalWidget();
        if (!sheet) return;
        Settle();
        SavePicture(sheet->grab(), out, "settings_sheet_page1");
        if (auto* tabs = sheet->findChild<QTabWidget*>()) {
            tabs->setCurrentIndex(1);
            Settle();
            SavePicture(sheet->grab(), out, "settings_sheet_page2");
        }
        sheet->close();
    });
    TriggerAction(&frame, "actionDataSettings");
    Settle();

    // The file dialog of the figures' import: the program's own where the desktop has none,
    // opened in the runner file's folder with every file shown, then cancelled.
    QTimer::singleShot(0, [&] {
        QWidget* chooser = QApplication::activeModalWidget();
        if (!chooser) return;
        if (auto* own = qobject_cast<CFileChooserDlg*>(chooser)) {
            own->SetInitialPath(NativeFromPath(QFileInfo(args.runner).absolutePath()));
            own->SelectNameFilter(QStringLiteral("すべてのﾌｧｲﾙ (*)"));
            Settle();
            SavePicture(own->grab(), out, "file_chooser_open");
        }
        chooser->close();
    });
    TriggerAction(&frame, "actionImportFigures");
    Settle();

    // The print preview on today's paper, the printer set-up turned to landscape, and the
    // preview after it.
    auto previewShot = [&](const char* name) {
        QTimer::singleShot(0, [&, name] {
            QWidget* preview = QApplication::activeModalWidget();
            if (!preview) return;
            Settle();
            SavePicture(preview->grab(), out, name);
            preview->close();
        });
        TriggerAction(&frame, "actionPrintPreview");
        Settle();
    };
    previewShot("print_preview");
    QTimer::singleShot(0, [&] {
        QWidget* setup = QApplication::activeModalWidget();
        if (!setup) return;
        Settle();
        SavePicture(setup->grab(), out, "printer_setup");
        setup->findChild<QRadioButton*>(QStringLiteral("landscapeButton"))->click();
        Settle();
        SavePicture(setup->grab(), out, "printer_setup_landscape");
        setup->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    TriggerAction(&frame, "actionPrinterSetup");
    Settle();
    previewShot("print_preview_landscape");
    std::printf("messages: %zu\n", notifier.messages.size());
    return 0;
}

// The commands that take a race out of the program: print, print preview, printer set-up and
// the CSV export.
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "document/NuvraDoc.h"
#include "qt/QtText.h"
#include "shell/MainFrame.h"
#include "table/CsvFile.h"
#include "table/NuvraView.h"
#include "table/RaceSheetPainter.h"
#include "table/SheetPdf.h"
#include "table/TableCsv.h"

namespace {

const QString kCsvUtf8Filter = QStringLiteral("CSV UTF-8 (BOM付き) (*.csv)");
const QString kCsvSjisFilter = QStringLiteral("CSV Shift-JIS (*.csv)");

// The print dialogs offer what a one-page document has: no ranges, no selection.
void OnePageOnly(QPrintDialog& dialog) {
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(1, 1);
}

}  // namespace

QPrinter& CMainFrame::Printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // A4 portrait; the sheet's origin is the printable area's corner, as on any printer.
        printer_->setPageSize(QPageSize(QPageSize::A4));
        printer_->setPageOrientation(QPageLayout::Portrait);
        printer_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        printer_->setDocName(QStringLiteral("ケバリオ新聞"));
        printer_->setFromTo(1, 1);
    }
    return *printer_;
}

bool CMainFrame::PrintSheet(QPrinter& printer) {
    return PrintSheet(printer, RaceSheetFonts());
}

bool CMainFrame::PrintSheet(QPrinter& printer, const RaceSheetFonts& fonts) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    MapToTenthsOfMillimetre(painter, doc_);
    DrawRaceSheet(painter, doc_, doc_.ColumnItems(), fonts);
    return painter.end();
}

void CMainFrame::OnPrint() {
    QPrinter& printer = Printer();
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("printDialog"));
    OnePageOnly(dialog);
    if (dialog.exec() != QDialog::Accepted) return;
    if (!PrintSheet(printer))
        doc_.GetNotifier().Notify(
            ToSjisBytes(QStringLiteral("印刷できませんでした。ﾌﾟﾘﾝﾀの設定を確かめてください。")),
            NotifyIcon::Exclamation);
}

void CMainFrame::OnPrintPreview() {
    QPrintPreviewDialog dialog(&Printer(), this);
    dialog.setObjectName(QStringLiteral("printPreview"));
    dialog.setWindowTitle(QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ"));
    // Made on the first request, kept while the dialog lasts.
    std::unique_ptr<RaceSheetFonts> fonts;
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, &fonts](QPrinter* printer) {
        if (!fonts) fonts = std::make_unique<RaceSheetFonts>();
        PrintSheet(*printer, *fonts);
    });
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    if (preview) {
        if (previewPages_ == 2)
            preview->setFacingPagesViewMode();
        else
            preview->setSinglePageViewMode();
    }
    dialog.resize(760, 900);
    dialog.exec();
    // The page count the user left the preview with is kept, as once per page button.
    if (preview) {
        const auto mode = preview->viewMode();
        if (mode == QPrintPreviewWidget::FacingPagesView)
            previewPages_ = 2;
        else if (mode == QPrintPreviewWidget::SinglePageView && previewPages_ != 0)
            previewPages_ = 1;
    }
}

void CMainFrame::OnPrinterSetup() {
    // Qt's print dialog is where a printer and its paper are chosen; nothing is printed here.
    QPrintDialog dialog(&Printer(), this);
    dialog.setObjectName(QStringLiteral("printerSetupDialog"));
    dialog.setWindowTitle(QStringLiteral("ﾌﾟﾘﾝﾀ設定"));
    OnePageOnly(dialog);
    dialog.exec();
}

bool CMainFrame::RaceShown() const {
    return doc_.Day().runnerDataLoaded && !doc_.Rows().empty();
}

std::optional<CsvTarget> CMainFrame::ChooseCsvTarget() {
    const std::optional<SaveChoice> choice = dialogs_->ChooseSaveFile(
        this, QStringLiteral("CSV形式で保存"), {kCsvUtf8Filter, kCsvSjisFilter},
        QStringLiteral("csv"), QStringLiteral("race.csv"));
    if (!choice) return {};
    const CsvEncoding encoding =
        choice->nameFilter == kCsvSjisFilter ? CsvEncoding::ShiftJis : CsvEncoding::Utf8WithBom;
    return CsvTarget{choice->path, encoding};
}

void CMainFrame::OnCsvExport() {
    if (!RaceShown()) return;
    const std::optional<CsvTarget> target = ChooseCsvTarget();
    if (!target) return;
    QString error;
    // A day with marks or memos saves them too; any other day's file is as it always was.
    const std::string csv = BuildTableCsv(doc_, doc_.ColumnItems(), doc_.HasNotes());
    if (!SaveCsv(target->path, csv, target->encoding, &error))
        doc_.GetNotifier().Notify(
            ToSjisBytes(QStringLiteral("%1 に保存できませんでした。\n%2").arg(target->path, error)),
            NotifyIcon::Exclamation);
}

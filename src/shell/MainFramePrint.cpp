// The commands that take a race out of the program: print, print preview, printer set-up and
// the CSV export.
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "data/SaveFile.h"
#include "document/NuvraDoc.h"
#include "qt/FileDialogs.h"
#include "qt/QtText.h"
#include "settings/DataFileNames.h"
#include "shell/DlgPrinterSetup.h"
#include "shell/MainFrame.h"
#include "table/CsvFile.h"
#include "table/NuvraView.h"
#include "table/PdfTextMap.h"
#include "table/RaceSheetPainter.h"
#include "table/SheetPdf.h"
#include "table/TableCsv.h"

namespace {

// Where the last CSV went: the folder's bytes.
constexpr const char* kCsvSection = "Settings";
constexpr const char* kCsvFolder = "CsvFolder";

bool IsFolder(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder a saved file went to, made absolute: a bare name went to the working folder.
std::string FolderOfFile(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == 0) return "/";
    if (slash != std::string::npos && path[0] == '/') return path.substr(0, slash);
    char* cwd = ::getcwd(nullptr, 0);
    const std::string work = cwd ? cwd : ".";
    std::free(cwd);
    return slash == std::string::npos ? work : work + "/" + path.substr(0, slash);
}

// The print dialogs offer what a one-page document has: no ranges, no selection.
void OnePageOnly(QPrintDialog& dialog) {
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(1, 1);
}

// Whether a PDF the printer wrote ends as a whole one does: its last cross-reference table
// stands where the trailer says. Qt's PDF engine does not report a failed write (a full
// disk), and every later write fails too, so a cut-off file lacks this end.
// Gives the PDF the printer wrote the text of its vertical columns, as --sheet does. The map is
// an incremental update: it is appended, and checked whole again.
void MapVerticalText(SaveFile& file, const std::vector<VerticalRun>& runs);

bool PdfLooksWhole(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size < 64) return false;
    char tail[64];
    const off_t tailAt = st.st_size - off_t(sizeof tail);
    if (::pread(fd, tail, sizeof tail, tailAt) != ssize_t(sizeof tail)) return false;
    const std::string end(tail, sizeof tail);
    const std::size_t word = end.rfind("startxref");
    if (word == std::string::npos || end.find("%%EOF", word) == std::string::npos) return false;
    const long long xrefAt = std::atoll(end.c_str() + word + 9);
    char xref[4];
    return xrefAt > 0 && xrefAt < tailAt && ::pread(fd, xref, 4, xrefAt) == 4 &&
           std::string_view(xref, 4) == "xref";
}

void MapVerticalText(SaveFile& file, const std::vector<VerticalRun>& runs) {
    const int fd = file.Descriptor();
    struct stat st;
    if (runs.empty() || ::fstat(fd, &st) != 0) return;
    QByteArray written(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    if (::pread(fd, written.data(), written.size(), 0) != ssize_t(written.size())) return;
    const QByteArray mapped = WithVerticalTextMapped(written, runs);
    if (mapped.size() <= written.size() || !mapped.startsWith(written)) return;
    if (::lseek(fd, 0, SEEK_END) < 0) return file.Fail(errno);
    const QByteArray added = mapped.sliced(written.size());
    if (file.Write(std::string_view(added.constData(), added.size())) && !PdfLooksWhole(fd))
        file.Fail(ENOSPC);
}

bool DrawSheet(QPrinter& printer, const CNuvraDoc& doc, const RaceSheetFonts& fonts) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    MapSheetToPage(painter, doc);
    DrawRaceSheet(painter, doc, doc.ColumnItems(), fonts);
    return painter.end();
}

// One page per race, each chosen as the race lists choose it (its venue first, so that its
// rows are the file's order), as `--sheet --all` draws them.
bool DrawSheets(QPrinter& printer, CNuvraDoc& doc, const RaceSheetFonts& fonts,
                const std::vector<DayRaceEntry>* races) {
    if (!races) return DrawSheet(printer, doc, fonts);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    bool ok = true;
    for (std::size_t i = 0; i < races->size() && ok; ++i) {
        doc.ChooseVenue((*races)[i].venueText);
        doc.ChooseRace((*races)[i].raceLabel);
        if (i > 0 && !printer.newPage()) ok = false;
        if (!ok) break;
        painter.save();
        MapSheetToPage(painter, doc);
        DrawRaceSheet(painter, doc, doc.ColumnItems(), fonts);
        painter.restore();
    }
    return painter.end() && ok;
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

bool CMainFrame::PrintSheet(QPrinter& printer, QString* fileError) {
    return PrintSheet(printer, RaceSheetFonts(), fileError);
}

bool CMainFrame::PrintSheet(QPrinter& printer, const RaceSheetFonts& fonts, QString* fileError,
                            const std::vector<DayRaceEntry>* races) {
    const QString outputFile = printer.outputFileName();
    if (printer.outputFormat() != QPrinter::PdfFormat || outputFile.isEmpty())
        return DrawRaceSheets(printer, fonts, races);
    // To a file: written beside it and put in place only when whole, so a full disk leaves
    // the old file (or none) and says so. The printer writes through the save file's
    // descriptor, which names the file whatever bytes its folder's name has.
    SaveFile file(NativeFromPath(outputFile));
    bool ok = file.Open();
    if (ok) {
        printer.setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(file.Descriptor()));
        // Fonts of its own that keep the vertical columns, for the file's text map.
        RaceSheetFonts fileFonts;
        std::vector<VerticalRun> runs;
        fileFonts.KeepVerticalRuns(&runs);
        const bool drawn = DrawRaceSheets(printer, fileFonts, races);
        printer.setOutputFileName(outputFile);
        if (!drawn) file.Fail(EIO);
        if (!PdfLooksWhole(file.Descriptor()))
            file.Fail(ENOSPC);
        else
            MapVerticalText(file, runs);
        ok = file.Commit();
    }
    if (!ok && fileError) {
        const SaveErrorText reason = SaveErrorTexts(file.Cause(), file.Errno());
        *fileError = QStringLiteral("%1 に保存できませんでした。\n%2")
                         .arg(outputFile, FromUtf8(reason.japanese));
    }
    return ok;
}

bool CMainFrame::DrawRaceSheets(QPrinter& printer, const RaceSheetFonts& fonts,
                                const std::vector<DayRaceEntry>* races) {
    if (!races) return DrawSheet(printer, doc_, fonts);
    // The races are chosen in turn; the one shown comes back with its order and current row.
    const std::string venue = doc_.SelectedVenueText(), race = doc_.SelectedRaceText();
    const std::vector<SortDescription> sorts = doc_.SortHistory();
    const int row = view_->CurrentRow();
    const int horse = row >= 0 && row < int(doc_.Rows().size()) ? doc_.Rows()[row].horseNumber : -1;
    printingAll_ = true;
    const bool drawn = DrawSheets(printer, doc_, fonts, races);
    printingAll_ = false;
    doc_.ChooseVenue(venue);
    doc_.ChooseRace(race);
    for (const SortDescription& sort : sorts) doc_.ApplySort(sort);
    for (std::size_t i = 0; i < doc_.Rows().size(); ++i)
        if (doc_.Rows()[i].horseNumber == horse) view_->SetCurrentRow(int(i));
    return drawn;
}

void CMainFrame::OnPrint() {
    PrintWithDialog(nullptr);
}

void CMainFrame::PrintWithDialog(const std::vector<DayRaceEntry>* races) {
    QPrinter& printer = Printer();
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("printDialog"));
    OnePageOnly(dialog);
    // Every page or none: a range would be the dialog's to keep, not the pages'.
    if (races) dialog.setMinMax(1, std::max(1, int(races->size())));
    if (dialog.exec() != QDialog::Accepted) return;
    QString fileError;
    if (PrintSheet(printer, RaceSheetFonts(), &fileError, races)) return;
    if (!fileError.isEmpty())
        doc_.GetNotifier().NotifyUtf8(ToUtf8(fileError), NotifyIcon::Exclamation);
    else
        doc_.GetNotifier().Notify(
            ToSjisBytes(QStringLiteral("印刷できませんでした。ﾌﾟﾘﾝﾀの設定を確かめてください。")),
            NotifyIcon::Exclamation);
}

void CMainFrame::OnPrintPreview() {
    PreviewSheets(nullptr);
}

void CMainFrame::PreviewSheets(const std::vector<DayRaceEntry>* races) {
    QPrintPreviewDialog dialog(&Printer(), this);
    dialog.setObjectName(QStringLiteral("printPreview"));
    dialog.setWindowTitle(QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ"));
    // Made on the first request, kept while the dialog lasts.
    std::unique_ptr<RaceSheetFonts> fonts;
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* printer) {
        if (!fonts) fonts = std::make_unique<RaceSheetFonts>();
        // The preview's own pages go through a recording engine; its print button to a PDF
        // file goes the way Ctrl+P does, so that the file gets its text map and a full disk
        // is said.
        const QPaintEngine* engine = printer->paintEngine();
        if (!engine || engine->type() != QPaintEngine::Pdf) {
            DrawRaceSheets(*printer, *fonts, races);
            return;
        }
        QString fileError;
        if (!PrintSheet(*printer, *fonts, &fileError, races) && !fileError.isEmpty())
            doc_.GetNotifier().NotifyUtf8(ToUtf8(fileError), NotifyIcon::Exclamation);
    });
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    if (preview) {
        if (previewPages_ == 2)
            preview->setFacingPagesViewMode();
        else
            preview->setSinglePageViewMode();
    }
    // Its usual size where the screen has room; otherwise what the screen offers, less room
    // for the window's frame.
    QSize size(760, 900);
    if (const QScreen* screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
    dialog.resize(size);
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
    // The choice serves every print and preview after it, for the rest of the session.
    QPrinter& printer = Printer();
    CDlgPrinterSetup dialog(ChoiceOf(printer), this);
    if (const std::optional<PrinterChoice> choice = dialog.Ask()) ApplyChoice(printer, *choice);
}

bool CMainFrame::RaceShown() const {
    return Day().runnerDataLoaded && !doc_.Rows().empty();
}

std::optional<CsvTarget> CMainFrame::ChooseCsvTarget() {
    // Named after the day and race, in the folder of the last save while it is there; else
    // the working folder, as the dialog takes a bare name.
    const std::string name = ProposedCsvName(Day().dataPaths[PathSlot::Kya],
                                             doc_.SelectedVenueText(), doc_.SelectedRaceText());
    const std::string folder = settings_.GetText(kCsvSection, kCsvFolder, "");
    const std::string initial = IsFolder(folder) ? folder + "/" + name : name;
    const std::optional<SaveChoice> choice = dialogs_->ChooseSaveFile(
        this, QStringLiteral("CSV形式で保存"), {CsvUtf8Filter(), CsvSjisFilter()},
        QStringLiteral("csv"), PathFromNative(initial));
    if (!choice) return {};
    const CsvEncoding encoding =
        choice->nameFilter == CsvSjisFilter() ? CsvEncoding::ShiftJis : CsvEncoding::Utf8WithBom;
    return CsvTarget{choice->path, choice->NativePath(), encoding};
}

void CMainFrame::OnCsvExport() {
    if (!RaceShown()) return;
    const std::optional<CsvTarget> target = ChooseCsvTarget();
    if (!target) return;
    QString error;
    // A day with marks or memos saves them too; any other day's file is as it always was.
    // Saved for Excel: no cell of it may be taken for a formula.
    const std::string csv = ExcelSafeCsv(BuildTableCsv(doc_, doc_.ColumnItems(), doc_.HasNotes()));
    // The file's name is shown as the dialog gave it; Shift-JIS would lose what it lacks.
    if (!SaveCsv(target->native, csv, target->encoding, &error)) {
        doc_.GetNotifier().NotifyUtf8(
            ToUtf8(QStringLiteral("%1 に保存できませんでした。\n%2").arg(target->path, error)),
            NotifyIcon::Exclamation);
        return;
    }
    // The next save opens here; the store is told only of a new folder.
    const std::string folder = FolderOfFile(target->native);
    if (settings_.GetText(kCsvSection, kCsvFolder, "") != folder)
        settings_.SetText(kCsvSection, kCsvFolder, folder);
}

#include "table/SheetPdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <cerrno>
#include <string_view>

#include "document/NuvraDoc.h"
#include "qt/AppIdentity.h"
#include "table/PageMapping.h"
#include "table/PdfTextMap.h"
#include "table/SheetFit.h"

void MapSheetToPage(QPainter& painter, const CNuvraDoc& doc) {
    const QPaintDevice* device = painter.device();
    const int dpiX = device->logicalDpiX(), dpiY = device->logicalDpiY();
    MapPage(painter, doc.GetExtent(), dpiX, dpiY);
    const SheetPlacement placement =
        FitSheet(device->width() * 254.0 / dpiX, device->height() * 254.0 / dpiY);
    // A page that holds the sheet keeps the plain mapping, so its output stays as it was.
    if (placement.TrueSize()) return;
    painter.translate(placement.left, placement.top);
    painter.scale(placement.scale, placement.scale);
}

SheetPdf::SheetPdf(std::string nativePath) : file_(std::move(nativePath)) {}

SheetPdf::~SheetPdf() {
    if (painter_) painter_->end();
    writer_.reset();
    file_.Cancel();
}

bool SheetPdf::Open() {
    if (!file_.Open()) return false;
    // The pages are kept in memory: their text map is completed before the file is written.
    device_ = std::make_unique<QBuffer>();
    device_->open(QIODevice::WriteOnly);
    writer_ = std::make_unique<QPdfWriter>(device_.get());
    writer_->setCreator(ApplicationName());
    writer_->setTitle(QStringLiteral("ケバリオ新聞　Nuvra版"));
    // The sheet's own margins are part of its drawing: the page is used from its corner.
    writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    writer_->setResolution(1200);
    return true;
}

void SheetPdf::AddPage(const CNuvraDoc& doc, const std::vector<int>& columnItems) {
    if (!writer_) return;
    if (!painter_) {
        painter_ = std::make_unique<QPainter>(writer_.get());
        fonts_ = std::make_unique<RaceSheetFonts>();
        fonts_->KeepVerticalRuns(&runs_);
    } else {
        writer_->newPage();
    }
    painter_->save();
    MapSheetToPage(*painter_, doc);
    DrawRaceSheet(*painter_, doc, columnItems, *fonts_);
    painter_->restore();
    ++pages_;
}

bool SheetPdf::Commit() {
    if (!writer_) return false;
    if (!painter_) painter_ = std::make_unique<QPainter>(writer_.get());  // an empty page
    const bool ended = painter_->end();
    painter_.reset();
    writer_.reset();
    if (!ended) file_.Fail(EIO);
    const QByteArray pdf = WithVerticalTextMapped(device_->data(), runs_);
    device_.reset();
    if (ended) file_.Write(std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
    // False after any failed write, the file taken away.
    return file_.Commit();
}

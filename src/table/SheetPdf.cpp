#include "table/SheetPdf.h"

#include <QPageLayout>
#include <QPageSize>

#include "document/NuvraDoc.h"
#include "qt/AppIdentity.h"
#include "table/PageMapping.h"

void MapToTenthsOfMillimetre(QPainter& painter, const CNuvraDoc& doc) {
    const QPaintDevice* device = painter.device();
    MapPage(painter, doc.GetExtent(), device->logicalDpiX(), device->logicalDpiY());
}

SheetPdf::SheetPdf(const QString& path) : file_(path) {}

SheetPdf::~SheetPdf() {
    if (painter_) painter_->end();
    file_.cancelWriting();
}

bool SheetPdf::Open() {
    if (!file_.open(QIODevice::WriteOnly)) {
        error_ = file_.errorString();
        return false;
    }
    writer_ = std::make_unique<QPdfWriter>(&file_);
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
    } else {
        writer_->newPage();
    }
    painter_->save();
    MapToTenthsOfMillimetre(*painter_, doc);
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
    if (!ended || file_.error() != QFileDevice::NoError) {
        error_ = file_.errorString();
        file_.cancelWriting();
        return false;
    }
    if (!file_.commit()) {
        error_ = file_.errorString();
        return false;
    }
    return true;
}

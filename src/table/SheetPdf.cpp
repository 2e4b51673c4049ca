#include "table/SheetPdf.h"

#include <QPageLayout>
#include <QPageSize>
#include <cerrno>
#include <string_view>

#include "document/NuvraDoc.h"
#include "qt/AppIdentity.h"
#include "table/PageMapping.h"

void MapToTenthsOfMillimetre(QPainter& painter, const CNuvraDoc& doc) {
    const QPaintDevice* device = painter.device();
    MapPage(painter, doc.GetExtent(), device->logicalDpiX(), device->logicalDpiY());
}

namespace {

// The PDF writer's device: it writes in pieces of many small writes, gathered here and written
// to the save file, which keeps the first failure (a full disk) with its cause.
class SaveFileDevice : public QIODevice {
  public:
    explicit SaveFileDevice(SaveFile& file) : file_(file) {}
    bool Finish() { return Drain(); }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        buffer_.append(data, static_cast<std::size_t>(size));
        if (buffer_.size() >= kPiece && !Drain()) return -1;
        return size;
    }

  private:
    static constexpr std::size_t kPiece = 1 << 16;
    bool Drain() {
        const bool ok = file_.Write(buffer_);
        buffer_.clear();
        return ok;
    }

    SaveFile& file_;
    std::string buffer_;
};

}  // namespace

SheetPdf::SheetPdf(std::string nativePath) : file_(std::move(nativePath)) {}

SheetPdf::~SheetPdf() {
    if (painter_) painter_->end();
    writer_.reset();
    file_.Cancel();
}

bool SheetPdf::Open() {
    if (!file_.Open()) return false;
    device_ = std::make_unique<SaveFileDevice>(file_);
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
    const bool written = static_cast<SaveFileDevice&>(*device_).Finish();
    device_.reset();
    if (!ended || !written) file_.Fail(EIO);
    // False after any failed write, the file taken away.
    return file_.Commit();
}

#pragma once

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "data/SaveFile.h"
#include "table/RaceSheetPainter.h"
#include "table/VerticalText.h"

class CNuvraDoc;

// Race sheets as a vector PDF (the text stays text), A4 portrait, one page per sheet. The
// pages go to a file beside the target that replaces it only when all went well, so a failed
// run never leaves a half-written file under the target's name. The path is the file system's
// bytes.
class SheetPdf {
  public:
    explicit SheetPdf(std::string nativePath);
    ~SheetPdf();  // without Commit, the target stays as it was

    // False when the file cannot be made; Error() says why.
    bool Open();
    // Draws the current race's sheet on a new page.
    void AddPage(const CNuvraDoc& doc, const std::vector<int>& columnItems);
    // Finishes the document and puts it in place; false with Error() when that failed.
    bool Commit();
    // Why it failed, in Japanese and English.
    SaveErrorText Error() const { return SaveErrorTexts(file_.Cause(), file_.Errno()); }

  private:
    SaveFile file_;
    std::unique_ptr<QBuffer> device_;  // the whole document, written to file_ at the end
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<RaceSheetFonts> fonts_;  // made with the first page, kept for the rest
    std::vector<VerticalRun> runs_;          // the vertical columns drawn, for the text map
    int pages_ = 0;
};

// Maps a painter onto its device in 0.1 mm units, the document's page at the device's logical
// DPI as the table view maps the screen, and places the sheet on the device's area as FitSheet
// says: unchanged where the area holds it, shrunk and centred where it would be cut.
void MapSheetToPage(QPainter& painter, const CNuvraDoc& doc);

#pragma once

#include <memory>
#include <vector>

#include "table/SheetFit.h"  // the area the sheet covers

struct VerticalRun;

class CNuvraDoc;
class QPainter;

// The fonts a sheet is drawn in, with the vertical text's shaping tables. Making them reads
// whole tables of the font, so an export, a print job or a preview makes them once for all
// its pages. They do not depend on the device drawn on.
class RaceSheetFonts {
  public:
    RaceSheetFonts();
    ~RaceSheetFonts();
    RaceSheetFonts(const RaceSheetFonts&) = delete;
    RaceSheetFonts& operator=(const RaceSheetFonts&) = delete;

    struct Set;
    const Set& Get() const { return *set_; }
    // Keeps every vertical column drawn from now on in the log (none: stops), for a PDF's
    // text map.
    void KeepVerticalRuns(std::vector<VerticalRun>* log);

  private:
    std::unique_ptr<Set> set_;
};

// The one-page race sheet "ケバリオ新聞　Nuvra版" of the current race, drawn at true size
// (0.1 mm units) with a painter that is already mapped so. The printed page, the print preview
// and the PDF export all draw it through this function. It only reads the document.
//
// columnItems: the shown columns (item numbers) in display order. Every shown column has its
// header cell, so their count bounds the item rows, whether or not the table was drawn.
void DrawRaceSheet(QPainter& painter, const CNuvraDoc& doc, const std::vector<int>& columnItems,
                   const RaceSheetFonts& fonts);
// The same with fonts of its own, for a single sheet.
void DrawRaceSheet(QPainter& painter, const CNuvraDoc& doc, const std::vector<int>& columnItems);

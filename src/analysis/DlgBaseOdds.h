#pragma once

#include <array>
#include <vector>

#include "analysis/OddsPanels.h"
#include "analysis/ToolWindow.h"
#include "document/DocView.h"
#include "document/RaceOdds.h"

class CNuvraDoc;
class QPushButton;

// "基準ｵｯｽﾞ": the base odds of the current race, win, place and the quinella odds of one axis
// horse, on a canvas of three panels. A view of the document: every update of the race refreshes
// it, visible or not.
class CDlgBaseOdds : public CToolWindow, public DocView {
    Q_OBJECT
  public:
    // The canvas, its panels and where it is copied, in device-independent pixels.
    static constexpr int kCanvasWidth = 182;
    static constexpr int kCanvasHeight = 306;
    static constexpr int kCanvasX = 2;
    static constexpr int kCanvasY = 35;
    static constexpr int kRowPitch = 17;

    CDlgBaseOdds(CNuvraDoc& doc, QWidget* owner);
    ~CDlgBaseOdds() override;

    void OnUpdate(DocChange change) override;
    int UpdateOrder() const override { return 2; }  // after the table and the development

    // Loads and draws the current race's odds; true when they were found and drawn. A race
    // without usable odds shows NoOddsText() in the window and the no-data message once a day
    // (after the race change has finished); a day whose odds file gave no odds at all also makes
    // the document forget the file.
    bool Refresh();
    // What the window says for a race without odds.
    static QString NoOddsText();
    bool ShowsNoOddsText() const { return noOddsForRace_; }
    // Blanks and redraws the quinella panel in the current form.
    void RedrawQuinella();

    int DisplayForm() const { return displayForm_; }
    void SetDisplayForm(int form) { displayForm_ = form; }
    int AxisHorse() const { return axisHorse_; }
    const RaceOdds& Odds() const { return odds_; }

    // ▲ and ▼.
    void NextAxis();
    void PreviousAxis();

  protected:
    void DrawCanvas(QPainter& painter) override;

  private:
    QPushButton* MakeButton(const char* name, const QString& text, QRect du);
    void TellNoOdds();
    void DrawRows(QPainter& painter, const std::vector<OddsRow>& rows, int left, int right,
                  bool bandFromSecondLine, int markPixels) const;
    int MarkPixelSize(const QFont& font) const;

    CNuvraDoc& doc_;
    int displayForm_ = kQuinellaAll;
    int axisHorse_ = 1;
    RaceOdds odds_;
    // What the panels show: the rows of the last successful refresh (win, place) and of the
    // last quinella drawing. Empty rows leave a panel black.
    std::vector<OddsRow> winRows_;
    std::vector<OddsRow> placeRows_;
    std::vector<OddsRow> quinellaRows_;
    int quinellaForm_ = kQuinellaAll;  // the form quinellaRows_ were made in
    bool noOddsForRace_ = false;       // the day has odds, the current race none
    // The first column of each panel (win, place, quinella) is white in the stored picture
    // until the panel is first blackened.
    std::array<bool, 3> whiteColumn_ = {true, true, true};

    QPushButton* quinellaHeading_ = nullptr;
    QPushButton* nextAxis_ = nullptr;
    QPushButton* previousAxis_ = nullptr;
};

#pragma once

#include "analysis/StyleLists.h"
#include "analysis/ToolWindow.h"

class CNuvraDoc;

// "展開": the current race's runners in six rows by running style, each a box in its bracket
// colour with its circled number. It follows the race through Refresh, called after every
// document update.
class CDlgDevelopment : public CToolWindow {
    Q_OBJECT
  public:
    static constexpr int kCanvasWidth = 293;
    static constexpr int kCanvasHeight = 146;
    static constexpr int kCanvasX = 2;
    static constexpr int kCanvasY = 0;

    CDlgDevelopment(CNuvraDoc& doc, QWidget* owner);

    // Rebuilds and redraws the diagram; without runner data or rows for the race the last
    // diagram and caption stay.
    void Refresh();
    const StyleLists& Lists() const { return lists_; }

  protected:
    void DrawCanvas(QPainter& painter) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void DrawStyleRow(QPainter& painter, int row) const;

    CNuvraDoc& doc_;
    StyleLists lists_;
    bool diagramDrawn_ = false;  // until the first refresh with data the data cells are white
};

#pragma once

#include "analysis/StyleLists.h"
#include "analysis/ToolWindow.h"
#include "data/Marks.h"
#include "document/DocView.h"

class CNuvraDoc;

// "展開": the current race's runners in six rows by running style, each a box in its bracket
// colour with its circled number. A view of the document: every update of the race refreshes
// it, visible or not.
class CDlgDevelopment : public CToolWindow, public DocView {
    Q_OBJECT
  public:
    static constexpr int kCanvasWidth = 293;
    static constexpr int kCanvasHeight = 146;
    static constexpr int kCanvasX = 2;
    static constexpr int kCanvasY = 0;

    CDlgDevelopment(CNuvraDoc& doc, QWidget* owner);
    ~CDlgDevelopment() override;

    void OnUpdate(DocChange change) override;
    int UpdateOrder() const override { return 1; }  // after the table

    // Rebuilds and redraws the diagram; without runner data or rows for the race the last
    // diagram and caption stay.
    void Refresh();
    const StyleLists& Lists() const { return lists_; }

  protected:
    void DrawCanvas(QPainter& painter) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void DrawStyleRow(QPainter& painter, int row) const;
    // Draws a runner's mark after its box (left: the box's right edge); returns the width it
    // took, 0 for no mark.
    int DrawMark(QPainter& painter, Mark mark, int left, int bottom) const;

    CNuvraDoc& doc_;
    StyleLists lists_;
    bool diagramDrawn_ = false;  // until the first refresh with data the data cells are white
};

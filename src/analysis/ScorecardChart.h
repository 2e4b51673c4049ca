#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

struct Scorecard;
struct ScorecardGroup;
class QPainter;

// The scorecard's bar chart: for each group its 勝率, 連対率 and 複勝率 side by side, on one
// scale from 0; a group of too few runs paler. Painted into any painter (the window, an image
// at any device-pixel ratio, a printed page scaled to them): lengths and fonts in
// device-independent pixels, 96 to the inch.
void PaintScorecardChart(QPainter& painter, const QRectF& rect, const Scorecard& card);
// The table's headings and a group's cells as the window and the page show them: 区分, the
// counts, the rates as "12.5%", レース数 (the window adds 注記).
QStringList ScorecardHeadings();
QStringList ScorecardCells(const ScorecardGroup& group);

// The colour of rate 0 (勝率), 1 (連対率) and 2 (複勝率).
QColor ScorecardRateColour(int rate);

// The whole scorecard on one printed page: the title, the conditions, the table and the chart.
void PaintScorecardPage(QPainter& painter, const QRectF& page, const Scorecard& card,
                        const QString& title, const QString& conditions);

#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

class QPainter;

// The history window's line chart of two items over a horse's runs, oldest left: the first
// on the left axis, the second on the right one, each with its own scale.
struct HorseChartSeries {
    QString name;
    std::vector<std::optional<double>> values;  // one a run, oldest first; none: missing
};

struct HorseChart {
    QStringList labels;  // one a run, oldest first ("27/01/09")
    std::array<HorseChartSeries, 2> series;
};

// The colour of the first (0) and the second (1) series.
QColor HorseChartColour(int series);

// Paints the chart into `rect` of any painter (a widget, an image at any device-pixel ratio,
// a PDF): lengths in device-independent pixels (96 to the inch of the device's logical
// resolution), fonts in points, pens of one such pixel at the least. A missing value draws no
// point and breaks the line; no runs, or no values, say so in the chart.
void PaintHorseChart(QPainter& painter, const QRectF& rect, const HorseChart& chart);

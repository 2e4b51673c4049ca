/*
 * Draws two series over the same runs into one rectangle, with nothing kept between calls. AxisOf
 * first turns each series into a rounded scale, because the width of the scale texts decides the
 * margins and so the plot area. Everything else is placed through yOf and xOf, which map a value
 * and a run index into that area. Painting goes from back to front: ground, legend, grid and scale
 * texts, frame, dates, then lines and points. Each way out restores the painter's state.
 */
#include "analysis/HorseChart.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

// A value axis: its bounds widened to whole steps of 1, 2 or 5 times a power of ten.
struct Axis {
    // Stays false when no value is finite; the bounds are then only defaults, so the painting code
    // tests this before it uses the scale.
    bool any = false;
    double low = 0;
    double high = 1;
    double step = 1;
    int decimals = 0;
};

// Aims at about four steps over the range. Values from 3 to 17 give a rough step of 3.5, which is
// raised to 5, and the bounds widen to 0 and 20.
Axis AxisOf(const std::vector<std::optional<double>>& values) {
    Axis axis;
    double low = 0, high = 0;
    for (const std::optional<double>& v : values) {
        // Infinities and NaN count as missing, since one of them would spoil the bounds for the
        // whole series.
        if (!v || !std::isfinite(*v)) continue;
        if (!axis.any) low = high = *v;
        low = std::min(low, *v);
        high = std::max(high, *v);
        axis.any = true;
    }
    if (!axis.any) return axis;
    // Equal values would leave a range of zero, whose logarithm has no finite value. A lone 5
    // becomes 4 to 6, with a step of 0.5.
    if (high - low < 1e-9) low -= 1, high += 1;
    const double rough = (high - low) / 4;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    // The first multiple not below the rough step wins; 10 covers a rough step above five times
    // the power.
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * power >= rough) {
            step = m * power;
            break;
        }
    axis.step = step;
    axis.low = std::floor(low / step) * step;
    axis.high = std::ceil(high / step) * step;
    // Just enough decimals to tell neighbouring ticks apart: a step of 0.5 needs one, 0.02 needs
    // two.
    axis.decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step)));
    return axis;
}

QString TickText(const Axis& axis, double value) {
    // Adding the step repeatedly can leave a tiny remainder where the zero tick belongs. Anything
    // within half a step of zero is printed as zero, which also avoids "-0.0".
    return QString::number(std::abs(value) < axis.step / 2 ? 0.0 : value, 'f', axis.decimals);
}

}  // namespace

QColor HorseChartColour(int series) {
    return series == 0 ? QColor(0x1f, 0x5f, 0xbf) : QColor(0xd2, 0x55, 0x0f);
}

void PaintHorseChart(QPainter& painter, const QRectF& rect, const HorseChart& chart) {
    painter.save();
    // One device-independent pixel in the device's units: 1 on a screen or an image at any
    // ratio, more on a printer or a PDF.
    const QPaintDevice* device = painter.device();
    // At 600 dots to the inch this is 6.25; without a device or a usable resolution it is 1.
    const qreal px = device && device->logicalDpiY() > 0 ? device->logicalDpiY() / 96.0 : 1.0;
    QFont font = painter.font();
    font.setPointSizeF(8);
    painter.setFont(font);
    // Measured for the target device, so text widths are in the same units as the lengths scaled
    // by px.
    const QFontMetricsF metrics(font, const_cast<QPaintDevice*>(device));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(rect, Qt::white);

    const QColor text(0x30, 0x30, 0x30);
    const QColor grid(0xe0, 0xe0, 0xe0);
    const QColor frame(0xa0, 0xa0, 0xa0);
    // The labels alone decide how many runs there are, whatever the length of the two value lists.
    const std::size_t runs = static_cast<std::size_t>(chart.labels.size());
    const std::array<Axis, 2> axes = {AxisOf(chart.series[0].values),
                                      AxisOf(chart.series[1].values)};
    // The two end ticks are enough to measure, as no tick between them has more digits. An axis
    // without values takes no width.
    auto widest = [&](const Axis& axis) {
        if (!axis.any) return 0.0;
        return std::max(metrics.horizontalAdvance(TickText(axis, axis.low)),
                        metrics.horizontalAdvance(TickText(axis, axis.high)));
    };
    const qreal line = metrics.height();
    const qreal legendHeight = line + 4 * px;
    const QRectF plot = rect.adjusted(widest(axes[0]) + 10 * px, legendHeight + 6 * px,
                                      -(widest(axes[1]) + 10 * px), -(line + 8 * px));

    // The legend above the plot: each series' line and point, its name and its axis.
    qreal x = rect.left() + 6 * px;
    const qreal legendY = rect.top() + 2 * px + line / 2;
    for (int s = 0; s < 2; ++s) {
        const HorseChartSeries& series = chart.series[static_cast<std::size_t>(s)];
        // A series without a name is left out of the legend only; its values are still drawn
        // below.
        if (series.name.isEmpty()) continue;
        const QColor colour = HorseChartColour(s);
        painter.setPen(QPen(colour, 1.5 * px));
        painter.drawLine(QPointF(x, legendY), QPointF(x + 16 * px, legendY));
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(x + 8 * px, legendY), 2.5 * px, 2.5 * px);
        x += 20 * px;
        QString label = series.name + (s == 0 ? QStringLiteral(" (左)") : QStringLiteral(" (右)"));
        // With no runs at all the message inside the plot says so, and the legend stays plain.
        if (!axes[static_cast<std::size_t>(s)].any && runs > 0) label += QStringLiteral(" 値なし");
        painter.setPen(text);
        painter.drawText(QPointF(x, legendY - line / 2 + metrics.ascent()), label);
        x += metrics.horizontalAdvance(label) + 14 * px;
    }
    // Beyond this check the plot is at least 20 px each way, so the two pads of 8 px leave a
    // positive length to divide by and spread over.
    if (plot.width() < 20 * px || plot.height() < 20 * px) {
        painter.restore();
        return;
    }
    // The legend's points left their fill colour set, which would otherwise flood the frame
    // rectangle.
    painter.setBrush(Qt::NoBrush);

    const qreal pad = 8 * px;
    // Larger values lie higher. On a scale of 0 to 20 a 5 sits a quarter of the way up between the
    // pads.
    auto yOf = [&](const Axis& axis, double v) {
        return plot.bottom() - pad -
               (v - axis.low) / (axis.high - axis.low) * (plot.height() - 2 * pad);
    };
    // A single run is centred, as runs - 1 would be a zero divisor.
    auto xOf = [&](std::size_t i) {
        if (runs < 2) return plot.center().x();
        return plot.left() + pad +
               static_cast<qreal>(i) * (plot.width() - 2 * pad) / static_cast<qreal>(runs - 1);
    };

    // The grid of the first axis that has values; each axis' values beside it.
    for (int s = 0; s < 2; ++s) {
        const Axis& axis = axes[static_cast<std::size_t>(s)];
        if (!axis.any) continue;
        // Only one axis draws lines, because the ticks of two independent scales need not meet.
        const bool gridded = s == 0 || !axes[0].any;
        // The half step of slack keeps the top tick when rounding has pushed v slightly past the
        // upper bound.
        for (double v = axis.low; v <= axis.high + axis.step / 2; v += axis.step) {
            const qreal y = yOf(axis, v);
            if (gridded) {
                painter.setPen(QPen(grid, 1 * px));
                painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
            }
            const QString label = TickText(axis, v);
            painter.setPen(text);
            const qreal w = metrics.horizontalAdvance(label);
            const qreal tx = s == 0 ? plot.left() - 4 * px - w : plot.right() + 4 * px;
            painter.drawText(QPointF(tx, y - line / 2 + metrics.ascent()), label);
        }
    }
    painter.setPen(QPen(frame, 1 * px));
    painter.drawRect(plot);

    if (runs == 0 || (!axes[0].any && !axes[1].any)) {
        painter.setPen(text);
        painter.drawText(
            plot, Qt::AlignCenter,
            runs == 0 ? QStringLiteral("出走がありません") : QStringLiteral("値がありません"));
        painter.restore();
        return;
    }

    // The dates below, as many as fit, the newest always.
    const qreal labelWidth = metrics.horizontalAdvance(QStringLiteral("00/00/00")) + 8 * px;
    const qreal spacing = runs < 2 ? plot.width() : (plot.width() - 2 * pad) / (runs - 1);
    // Labels 60 wide at a spacing of 25 give 3, so every third run is dated.
    const std::size_t every =
        std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(labelWidth / spacing)));
    painter.setPen(text);
    for (std::size_t k = 0; k < runs; k += every) {
        // Counting back from the newest run keeps its date: ten runs at every third give the
        // indexes 9, 6, 3 and 0.
        const std::size_t i = runs - 1 - k;
        const QString& label = chart.labels[static_cast<qsizetype>(i)];
        const qreal w = metrics.horizontalAdvance(label);
        // Centred under its run, but pushed inwards where it would stick out of the rectangle.
        const qreal lx = std::clamp(xOf(i) - w / 2, rect.left(), rect.right() - w);
        painter.drawText(QPointF(lx, plot.bottom() + 4 * px + metrics.ascent()), label);
    }

    // The lines between runs that both have a value, then the points over them.
    painter.setClipRect(plot.adjusted(-3 * px, -3 * px, 3 * px, 3 * px));
    for (int s = 0; s < 2; ++s) {
        const HorseChartSeries& series = chart.series[static_cast<std::size_t>(s)];
        const Axis& axis = axes[static_cast<std::size_t>(s)];
        if (!axis.any) continue;
        const QColor colour = HorseChartColour(s);
        // Values past the last label have no place on the x axis, and runs past the last value
        // stay empty.
        const std::size_t n = std::min(runs, series.values.size());
        // Applies the same finite test as AxisOf, so a value that did not shape the scale is not
        // drawn on it either.
        auto valueAt = [&](std::size_t i) -> std::optional<double> {
            const std::optional<double>& v = series.values[i];
            return v && std::isfinite(*v) ? v : std::nullopt;
        };
        painter.setPen(QPen(colour, 1.5 * px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        // Written as i + 1 < n because n is unsigned and n - 1 would wrap round for an empty
        // series.
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const auto a = valueAt(i), b = valueAt(i + 1);
            if (a && b)
                painter.drawLine(QPointF(xOf(i), yOf(axis, *a)),
                                 QPointF(xOf(i + 1), yOf(axis, *b)));
        }
        painter.setPen(QPen(colour, 1 * px));
        painter.setBrush(colour);
        // A run between two missing ones has no line, so its point is the only trace of it.
        for (std::size_t i = 0; i < n; ++i)
            if (const auto v = valueAt(i))
                painter.drawEllipse(QPointF(xOf(i), yOf(axis, *v)), 2.5 * px, 2.5 * px);
    }
    painter.restore();
}

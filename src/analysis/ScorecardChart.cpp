/*
 * Paints a scorecard as horizontal bars, three to a group, and as a printed page with a table
 * above the same chart. The page writer moves a running y down through title, conditions and
 * table, then gives the remaining height to PaintScorecardChart. Both save and restore the
 * painter, and both take its coordinates as 96 to the inch, so a caller printing to a finer device
 * must scale the painter first.
 */
#include "analysis/ScorecardChart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

#include "season/Scorecard.h"

namespace {

// One index from 0 to 2 ties together the name, the value from Rate, the colour and the bar's
// place within its group.
constexpr int kRates = 3;
const char* const kRateNames[kRates] = {"勝率", "連対率", "複勝率"};

// The result is in tenths of a percent, 125 being 12.5 %, and none is passed on for the caller to
// handle.
std::optional<int> Rate(const ScorecardGroup& group, int rate) {
    switch (rate) {
        case 0:
            return group.WinRate();
        case 1:
            return group.TopTwoRate();
        default:
            return group.TopThreeRate();
    }
}

// Keeps the hue, cuts the saturation to 30 % and lifts the brightness: 0.5 becomes 0.7, while full
// brightness stays full.
QColor Paler(QColor colour) {
    return QColor::fromHsvF(colour.hsvHueF(), colour.hsvSaturationF() * 0.3,
                            std::min(1.0, colour.valueF() * 0.6 + 0.4));
}

// A missing rate gives an empty cell, not a lone percent sign.
QString Percent(std::optional<int> tenths) {
    return tenths ? QString::fromStdString(TenthsText(tenths)) + QLatin1Char('%') : QString();
}

// A font of that many points in the painter's coordinates, which are 96 to the inch however
// the device resolves them (a printed page is scaled to them), so that a page and the window
// show the same proportions.
QFont PointFont(const QPainter& painter, double points) {
    // Set in pixels because a point size would be resolved by the device's own resolution on top
    // of the painter's scaling. 8 points become 11 pixels, 14 become 19.
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(points * 96 / 72 + 0.5));
    return font;
}

}  // namespace

QStringList ScorecardHeadings() {
    return {QStringLiteral("区分"),       QStringLiteral("出走数"),  QStringLiteral("1着"),
            QStringLiteral("2着"),        QStringLiteral("3着"),     QStringLiteral("勝率"),
            QStringLiteral("連対率"),     QStringLiteral("複勝率"),  QStringLiteral("単勝回収率"),
            QStringLiteral("複勝回収率"), QStringLiteral("レース数")};
}

// The order must match ScorecardHeadings and the column widths in PaintScorecardPage, eleven of
// each.
QStringList ScorecardCells(const ScorecardGroup& g) {
    return {QString::fromStdString(g.label), QString::number(g.runs),   QString::number(g.wins),
            QString::number(g.seconds),      QString::number(g.thirds), Percent(g.WinRate()),
            Percent(g.TopTwoRate()),         Percent(g.TopThreeRate()), Percent(g.WinReturn()),
            Percent(g.PlaceReturn()),        QString::number(g.races)};
}

QColor ScorecardRateColour(int rate) {
    static const QColor colours[kRates] = {QColor(200, 40, 40), QColor(230, 140, 20),
                                           QColor(40, 110, 200)};
    // An index out of range takes the nearest colour, so the array is not read past its ends.
    return colours[std::clamp(rate, 0, kRates - 1)];
}

void PaintScorecardChart(QPainter& painter, const QRectF& rect, const Scorecard& card) {
    painter.save();
    // Without smoothing the bars and the thin scale lines keep sharp edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(rect, Qt::white);
    painter.setFont(PointFont(painter, 8));
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    // The legend on top, the group labels at the left, a scale of percent at the foot.
    double x = rect.left() + 4;
    for (int r = 0; r < kRates; ++r) {
        painter.fillRect(QRectF(x, rect.top() + 4 + line / 4, line / 2, line / 2),
                         ScorecardRateColour(r));
        x += line / 2 + 3;
        const QString name = QString::fromUtf8(kRateNames[r]);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(x, rect.top() + 4 + metrics.ascent()), name);
        x += metrics.horizontalAdvance(name) + 10;
    }
    // The widest group label sets the left margin, so it has to be known before the plot can be
    // placed.
    double labelWidth = 0;
    for (const ScorecardGroup& g : card.groups)
        labelWidth =
            std::max(labelWidth, metrics.horizontalAdvance(QString::fromStdString(g.label)));
    // Room at the right for half the last scale label.
    const double right = metrics.horizontalAdvance(QStringLiteral("100%")) / 2 + 6;
    // One text line plus 10 is kept above for the legend, and one line plus 6 below for the scale.
    const QRectF plot(rect.left() + labelWidth + 10, rect.top() + line + 10,
                      rect.width() - labelWidth - 10 - right, rect.height() - 2 * line - 16);
    // Beyond this check there is at least one group and a positive plot size, which the divisions
    // below rely on.
    if (card.groups.empty() || plot.width() < 20 || plot.height() < 10) {
        painter.setPen(Qt::darkGray);
        painter.drawText(rect, Qt::AlignCenter, QStringLiteral("出走がありません"));
        painter.restore();
        return;
    }
    // The scale: the largest rate rounded up to ten percent.
    int top = 100;  // tenths of a percent, at the least 10 %
    for (const ScorecardGroup& g : card.groups)
        for (int r = 0; r < kRates; ++r) top = std::max(top, Rate(g, r).value_or(0));
    // Whole tens of percent: 333 becomes 400, while 400 stays as it is.
    top = (top + 99) / 100 * 100;
    const double perTenth = plot.width() / top;
    painter.setPen(QPen(QColor(220, 220, 220), 1));
    // Above 50 % the lines come every 20 % to keep their labels apart. A scale up to 70 % then has
    // lines at 0, 20, 40 and 60, and none at its right end.
    for (int t = 0; t <= top; t += top > 500 ? 200 : 100) {
        const double gx = plot.left() + t * perTenth;
        painter.drawLine(QPointF(gx, plot.top()), QPointF(gx, plot.bottom()));
        painter.setPen(Qt::black);
        const QString text = QString::number(t / 10) + QLatin1Char('%');
        painter.drawText(
            QPointF(gx - metrics.horizontalAdvance(text) / 2, plot.bottom() + metrics.ascent() + 2),
            text);
        painter.setPen(QPen(QColor(220, 220, 220), 1));
    }
    // The groups share the height evenly, each keeping 4 units free. A band of 40 gives bars 12
    // apart, drawn 11 high so that a gap shows between them.
    const double band = plot.height() / static_cast<double>(card.groups.size());
    const double bar = std::max(1.0, (band - 4) / kRates);
    for (std::size_t i = 0; i < card.groups.size(); ++i) {
        const ScorecardGroup& g = card.groups[i];
        const double y = plot.top() + band * static_cast<double>(i) + 2;
        painter.setPen(g.FewRuns() ? Qt::gray : Qt::black);
        const QString label = QString::fromStdString(g.label);
        painter.drawText(QPointF(plot.left() - 6 - metrics.horizontalAdvance(label),
                                 y + (band - 4) / 2 + metrics.ascent() / 2 - 1),
                         label);
        for (int r = 0; r < kRates; ++r) {
            const std::optional<int> value = Rate(g, r);
            // A missing rate and a rate of zero both leave their place blank, and the other bars
            // of the group do not move up.
            if (!value || *value <= 0) continue;
            const QColor colour =
                g.FewRuns() ? Paler(ScorecardRateColour(r)) : ScorecardRateColour(r);
            painter.fillRect(QRectF(plot.left(), y + bar * r, *value * perTenth, bar - 1), colour);
        }
    }
    // Drawn last so that the bars, which start on this line, do not cover it.
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    painter.restore();
}

void PaintScorecardPage(QPainter& painter, const QRectF& page, const Scorecard& card,
                        const QString& title, const QString& conditions) {
    painter.save();
    painter.setPen(Qt::black);
    painter.setFont(PointFont(painter, 14));
    QFontMetricsF big(painter.font());
    double y = page.top();
    painter.drawText(QPointF(page.left(), y + big.ascent()), title);
    y += big.height() + 4;
    painter.setFont(PointFont(painter, 9));
    QFontMetricsF metrics(painter.font());
    // The conditions get three lines of room whatever their length, so the table starts at the
    // same height on each page.
    const QRectF conditionRect(page.left(), y, page.width(), metrics.height() * 3);
    painter.drawText(conditionRect, Qt::TextWordWrap, conditions);
    y += metrics.height() * 3 + 6;

    // The table: fixed columns as the window shows them.
    const double widths[] = {0.14, 0.08, 0.06, 0.06, 0.06, 0.08, 0.08, 0.08, 0.12, 0.12, 0.08};
    const double row = metrics.height() + 4;
    // Draws one row at the current y and then moves y below it, so the calls must follow the order
    // of the rows. A row may not have more texts than there are widths.
    auto cells = [&](const QStringList& texts, bool bold, const QColor& colour) {
        double x = page.left();
        QFont font = painter.font();
        // Weight and pen are set for each row because the painter keeps them: bold would carry
        // over from the headings, and grey from the rule under the row before.
        font.setBold(bold);
        painter.setFont(font);
        painter.setPen(colour);
        for (int c = 0; c < texts.size(); ++c) {
            const double w = page.width() * widths[c];
            painter.drawText(QRectF(x + 2, y, w - 4, row),
                             (c == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                             texts[c]);
            x += w;
        }
        painter.setPen(QPen(QColor(180, 180, 180), 0.5));
        painter.drawLine(QPointF(page.left(), y + row), QPointF(page.right(), y + row));
        y += row;
    };
    cells(ScorecardHeadings(), true, Qt::black);
    for (const ScorecardGroup& g : card.groups)
        cells(ScorecardCells(g), false, g.FewRuns() ? QColor(140, 140, 140) : QColor(Qt::black));
    // The chart derives its font from the painter's, so the headings' bold would reach it when no
    // group row has cleared it.
    QFont font = painter.font();
    font.setBold(false);
    painter.setFont(font);
    y += 8;
    // The chart takes what the table leaves, but is at least 120 high.
    const double chartHeight = std::max(120.0, page.bottom() - y);
    PaintScorecardChart(painter, QRectF(page.left(), y, page.width(), chartHeight), card);
    painter.restore();
}

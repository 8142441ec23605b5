// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/DatedValuesChart.h"

#include "engine/NumberText.h"
#include "graphs/ChartText.h"
#include "graphs/DateLabels.h"
#include "graphs/GraphLayout.h"
#include "graphs/ValueScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace winnow {

namespace {

// Draws values over dates and, for one chosen date, a cursor with its read-out. A paint lays out
// the header, the scale and the plot's edges in that order, since the plot's left edge depends on
// the scale's labels and the read-out's place on where the legend ends. It returns the plot it
// used: pointAt turns an x on that plot into a date index, which a later paint can take as its
// cursorPoint. Nothing is kept between paints, so a plot matches only the size and chart it was
// drawn with.
constexpr int Gap = 6;
constexpr int Divisions = 5;
constexpr int LegendStroke = 18;
constexpr int TickLength = 4;

bool hasValue(const std::optional<double> &value) {
    // NaN and the infinities count as missing, like an empty optional, so they can't distort the
    // scale or reach the pixel arithmetic.
    return value && std::isfinite(*value);
}

// The scale over every value of the chart and zero, which bars grow from and returns are
// measured against. Whole numbers (no decimals) keep whole steps.
ValueScale scaleOf(const DatedValuesChart &chart) {
    // Starting at zero instead of at the first value is what keeps zero in the range: values of 2
    // and 7 give 0 to 7, and -3 and -1 give -3 to 0.
    double minimum = 0.0;
    double maximum = 0.0;
    for (const DatedValues &series : chart.series) {
        for (const std::optional<double> &value : series.values) {
            if (!hasValue(value))
                continue;
            minimum = std::min(minimum, *value);
            maximum = std::max(maximum, *value);
        }
    }
    // Counts that are all zero would give a range without height; they get 0 to 1 instead.
    if (chart.decimals == 0 && maximum - minimum < 1.0)
        maximum = minimum + 1.0;
    ValueScale scale = ValueScale::covering(minimum, maximum, Divisions);
    // Fractional steps make no sense for counts: a range of 0 to 2 divided in halves is replaced
    // by one from 0 to 2 in steps of 1.
    if (chart.decimals == 0 && scale.step < 1.0)
        scale = ValueScale{std::floor(minimum), std::ceil(maximum), 1.0, 0};
    return scale;
}

// With 2 decimals the limit is 0.005, so -0.004 is written 0.00 and not -0.00. The unit follows
// directly, and a missing value gets the dash without a unit.
std::string valueText(const DatedValuesChart &chart, const std::optional<double> &value) {
    if (!hasValue(value))
        return "-";
    // A value that rounds to zero is written without a sign.
    const double shown = std::fabs(*value) < 0.5 * std::pow(10.0, -chart.decimals) ? 0.0 : *value;
    return formatFixed(shown, chart.decimals) + chart.unit;
}

// The title, and the legend on the line under it; returns where the legend ends.
int drawHeader(Canvas &canvas, int width, const DatedValuesChart &chart, int ch) {
    canvas.setPen(CanvasPen::Black1);
    canvas.drawText(2, 2, fittedText(canvas, chart.title, width - 4));
    const int y = ch + Gap;
    int x = 2;
    for (const DatedValues &series : chart.series) {
        canvas.setPen(series.pen);
        canvas.drawLine(x, y + ch / 2, x + LegendStroke, y + ch / 2);
        // With the stroke starting at 2, the name starts at 23; a name 40 wide puts the next
        // stroke at 75, which is also the result when no series follows.
        x += LegendStroke + Gap / 2;
        canvas.setPen(CanvasPen::Black1);
        canvas.drawText(x, y, series.name);
        x += canvas.textSize(series.name).width + 2 * Gap;
    }
    return x;
}

void drawBars(Canvas &canvas, const DatedValues &series, const DatedValuesPlot &plot, double slot,
              int zeroY, const ValueScale &scale) {
    canvas.setPen(series.pen);
    canvas.setBrush(CanvasBrush::Bar);
    const int height = plot.bottom - plot.top;
    // The shorter length rules, so a series may hold fewer values than there are dates, and
    // surplus values are ignored.
    const std::size_t count = std::min(series.values.size(), plot.xs.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (!hasValue(series.values[i]))
            continue;
        const int y = plot.bottom - toPixel(scale.fraction(*series.values[i]) * height + 0.5);
        // From a slot of 4 pixels up, one pixel is left free between neighbours; narrower bars
        // touch. With the plot's left at 40 and a slot of 10, the second bar runs from 51 up to
        // but not including 60, and the third starts at 61.
        const int left = plot.left + toPixel(static_cast<double>(i) * slot) + (slot >= 4 ? 1 : 0);
        // Keeps a bar one pixel wide even where many dates share a pixel.
        const int right =
            std::max(left + 1, plot.left + toPixel(static_cast<double>(i + 1) * slot));
        // A value on the zero row draws no bar; the zero line alone marks it.
        if (y != zeroY)
            canvas.drawRectangle(left, std::min(y, zeroY), right, std::max(y, zeroY) + 1);
    }
    canvas.setBrush(CanvasBrush::White);
}

void drawLines(Canvas &canvas, const DatedValues &series, const DatedValuesPlot &plot,
               const ValueScale &scale) {
    canvas.setPen(series.pen);
    const int height = plot.bottom - plot.top;
    const std::size_t count = std::min(series.values.size(), plot.xs.size());
    int lastX = 0;
    int lastY = 0;
    bool joined = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!hasValue(series.values[i])) {
            // The next value starts a new stroke instead of being joined across the gap.
            joined = false;
            continue;
        }
        const int y = plot.bottom - toPixel(scale.fraction(*series.values[i]) * height + 0.5);
        if (joined)
            canvas.drawLine(lastX, lastY, plot.xs[i], y);
        else if (i + 1 >= count || !hasValue(series.values[i + 1]))
            // A value alone between breaks is a short stroke, so it shows.
            canvas.drawLine(plot.xs[i] - 2, y, plot.xs[i] + 2, y);
        lastX = plot.xs[i];
        lastY = y;
        joined = true;
    }
}

void drawDateAxis(Canvas &canvas, const DatedValuesChart &chart, const DatedValuesPlot &plot,
                  int width) {
    std::vector<std::string> texts;
    texts.reserve(chart.dates.size());
    for (const CalendarDate &date : chart.dates)
        texts.push_back(canvas.dateText(date));
    canvas.setPen(CanvasPen::Frame);
    // Passing the canvas's width lets the last label run past the plot's right edge. Ticks are
    // drawn only for dates that got a label, and the pen goes back to Frame for the next one.
    for (const DateLabel &label : placeDateLabels(canvas, plot.xs, texts, width)) {
        canvas.drawLine(label.x, plot.bottom, label.x, plot.bottom + TickLength);
        canvas.setPen(CanvasPen::Black1);
        canvas.drawText(label.left, plot.bottom + TickLength + 1, label.text);
        canvas.setPen(CanvasPen::Frame);
    }
}

} // namespace

int DatedValuesPlot::pointAt(int x) const {
    // The list is also empty after a paint that found no room, so such a plot answers -1 for every
    // x.
    if (xs.empty() || x < left || x > right)
        return -1;
    // Of two dates equally near, the earlier wins: for places 10 and 20, an x of 15 gives index 0.
    const auto nearest = std::min_element(
        xs.begin(), xs.end(), [x](int a, int b) { return std::abs(a - x) < std::abs(b - x); });
    return static_cast<int>(nearest - xs.begin());
}

std::string datedValuesReadOut(const Canvas &canvas, const DatedValuesChart &chart, int point) {
    if (point < 0 || point >= static_cast<int>(chart.dates.size()))
        return {};
    const auto at = static_cast<std::size_t>(point);
    std::string text = canvas.dateText(chart.dates[at]);
    for (const DatedValues &series : chart.series) {
        // A series shorter than the dates reads as missing here, which shows as a dash.
        const std::optional<double> value =
            at < series.values.size() ? series.values[at] : std::nullopt;
        text += "  " + series.name + " " + valueText(chart, value);
    }
    return text;
}

DatedValuesPlot drawDatedValuesChart(Canvas &canvas, int width, int height,
                                     const DatedValuesChart &chart, int cursorPoint) {
    const int ch = canvas.textSize("0").height;
    canvas.setInverting(false);
    canvas.setBrush(CanvasBrush::White);
    const int legendEnd = drawHeader(canvas, width, chart, ch);

    const ValueScale scale = scaleOf(chart);
    std::vector<std::string> labels;
    for (double value : scale.ticks())
        labels.push_back(scale.label(value));
    DatedValuesPlot plot;
    plot.left = widestText(canvas, labels) + 2 * Gap;
    plot.right = width - 2 * Gap;
    // The extra half line makes room for the topmost scale label, which is centred on its grid
    // line and would otherwise rise towards the legend.
    plot.top = 2 * ch + 2 * Gap + ch / 2;
    plot.bottom = height - ch - 2 * Gap;
    canvas.setPen(CanvasPen::Black1);
    // Returning here leaves xs empty though the edges are set, and keeps the slot's division from
    // meeting zero dates.
    if (chart.dates.empty() || plot.right - plot.left < 10 || plot.bottom - plot.top < 10) {
        canvas.drawText(2, 2 * ch + 2 * Gap,
                        chart.dates.empty() ? "No dates to chart." : "The window is too small.");
        return plot;
    }
    const double slot =
        static_cast<double>(plot.right - plot.left) / static_cast<double>(chart.dates.size());
    // Places are slot centres: with edges 50 and 250 and 4 dates, the slot is 50 and they lie at
    // 75, 125, 175 and 225.
    for (std::size_t i = 0; i < chart.dates.size(); ++i)
        plot.xs.push_back(plot.left + toPixel((static_cast<double>(i) + 0.5) * slot));

    const int plotHeight = plot.bottom - plot.top;
    // drawBars and drawLines use this same formula; a change here must be made there too, or the
    // values no longer agree with the grid.
    const auto yOf = [&](double value) {
        return plot.bottom - toPixel(scale.fraction(value) * plotHeight + 0.5);
    };
    canvas.setPen(CanvasPen::Grid);
    for (double value : scale.ticks())
        canvas.drawLine(plot.left, yOf(value), plot.right, yOf(value));
    // Lies within the plot because scaleOf takes zero into its range; bars of either sign start
    // from this row.
    const int zeroY = yOf(0.0);
    for (const DatedValues &series : chart.series) {
        if (chart.style == DatedValuesStyle::Bars)
            drawBars(canvas, series, plot, slot, zeroY, scale);
        else
            drawLines(canvas, series, plot, scale);
    }
    // Drawn after the series so that bars don't hide the axes or the zero line.
    canvas.setPen(CanvasPen::Frame);
    canvas.drawLine(plot.left, plot.top, plot.left, plot.bottom);
    canvas.drawLine(plot.left, plot.bottom, plot.right, plot.bottom);
    if (zeroY != plot.bottom)
        canvas.drawLine(plot.left, zeroY, plot.right, zeroY);
    canvas.setPen(CanvasPen::Black1);
    // The labels were made from the same ticks in the same order, so k finds both the text and its
    // value.
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const double value = scale.ticks()[k];
        canvas.drawText(plot.left - Gap - canvas.textSize(labels[k]).width, yOf(value) - ch / 2,
                        labels[k]);
    }
    drawDateAxis(canvas, chart, plot, width);

    // The default of -1 ends here, as does an index that no longer fits the dates.
    if (cursorPoint < 0 || cursorPoint >= static_cast<int>(plot.xs.size()))
        return plot;
    const int x = plot.xs[static_cast<std::size_t>(cursorPoint)];
    canvas.setPen(CanvasPen::Grey1);
    canvas.drawLine(x, plot.top, x, plot.bottom);
    const std::string readOut = datedValuesReadOut(canvas, chart, cursorPoint);
    const int readOutWidth = canvas.textSize(readOut).width;
    // At the right of the legend's line, or under the legend when the line has no room.
    const int readOutX = std::max(legendEnd, width - Gap - readOutWidth);
    canvas.setPen(CanvasPen::Black1);
    // With width 600 and a read-out 200 wide, the text starts at 394. If the legend ends at 450,
    // it starts there instead and is cut to the 148 pixels that remain.
    canvas.drawText(readOutX, ch + Gap, fittedText(canvas, readOut, width - readOutX - 2), true);
    return plot;
}

} // namespace winnow

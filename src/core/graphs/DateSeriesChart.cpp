// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/DateSeriesChart.h"

#include "graphs/ChartText.h"
#include "graphs/DateLabels.h"
#include "graphs/GraphLayout.h"
#include "graphs/ValueScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace winnow {

namespace {

// Paints a whole dated chart in one call, keeping nothing between calls. The finite values set the
// scale, the width of the scale's labels sets the left margin, and the plot takes the space that
// remains. Two local mappings then turn values and date indexes into pixels for the grid, the
// labels and the series alike. The grid and axes are drawn before the values, which therefore lie
// on top. Title and caption come before the size check, so they appear even when nothing is
// plotted.
constexpr int Gap = 6;

} // namespace

int drawDateSeries(Canvas &canvas, int width, int height, const DateSeries &series) {
    const int ch = canvas.textSize("0").height;
    canvas.setInverting(false);
    canvas.setPen(CanvasPen::Black1);
    canvas.setBrush(CanvasBrush::White);
    canvas.drawText(2, 2, fittedText(canvas, series.title, width - 4));
    canvas.drawText(2, ch + Gap, fittedText(canvas, series.caption, width / 2));

    // Starting from the infinities lets the first finite value replace both; a minimum that is
    // still infinite afterwards means that no value was found.
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -std::numeric_limits<double>::infinity();
    for (const DateSeriesLine &line : series.lines) {
        for (const std::optional<double> &value : line.values) {
            if (value && std::isfinite(*value)) {
                minimum = std::min(minimum, *value);
                maximum = std::max(maximum, *value);
            }
        }
    }
    // Bars need zero in view to show their true length: values from 3 to 7 give a range from 0 to
    // 7. Lines keep the range of their own values.
    if (series.bars && std::isfinite(minimum))
        minimum = std::min(minimum, 0.0);
    const ValueScale scale = ValueScale::covering(minimum, maximum, 5);
    std::vector<std::string> labels;
    for (double value : scale.ticks())
        labels.push_back(scale.label(value));

    // Leaves a gap on both sides of the labels: a widest label of 30 puts the axis at 42 and that
    // label from 6 to 36.
    const int left = widestText(canvas, labels) + 2 * Gap;
    const int right = width - 3 * Gap;
    const int top = 2 * ch + 2 * Gap;
    const int bottom = height - ch - 2 * Gap;
    const auto count = static_cast<int>(series.dates.size());
    // Also keeps the division by count below from meeting zero.
    if (right - left < 10 || bottom - top < 10 || count == 0)
        return 0;
    const auto yOf = [&](double value) {
        return bottom - toPixel(scale.fraction(value) * (bottom - top) + 0.5);
    };
    const double step = static_cast<double>(right - left) / count;
    // Each date stands in the middle of its step: with left 40, right 340 and 3 dates, the step is
    // 100 and the points lie at 90, 190 and 290.
    const auto xOf = [&](int index) { return left + toPixel((index + 0.5) * step); };

    // The legend, right to left along the caption's line.
    int legendRight = width - 4;
    // Working backwards from the right edge leaves the names in their given order when read from
    // the left. With width 400 and a last name 40 wide, the name starts at 356, its stroke runs
    // from 334 to 352, and the name before it ends at 322.
    for (auto line = series.lines.rbegin(); line != series.lines.rend(); ++line) {
        const int textWidth = canvas.textSize(line->name).width;
        const int x = legendRight - textWidth;
        canvas.setPen(CanvasPen::Black1);
        canvas.drawText(x, ch + Gap, line->name);
        canvas.setPen(line->pen);
        const int middle = ch + Gap + ch / 2;
        canvas.drawLine(x - 22, middle, x - 4, middle);
        legendRight = x - 34;
    }

    canvas.setPen(CanvasPen::Grid);
    for (double value : scale.ticks())
        canvas.drawLine(left, yOf(value), right, yOf(value));
    canvas.setPen(CanvasPen::Frame);
    canvas.drawLine(left, top, left, bottom);
    canvas.drawLine(left, bottom, right, bottom);
    // When zero is the low end of the scale, the bottom axis already stands for it.
    if (scale.low < 0.0 && scale.high > 0.0)
        canvas.drawLine(left, yOf(0.0), right, yOf(0.0));
    canvas.setPen(CanvasPen::Black1);
    for (double value : scale.ticks()) {
        const std::string label = scale.label(value);
        canvas.drawText(left - Gap - canvas.textSize(label).width, yOf(value) - ch / 2, label);
    }
    std::vector<int> xs;
    xs.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index)
        xs.push_back(xOf(index));
    // The limit is the canvas's width, not the plot's right end, so the last label may reach into
    // the right margin.
    for (const DateLabel &label : placeDateLabels(canvas, xs, series.dates, width))
        canvas.drawText(label.left, bottom + 3, label.text);

    int drawn = 0;
    for (std::size_t number = 0; number < series.lines.size(); ++number) {
        const DateSeriesLine &line = series.lines[number];
        canvas.setPen(line.pen);
        // Only the first series becomes bars; the others are drawn after it as lines, over the
        // bars.
        if (series.bars && number == 0) {
            canvas.setBrush(CanvasBrush::Bar);
            // The bar takes about 70 percent of the step, which leaves a space between neighbours;
            // at the minimum of 1 it is still 3 pixels wide.
            const int half = std::max(1, toPixel(step * 0.35));
            // If the scale ends below zero, the base is its upper end and the bars hang from
            // there.
            const int base = yOf(std::clamp(0.0, scale.low, scale.high));
            for (int index = 0; index < count && index < static_cast<int>(line.values.size());
                 ++index) {
                const std::optional<double> &value = line.values[static_cast<std::size_t>(index)];
                if (!value || !std::isfinite(*value))
                    continue;
                // The added 1s make up for the right and bottom edges that a rectangle leaves out.
                // With base 200 and a value at 150, rows 150 to 200 are covered; a value on the
                // base still gets one row.
                canvas.drawRectangle(xOf(index) - half, std::min(yOf(*value), base),
                                     xOf(index) + half + 1, std::max(yOf(*value), base) + 1);
                ++drawn;
            }
            canvas.setBrush(CanvasBrush::White);
            continue;
        }
        // True while the previous date had a value. The values 1, 2, none, 4, 5 give two strokes,
        // 1 to 2 and 4 to 5.
        bool joined = false;
        int previousX = 0;
        int previousY = 0;
        for (int index = 0; index < count && index < static_cast<int>(line.values.size());
             ++index) {
            const std::optional<double> &value = line.values[static_cast<std::size_t>(index)];
            if (!value || !std::isfinite(*value)) {
                joined = false;
                continue;
            }
            const int x = xOf(index);
            const int y = yOf(*value);
            if (joined)
                canvas.drawLine(previousX, previousY, x, y);
            joined = true;
            previousX = x;
            previousY = y;
            ++drawn;
        }
    }
    canvas.setPen(CanvasPen::Black1);
    // Counts values over all series, not dates: two full series over 3 dates return 6.
    return drawn;
}

} // namespace winnow

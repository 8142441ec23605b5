// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/RowScatterChart.h"

#include "graphs/ChartText.h"
#include "graphs/GraphLayout.h"
#include "graphs/ValueScale.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace winnow {

namespace {

// Places labelled points on two value axes. The finite points set the bounds, the bounds set the
// scales, and the scales' labels set the margins; from then on xOf and yOf turn values into
// pixels. The same drawable test guards the bounds and the drawing, so a point that had no say in
// the scale is not drawn. Marked points come in a last pass to lie over the others. Pen and brush
// are Black1 and White on either way out.
constexpr int Gap = 6;

// Starts inside out, so the first value included becomes both minimum and maximum. With no value
// included, the two infinities go on to ValueScale::covering as they are.
struct Bounds {
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -std::numeric_limits<double>::infinity();

    void include(double value) {
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
    }
};

// Both values must be finite: an infinity would stretch the bounds without end, and a NaN has no
// pixel.
bool drawable(const RowScatterPoint &point) {
    return std::isfinite(point.across) && std::isfinite(point.up);
}

} // namespace

int drawRowScatter(Canvas &canvas, int width, int height, const RowScatter &scatter) {
    const int ch = canvas.textSize("0").height;
    canvas.setInverting(false);
    canvas.setPen(CanvasPen::Black1);
    canvas.setBrush(CanvasBrush::White);
    canvas.drawText(2, 2, fittedText(canvas, scatter.title, width - 4));

    Bounds across;
    Bounds up;
    for (const RowScatterPoint &point : scatter.points) {
        if (!drawable(point))
            continue;
        across.include(point.across);
        up.include(point.up);
    }
    const ValueScale xScale = ValueScale::covering(across.minimum, across.maximum, 6);
    const ValueScale yScale = ValueScale::covering(up.minimum, up.maximum, 6);
    std::vector<std::string> upLabels;
    for (double value : yScale.ticks())
        upLabels.push_back(yScale.label(value));

    const int left = widestText(canvas, upLabels) + 2 * Gap;
    // The highest label is centred on its tick and reaches past the plot, so its full width is
    // kept free, and at least 18.
    const int right = width - std::max(Gap * 3, canvas.textSize(xScale.label(xScale.high)).width);
    // Room for the title and the upward caption. With text 16 high, the caption starts at 22 and
    // the plot at 44.
    const int top = 2 * ch + 2 * Gap;
    const int bottom = height - 2 * ch - 2 * Gap;
    // Too small a plot ends here with only the title drawn.
    if (right - left < 10 || bottom - top < 10)
        return 0;
    const auto xOf = [&](double value) {
        // The half turns truncation into rounding: with left 50, right 250 and a fraction of
        // 0.333, the offset is 66.6 and x becomes 117, not 116.
        return left + toPixel(xScale.fraction(value) * (right - left) + 0.5);
    };
    const auto yOf = [&](double value) {
        // Pixels count downwards, so larger values are subtracted from the bottom.
        return bottom - toPixel(yScale.fraction(value) * (bottom - top) + 0.5);
    };

    canvas.drawText(2, ch + Gap, fittedText(canvas, scatter.upCaption, width / 2));
    const int captionWidth = canvas.textSize(scatter.acrossCaption).width;
    canvas.drawText((left + right - captionWidth) / 2, bottom + ch + Gap, scatter.acrossCaption);

    canvas.setPen(CanvasPen::Grid);
    for (double value : xScale.ticks())
        canvas.drawLine(xOf(value), top, xOf(value), bottom);
    for (double value : yScale.ticks())
        canvas.drawLine(left, yOf(value), right, yOf(value));
    canvas.setPen(CanvasPen::Frame);
    // Hollow, so the frame does not paint over the grid drawn just before it.
    canvas.setBrush(CanvasBrush::Hollow);
    canvas.drawRectangle(left, top, right + 1, bottom + 1);
    // When zero is an end of the scale, the frame already stands there and no second line is
    // needed.
    if (xScale.low < 0.0 && xScale.high > 0.0)
        canvas.drawLine(xOf(0.0), top, xOf(0.0), bottom);
    if (yScale.low < 0.0 && yScale.high > 0.0)
        canvas.drawLine(left, yOf(0.0), right, yOf(0.0));

    canvas.setPen(CanvasPen::Black1);
    for (double value : yScale.ticks()) {
        const std::string label = yScale.label(value);
        canvas.drawText(left - Gap - canvas.textSize(label).width, yOf(value) - ch / 2, label);
    }
    // The lowest int lets the first label through, and adding Gap to it cannot overflow. After a
    // label ending at 120, one starting at 124 is skipped and one at 126 is drawn.
    int lastLabelEnd = std::numeric_limits<int>::min();
    for (double value : xScale.ticks()) {
        const std::string label = xScale.label(value);
        const int labelWidth = canvas.textSize(label).width;
        const int x = xOf(value) - labelWidth / 2;
        if (x < lastLabelEnd + Gap)
            continue;
        canvas.drawText(x, bottom + 3, label);
        lastLabelEnd = x + labelWidth;
    }

    // The unmarked points as small grey rings; of many rows, those that fall on one pixel are
    // drawn once.
    int drawn = 0;
    canvas.setPen(CanvasPen::Grey1);
    canvas.setBrush(CanvasBrush::Hollow);
    // One flag for each canvas pixel, stored row by row. The size check above has already ruled
    // out a width or height of zero or less.
    std::vector<bool> taken(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (const RowScatterPoint &point : scatter.points) {
        if (!drawable(point) || point.marked)
            continue;
        const int x = xOf(point.across);
        const int y = yOf(point.up);
        // Counted before the edge and duplicate tests, so the result is the number of rows shown,
        // not of rings drawn: three rows on one pixel count as three.
        ++drawn;
        // Also keeps the index into taken within its range.
        if (x < 0 || y < 0 || x >= width || y >= height)
            continue;
        const std::size_t pixel = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                  static_cast<std::size_t>(x);
        if (taken[pixel])
            continue;
        taken[pixel] = true;
        canvas.drawRectangle(x - 1, y - 1, x + 2, y + 2);
    }
    // Marked points are not thinned out, so two on the same pixel are both drawn, each with its
    // label.
    for (const RowScatterPoint &point : scatter.points) {
        if (!drawable(point) || !point.marked)
            continue;
        const int x = xOf(point.across);
        const int y = yOf(point.up);
        canvas.setPen(CanvasPen::Regression);
        canvas.setBrush(CanvasBrush::Point);
        canvas.drawRectangle(x - 3, y - 3, x + 4, y + 4);
        canvas.setPen(CanvasPen::Black1);
        // Starting 6 right of the point with room up to the edge, a label can pass the plot by 6,
        // which the right margin takes in.
        canvas.drawText(x + 6, y - ch / 2, fittedText(canvas, point.label, right - x));
        ++drawn;
    }
    canvas.setPen(CanvasPen::Black1);
    canvas.setBrush(CanvasBrush::White);
    return drawn;
}

} // namespace winnow

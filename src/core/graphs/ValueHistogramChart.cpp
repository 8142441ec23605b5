// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/ValueHistogramChart.h"

#include "engine/NumberText.h"
#include "graphs/ChartText.h"
#include "graphs/GraphLayout.h"
#include "graphs/ValueScale.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace winnow {

namespace {

// Sorts the finite values into equal bins and draws them as bars with a count axis and labelled
// bin edges. ValueBins::count() takes its edges from a ValueScale over the range of the values.
// drawValueHistogram() then sets the margins from the measured labels and places everything
// through two functions that map counts and edges to pixels. Grid lines are drawn before the bars,
// and the axes after them, so that each lies over the last.
constexpr int Gap = 6;
constexpr int Divisions = 10;

} // namespace

ValueBins ValueBins::count(const std::vector<double> &values) {
    // Reversed infinities let the first finite value replace both limits.
    double minimum = std::numeric_limits<double>::infinity();
    double maximum = -std::numeric_limits<double>::infinity();
    for (double value : values) {
        if (!std::isfinite(value))
            continue;
        minimum = std::min(minimum, value);
        maximum = std::max(maximum, value);
    }
    const ValueScale scale = ValueScale::covering(minimum, maximum, Divisions);
    ValueBins bins;
    bins.low = scale.low;
    bins.width = scale.step;
    bins.decimals = scale.decimals;
    // Rounded, because a quotient can fall just short of a whole number: 0.3 / 0.1 gives
    // 2.9999999999999996, and truncating would lose a bin. At least one bin is kept, so binCount -
    // 1 below cannot wrap.
    const auto binCount = static_cast<std::size_t>(
        std::max<long long>(1, std::llround((scale.high - scale.low) / scale.step)));
    bins.counts.assign(binCount, 0);
    for (double value : values) {
        if (!std::isfinite(value))
            continue;
        // Bins include their lower edge. A value on the top edge would fall past the end, so the
        // clamp puts it in the last bin: with low 0, width 1 and 10 bins, 10 lands in bin 9.
        const double position = std::floor((value - bins.low) / bins.width);
        const auto bin =
            static_cast<std::size_t>(std::clamp(position, 0.0, static_cast<double>(binCount - 1)));
        ++bins.counts[bin];
        // Counts only binned values, so the total may be smaller than the number of values given.
        ++bins.total;
    }
    return bins;
}

int drawValueHistogram(Canvas &canvas, int width, int height, const ValueHistogram &histogram) {
    const int ch = canvas.textSize("0").height;
    canvas.setInverting(false);
    canvas.setPen(CanvasPen::Black1);
    canvas.setBrush(CanvasBrush::White);
    canvas.drawText(2, 2, fittedText(canvas, histogram.title, width - 4));
    canvas.drawText(2, ch + Gap, "Number of rows");

    const ValueBins bins = ValueBins::count(histogram.values);
    const int largest =
        bins.counts.empty() ? 0 : *std::max_element(bins.counts.begin(), bins.counts.end());
    ValueScale countScale = ValueScale::covering(0.0, std::max(largest, 1), 5);
    // Rows are whole, so steps below one are replaced by a step of 1: a largest count of 3 gives
    // an axis from 0 to 3.
    if (countScale.step < 1.0)
        countScale = ValueScale{0.0, std::ceil(std::max(largest, 1) / 1.0), 1.0, 0};
    countScale.decimals = 0;
    std::vector<std::string> countLabels;
    for (double value : countScale.ticks())
        countLabels.push_back(countScale.label(value));

    const auto binCount = static_cast<int>(bins.counts.size());
    const std::string lastEdge = formatFixed(bins.low + binCount * bins.width, bins.decimals);
    const int left = widestText(canvas, countLabels) + 2 * Gap;
    // The last edge label is centred on the plot's right edge, so half of it needs room beyond.
    const int right = width - std::max(Gap * 2, canvas.textSize(lastEdge).width / 2 + Gap);
    const int top = 2 * ch + 2 * Gap;
    const int bottom = height - 2 * ch - 2 * Gap;
    // Each bin needs at least one pixel across; a smaller plot keeps the title, and the total is
    // still returned.
    if (right - left < binCount || bottom - top < 10)
        return bins.total;
    const auto yOf = [&](double count) {
        return bottom - toPixel(countScale.fraction(count) * (bottom - top) + 0.5);
    };
    // Each edge is worked out from its index, not by adding up widths, so rounding does not build
    // up across the bins.
    const auto xOf = [&](int edge) {
        return left + toPixel(1.0 * edge * (right - left) / binCount);
    };

    canvas.setPen(CanvasPen::Grid);
    for (double value : countScale.ticks())
        canvas.drawLine(left, yOf(value), right, yOf(value));
    canvas.setPen(CanvasPen::Price);
    canvas.setBrush(CanvasBrush::Bar);
    for (int bin = 0; bin < binCount; ++bin) {
        const int count = bins.counts[static_cast<std::size_t>(bin)];
        // Starting one pixel after the edge leaves a gap between neighbouring bars.
        if (count > 0)
            canvas.drawRectangle(xOf(bin) + 1, yOf(count), xOf(bin + 1), bottom + 1);
    }
    canvas.setBrush(CanvasBrush::White);
    canvas.setPen(CanvasPen::Frame);
    canvas.drawLine(left, top, left, bottom);
    canvas.drawLine(left, bottom, right, bottom);

    canvas.setPen(CanvasPen::Black1);
    for (double value : countScale.ticks()) {
        const std::string label = countScale.label(value);
        canvas.drawText(left - Gap - canvas.textSize(label).width, yOf(value) - ch / 2, label);
    }
    int lastLabelEnd = std::numeric_limits<int>::min();
    for (int edge = 0; edge <= binCount; ++edge) {
        const std::string label = formatFixed(bins.low + edge * bins.width, bins.decimals);
        const int labelWidth = canvas.textSize(label).width;
        const int x = xOf(edge) - labelWidth / 2;
        // Measured from the last label drawn, not the last edge: if that ended at 50, a label
        // starting at 55 is skipped and one at 56 is drawn.
        if (x < lastLabelEnd + Gap)
            continue;
        canvas.drawText(x, bottom + 3, label);
        lastLabelEnd = x + labelWidth;
    }
    const int captionWidth = canvas.textSize(histogram.caption).width;
    // Centred under the plot, but a caption wider than that still starts at 2.
    canvas.drawText(std::max(2, (left + right - captionWidth) / 2), bottom + ch + Gap,
                    fittedText(canvas, histogram.caption, width - 4));
    return bins.total;
}

} // namespace winnow

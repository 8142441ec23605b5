// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/HistogramChart.h"

#include "engine/NumberText.h"
#include "graphs/ChartText.h"
#include "graphs/DateLabels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace winnow {

namespace {

// "%.3f", without the "-0.000" that rounding a bin edge near zero would write.
std::string binEdgeText(double value) {
    if (std::fabs(value) < 0.0005)
        value = 0.0;
    return formatFixed(value, 3);
}

std::string countText(long long count) {
    return std::to_string(count);
}

std::string percentText(long long count, int total) {
    // Multiplies before the integer division, which drops the fraction: 2 of 3 gives 66%. A total
    // of 0 gives 0% instead of dividing by zero.
    return std::to_string(total > 0 ? count * 100 / total : 0) + "%";
}

// Ten bins have eleven edges. The last text comes from the limit itself, so rounding in the width
// cannot make the two ends differ.
std::vector<std::string> edgeTexts(const HistogramBins &bins) {
    std::vector<std::string> texts;
    for (int k = 0; k <= HistogramBins::BinCount; ++k) {
        const double edge = -static_cast<double>(bins.limit) + k * static_cast<double>(bins.width);
        texts.push_back(binEdgeText(k == HistogramBins::BinCount ? bins.limit : edge));
    }
    return texts;
}

constexpr int LabelGap = 6;

} // namespace

// Scales a count to pixels above the baseline: with 20 pixels between lines and 5 issues per line,
// 12 issues stand 48 pixels up. A countStep below 1 is taken as 1 to keep the division valid.
int HistogramFrame::yOf(long long count, int countStep) const {
    return toPixel(static_cast<double>(baseline) -
                   static_cast<double>(count) * step / std::max(countStep, 1));
}

// Measures the widest scale and edge texts first, then fits ten equal whole-pixel steps and
// columns into the room they leave. In a very small layout the steps and columns shrink to 0
// rather than turn negative.
HistogramFrame HistogramFrame::compute(const GraphLayout &layout, const Canvas &canvas,
                                       const HistogramBins &bins) {
    const int ch = layout.characterHeight;
    const int step = bins.countStep();
    const long long topCount = static_cast<long long>(step) * ScaleLines;
    const int countWidth = canvas.textSize(countText(topCount)).width;
    const int percentWidth = canvas.textSize(percentText(topCount, std::max(bins.total, 1))).width;
    const int edgeHalf = widestText(canvas, edgeTexts(bins)) / 2 + 2;

    HistogramFrame frame;
    // Under the plot: the edges' labels, then the caption.
    frame.baseline = std::max(layout.plotTop + 2, layout.height - 2 * ch - 12);
    // Above it: the caption of the count scale, then half a label over the highest line.
    const int highest = layout.plotTop + ch + 4 + layout.panelPad();
    // The division drops up to 9 pixels, so the top is recomputed from the step: 205 pixels of
    // room give a step of 20 and a top 200 above the baseline.
    frame.step = std::max(0, frame.baseline - highest) / ScaleLines;
    frame.top = frame.baseline - ScaleLines * frame.step;

    const int left = std::max(countWidth + 2 * LabelGap, edgeHalf);
    const int right = layout.width - std::max(percentWidth + 2 * LabelGap, edgeHalf);
    frame.columnWidth = std::max(0, right - left) / HistogramBins::BinCount;
    // Pixels left over by the column division are split between both sides: 407 pixels give
    // columns of 40, and the plot starts 3 pixels further right.
    frame.left =
        left + (std::max(0, right - left) - HistogramBins::BinCount * frame.columnWidth) / 2;
    frame.right = frame.left + HistogramBins::BinCount * frame.columnWidth;
    frame.centre = frame.left + HistogramBins::BinCount / 2 * frame.columnWidth;
    return frame;
}

// Later shapes cover earlier ones on the canvas, so the order of the steps below decides what
// stays visible. Counts and frame come from the same bins, which keeps bars, grid and labels
// aligned.
HistogramDrawing drawHistogram(Canvas &canvas, const GraphLayout &layout, const ChartData &chart,
                               GraphType type) {
    const HistogramBins bins = HistogramBins::count(chart);
    const HistogramFrame frame = HistogramFrame::compute(layout, canvas, bins);
    const int ch = layout.characterHeight;
    const int dx = frame.columnWidth;
    const int yt = frame.top;
    const int yb = frame.baseline;
    const int xl = frame.left;
    const int xr = frame.right;

    HistogramDrawing drawing;
    // Filled in before the early return for an empty histogram, so the caller gets the plot's
    // position in that case too.
    drawing.geometry.upperLine = yb;
    drawing.geometry.plotTop = yt;
    drawing.geometry.plotHeight = yb - yt;
    drawing.geometry.horizontalOrigin = xl;
    drawing.geometry.rightEdge = xr;

    canvas.drawText(2, layout.headerLine(1),
                    fittedText(canvas, "Index File=" + std::string(nameText(chart.graph.IndexName)),
                               layout.width - 4));
    canvas.drawText(2, layout.plotTop, "Number of Issues");
    const std::string share = "Per Cent of Issues";
    canvas.drawText(layout.width - 2 - canvas.textSize(share).width, layout.plotTop, share);
    const std::string caption =
        type == GraphType::BetaHistogram ? "Beta of Issues" : "Alpha of Issues";
    canvas.drawText(frame.centre - canvas.textSize(caption).width / 2, yb + ch + 8, caption);

    std::vector<int> edges;
    for (int k = 0; k <= HistogramBins::BinCount; ++k)
        edges.push_back(xl + k * dx);
    canvas.setPen(CanvasPen::Grid);
    for (int x : edges)
        canvas.drawLine(x, yt, x, yb);
    for (int j = 1; j <= HistogramFrame::ScaleLines; ++j)
        canvas.drawLine(xl, yb - j * frame.step, xr, yb - j * frame.step);

    // Shared by the empty and the filled histogram. It leaves the black pen selected, so the
    // polygon has to choose its own pen afterwards.
    const auto drawAxes = [&] {
        canvas.setPen(CanvasPen::Frame);
        canvas.drawLine(frame.centre, yt, frame.centre, yb);
        canvas.drawLine(xl, yb, xr, yb);
        canvas.setPen(CanvasPen::Black1);
    };
    if (bins.total == 0) {
        drawAxes();
        return drawing;
    }
    drawing.hasValues = true;

    // Bars, then the axes over their feet, then the frequency polygon over everything.
    const int step = bins.countStep();
    canvas.setPen(CanvasPen::Price);
    canvas.setBrush(CanvasBrush::Bar);
    std::vector<int> tops;
    for (int k = 0; k < HistogramBins::BinCount; ++k) {
        const int x0 = edges[static_cast<std::size_t>(k)];
        const int yk = frame.yOf(bins.counts[static_cast<std::size_t>(k)], step);
        tops.push_back(yk);
        // An empty bin gets no rectangle, but its top is still recorded above, because the polygon
        // needs one point per bin and dips to the baseline there.
        if (yk < yb)
            canvas.drawRectangle(x0 + 2, yk, x0 + dx - 1, yb + 1);
    }
    canvas.setBrush(CanvasBrush::White);
    drawAxes();
    canvas.setPen(CanvasPen::Regression);
    // The polygon starts at the left foot of the plot, passes the middle of each column at its
    // bar's height, and is closed to the right foot after the loop.
    int polygonX = xl;
    int polygonY = yb;
    for (int k = 0; k < HistogramBins::BinCount; ++k) {
        const int x = edges[static_cast<std::size_t>(k)] + dx / 2;
        canvas.drawLine(polygonX, polygonY, x, tops[static_cast<std::size_t>(k)]);
        polygonX = x;
        polygonY = tops[static_cast<std::size_t>(k)];
    }
    canvas.drawLine(polygonX, polygonY, xr, yb);
    canvas.setPen(CanvasPen::Black1);

    for (const DateLabel &label : placeDateLabels(canvas, edges, edgeTexts(bins), layout.width))
        canvas.drawText(label.left, yb + 5, label.text);
    // Every line is labelled when the labels fit between them, otherwise every second or
    // third.
    int labelEvery = 1;
    while (labelEvery * frame.step <= ch && labelEvery < HistogramFrame::ScaleLines)
        ++labelEvery;
    for (int j = labelEvery; j <= HistogramFrame::ScaleLines; j += labelEvery) {
        // Here step counts issues while frame.step counts pixels; a multiple of step falls exactly
        // on a scale line.
        const long long issues = static_cast<long long>(j) * step;
        const int y = frame.yOf(issues, step) - ch / 2;
        const std::string count = countText(issues);
        canvas.drawText(xl - LabelGap - canvas.textSize(count).width, y, count);
        canvas.drawText(xr + LabelGap, y, percentText(issues, bins.total));
    }
    return drawing;
}

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/ScatterGraph.h"

#include "engine/NumberText.h"
#include "graphs/ChartText.h"
#include "graphs/DateLabels.h"
#include "graphs/SymmetricRange.h"

#include <algorithm>
#include <string>
#include <vector>

namespace winnow {

namespace {

// Must stay even: the line with index Divisions / 2 is taken as zero, both for its label and for
// the axes.
constexpr int Divisions = 6;

// The axes' titles: the index's return across, the issue's up.
constexpr const char *AcrossTitle = "Index return";
constexpr const char *UpTitle = "Issue return";

// When the range comes out with limit 0, the limit becomes 1, because the mappings divide by twice
// the limit.
SymmetricRange scatterRange(float maximum, float minimum) {
    SymmetricRange range = SymmetricRange::of(maximum, minimum);
    if (range.limit == 0.0f)
        range.limit = 1.0f;
    return range;
}

// The values of the grid lines, from -m to m, written with as many decimals as the range
// needs.
std::vector<std::string> gridTexts(const SymmetricRange &range) {
    // Neighbouring grid values differ by a third of the limit, so small limits need more decimals:
    // 0.06 gives -0.060, -0.040, -0.020, where one decimal would make them look alike.
    const int decimals = range.limit >= 10.0f ? 1 : range.limit >= 1.0f ? 2 : 3;
    std::vector<std::string> texts;
    for (int i = 0; i <= Divisions; ++i) {
        const double value = -range.limit + 2.0 * range.limit * i / Divisions;
        // The middle value is set to exactly 0, since rounding could leave a tiny remainder that
        // prints as "-0.00".
        texts.push_back(formatFixed(i == Divisions / 2 ? 0.0 : value, decimals));
    }
    return texts;
}

// The bar of Beta's error at u on the line: from the line of slope beta - error to that of
// beta + error, both through alpha, with a short cap at each end; kept inside the plot.
template <typename YOf>
void drawBetaErrorBar(Canvas &canvas, float alpha, float beta, float error, float u, int x, int top,
                      int bottom, const YOf &yOf) {
    const auto clamped = [&](float v) { return std::clamp(toPixel(yOf(v)), top, bottom); };
    const int low = clamped(alpha + (beta - error) * u);
    const int high = clamped(alpha + (beta + error) * u);
    canvas.drawLine(x, low, x, high);
    canvas.drawLine(x - 4, low, x + 5, low);
    canvas.drawLine(x - 4, high, x + 5, high);
}

} // namespace

PlotGeometry drawScatterGraph(Canvas &canvas, const GraphLayout &layout, const ChartData &chart) {
    const GraphData &graph = chart.graph;
    const int ch = layout.characterHeight;
    const int textWidth = layout.width - 4;

    canvas.drawText(
        2, layout.headerLine(1),
        fittedText(canvas, "Issue File=" + std::string(nameText(graph.IssueName)), textWidth));
    canvas.drawText(
        2, layout.headerLine(2),
        fittedText(canvas, "Index File=" + std::string(nameText(graph.IndexName)), textWidth));
    std::string ratios = graph.AlphaValue >= UndefinedRatioText
                             ? std::string("Alpha = undefined")
                             : "Alpha = " + formatFixed(graph.AlphaValue, 3);
    ratios += graph.BetaValue >= UndefinedRatioText ? std::string(", Beta = undefined")
                                                    : ", Beta = " + formatFixed(graph.BetaValue, 3);
    const bool showError = chart.showBetaError && graph.BetaValue < UndefinedRatioText &&
                           graph.betaStandardError < UndefinedRatioText;
    if (showError)
        ratios += " +/- " + formatFixed(graph.betaStandardError, 3);
    canvas.drawText(2, layout.headerLine(3), fittedText(canvas, ratios, textWidth));

    const SymmetricRange across = scatterRange(graph.MaxA, graph.MinA);
    const SymmetricRange up = scatterRange(graph.MaxB, graph.MinB);
    const std::vector<std::string> acrossTexts = gridTexts(across);
    const std::vector<std::string> upTexts = gridTexts(up);

    const int left = widestText(canvas, upTexts) + 10;
    const int right = std::max(left + 1, layout.width - widestText(canvas, acrossTexts) / 2 - 4);
    const int top = layout.plotTop + layout.panelPad();
    // The values across stand under the half label that the lowest value up reaches below
    // the plot.
    const int acrossLabels = ch / 2 + 4;
    // Below the values across, a line for the title across.
    const int bottom = std::max(top + 1, layout.height - acrossLabels - 2 * ch - 4);
    const float width = static_cast<float>(right - left);
    const float height = static_cast<float>(bottom - top);
    const float uMinimum = across.minimum();
    const float vMaximum = up.maximum();
    auto xOf = [&](float u) {
        return static_cast<float>(left) + (u - uMinimum) / (2.0f * across.limit) * width;
    };
    auto yOf = [&](float v) {
        return static_cast<float>(top) + (vMaximum - v) / (2.0f * up.limit) * height;
    };

    // The grid with its values, the axes through zero over it.
    std::vector<int> gridXs;
    std::vector<int> gridYs;
    for (int i = 0; i <= Divisions; ++i) {
        gridXs.push_back(left + (right - left) * i / Divisions);
        gridYs.push_back(bottom - (bottom - top) * i / Divisions);
    }
    canvas.setPen(CanvasPen::Grid);
    for (int x : gridXs)
        canvas.drawLine(x, top, x, bottom);
    for (int y : gridYs)
        canvas.drawLine(left, y, right, y);
    canvas.setPen(CanvasPen::Frame);
    const int cx = gridXs[Divisions / 2];
    const int cy = gridYs[Divisions / 2];
    canvas.drawLine(cx, top, cx, bottom);
    canvas.drawLine(left, cy, right, cy);
    canvas.setPen(CanvasPen::Black1);

    for (const DateLabel &label : placeDateLabels(canvas, gridXs, acrossTexts, layout.width))
        canvas.drawText(label.left, bottom + acrossLabels, label.text);
    // The titles: across, centred under its values; up, at the top of the values up, over the
    // plot's corner on a white ground so the grid does not cross it.
    const int acrossTitleWidth = canvas.textSize(AcrossTitle).width;
    canvas.drawText(std::max(2, (left + right - acrossTitleWidth) / 2),
                    bottom + acrossLabels + ch + 2, AcrossTitle);
    canvas.drawText(left + 4, top + 2, UpTitle, true);
    int lastTop = layout.height;
    for (int i = 0; i <= Divisions; ++i) {
        const int y = gridYs[static_cast<std::size_t>(i)] - ch / 2;
        if (y + ch >= lastTop)
            continue;
        const std::string &text = upTexts[static_cast<std::size_t>(i)];
        canvas.drawText(left - 6 - canvas.textSize(text).width, y, text);
        lastTop = y;
    }

    canvas.setPen(CanvasPen::Price);
    canvas.setBrush(CanvasBrush::White);
    const std::size_t pairs = drawnCount(graph.scatterPoints, chart.PointCount);
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        const ScatterPoint &returns = graph.scatterPoints[pair];
        const int x = toPixel(xOf(drawnValue(returns.indexReturn)));
        const int y = toPixel(yOf(drawnValue(returns.issueReturn)));
        canvas.drawRectangle(x - 2, y - 2, x + 3, y + 3);
    }

    if (graph.AlphaValue < UndefinedRatioLine && graph.BetaValue < UndefinedRatioLine) {
        // The line over the range across, cut where it leaves the plot up or down.
        const float alpha = graph.AlphaValue;
        const float beta = graph.BetaValue;
        float uFrom = across.minimum();
        float uTo = across.maximum();
        if (beta != 0.0f) {
            const float uAtTop = (up.maximum() - alpha) / beta;
            const float uAtBottom = (up.minimum() - alpha) / beta;
            uFrom = std::max(uFrom, std::min(uAtTop, uAtBottom));
            uTo = std::min(uTo, std::max(uAtTop, uAtBottom));
        }
        const bool inside = beta != 0.0f || (alpha >= up.minimum() && alpha <= up.maximum());
        if (inside && uFrom < uTo) {
            canvas.setPen(CanvasPen::Regression);
            canvas.drawLine(toPixel(xOf(uFrom)), toPixel(yOf(alpha + beta * uFrom)),
                            toPixel(xOf(uTo)), toPixel(yOf(alpha + beta * uTo)));
            if (showError) {
                // At the line's end, or nearer its middle where the whole bar fits up there.
                const float error = graph.betaStandardError;
                float u = uTo;
                for (int step = 0; step <= 20; ++step) {
                    const float candidate = uTo - (uTo - uFrom) * static_cast<float>(step) / 40.0f;
                    const float low = alpha + (beta - error) * candidate;
                    const float high = alpha + (beta + error) * candidate;
                    if (std::min(low, high) >= up.minimum() &&
                        std::max(low, high) <= up.maximum()) {
                        u = candidate;
                        break;
                    }
                }
                drawBetaErrorBar(canvas, alpha, beta, error, u, toPixel(xOf(u)), top, bottom, yOf);
            }
        }
    }
    canvas.setPen(CanvasPen::Black1);

    PlotGeometry geometry;
    geometry.upperLine = bottom;
    geometry.plotTop = top;
    geometry.plotHeight = bottom - top;
    geometry.horizontalOrigin = left;
    geometry.rightEdge = right;
    return geometry;
}

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/AlphaBetaPlot.h"

#include "engine/NumberText.h"
#include "graphs/ChartText.h"
#include "graphs/DateLabels.h"
#include "graphs/PanelScale.h"

#include <algorithm>
#include <string>
#include <vector>

namespace winnow {

namespace {

// Draws an alpha-beta chart as three stacked panels: issue closes, index closes, and the rolling
// alpha and beta together. AlphaBetaPanels::compute settles the vertical bands, the width of the
// scale texts then settles the right edge, and the time axis follows from that edge. One pass
// turns the steps that fit into pixel positions, one x and four heights per point, which the later
// drawing shares. Painting goes from back to front: grid, series, ticks, frames, texts. The axis
// and the panel positions go back to the caller with the drawing.
struct RatioPoint {
    int x = 0;
    int Index = 0;
    int Issue = 0;
    int Alpha = 0;
    int Beta = 0;
    // Whether the rolling regression had enough returns at this point. Before it does, the
    // series holds alpha and beta 0, which the bounds leave out and the plot does not draw.
    bool regressed = false;
};

// The legend of the alpha-beta panel: a short line of each pen before its name. Beta has no
// scale of its own, so its entry gives the range its line is drawn over.
void drawLegend(Canvas &canvas, int y, const PanelBounds &beta) {
    const TextSize zero = canvas.textSize("0");
    const int swatch = 2 * zero.width;
    std::string betaName = "Beta";
    // The range is added when the bounds are in order and both lie within plus or minus 1e7;
    // otherwise the entry reads just Beta.
    if (beta.minimum < beta.maximum && beta.minimum > -1.0e7f && beta.maximum < 1.0e7f)
        betaName += " " + formatFixed(beta.minimum, 4) + " to " + formatFixed(beta.maximum, 4);
    int x = 1;
    for (const auto &[pen, name] : {std::pair{CanvasPen::Alpha, std::string("Alpha")},
                                    std::pair{CanvasPen::Beta, betaName}}) {
        canvas.setPen(pen);
        // The swatch runs at half the height of a digit, level with the middle of the name that
        // follows it.
        canvas.drawLine(x, y + zero.height / 2, x + swatch, y + zero.height / 2);
        x += swatch + 4;
        canvas.drawText(x, y, name);
        x += canvas.textSize(name).width + 2 * zero.width;
    }
    canvas.setPen(CanvasPen::Black1);
}

} // namespace

AlphaBetaPanels AlphaBetaPanels::compute(const GraphLayout &layout) {
    const int top = layout.plotTop;
    const int pad = layout.panelPad();
    const int gap = layout.panelGap();
    const int ratioLine = layout.height - layout.axisBand();
    // The two gaps come off before the split into thirds. With top 20, ratioLine 320, gap 15 and
    // pad 5, third is 90 and the plot height 80; the issue panel ends at 110, the index panel
    // spans 125 to 215 and the ratio panel starts at 230.
    const int third = std::max(0, ratioLine - top - 2 * gap) / 3;

    AlphaBetaPanels panels;
    // All three panels share this height, kept at 1 or more even when the window leaves no room.
    panels.height = std::max(1, third - 2 * pad);
    panels.issueTop = top + pad;
    panels.issueLine = top + third;
    panels.indexFrame = panels.issueLine + gap;
    panels.indexTop = panels.indexFrame + pad;
    panels.indexLine = panels.indexFrame + third;
    panels.ratioFrame = panels.indexLine + gap;
    panels.ratioTop = panels.ratioFrame + pad;
    // Normally the bottom line stays at the axis band and takes up the pixels lost in dividing by
    // 3. In a very low window it moves down instead, so that it does not cut into the ratio plot.
    panels.ratioLine = std::max(ratioLine, panels.ratioTop + panels.height);
    return panels;
}

TimeSeriesDrawing drawAlphaBetaPlot(Canvas &canvas, const GraphLayout &layout,
                                    const ChartData &chart, double scrollPosition, double zoom) {
    const GraphData &graph = chart.graph;
    const AlphaBetaPanels panels = AlphaBetaPanels::compute(layout);
    const int y11 = panels.issueLine;
    const int y21 = panels.indexLine;
    const int y31 = panels.ratioLine;
    const int h = panels.height;

    // In the graph data the A bounds belong to the index and the B bounds to the issue.
    const PanelBounds index = PanelBounds::widened(graph.MaxA, graph.MinA, 1.0f);
    const PanelBounds issue = PanelBounds::widened(graph.MaxB, graph.MinB, 1.0f);
    const PanelBounds alpha = PanelBounds::widened(graph.MaxAlpha, graph.MinAlpha, 1.0f);
    const PanelBounds beta = PanelBounds::widened(graph.MaxBeta, graph.MinBeta, 1.0f);
    const std::vector<ScaleTick> issueScale = panelScale(canvas, issue, panels.issueTop, h, 4);
    const std::vector<ScaleTick> indexScale = panelScale(canvas, index, panels.indexTop, h, 4);
    const std::vector<ScaleTick> alphaScale = panelScale(canvas, alpha, panels.ratioTop, h, 4);
    // The scales have to exist before the right edge, because their texts decide how much margin
    // it leaves. Beta is absent here, as it has no scale at the right.
    const int xr = layout.width - scaleMargin(canvas, {issueScale, indexScale, alphaScale});
    const TimeAxis axis =
        TimeAxis::compute(TimeSeriesLeft, xr, chart.PointCount, scrollPosition, zoom);

    std::vector<RatioPoint> points;
    std::vector<int> xs;
    std::vector<std::string> dates;
    const std::vector<AlphaBetaPoint> &series = graph.alphaBetaPoints;
    const auto pointsDrawn = static_cast<int>(drawnCount(series, chart.PointCount));
    // Declared outside the loop because the ticks after the last point continue from where it
    // stopped.
    int point = 0;
    for (; point < pointsDrawn; ++point) {
        const int x = axis.xOf(point);
        // Points from the right edge on are dropped, which relies on x growing with the point
        // number.
        if (x >= xr)
            break;
        const AlphaBetaPoint &step = series[static_cast<std::size_t>(point)];
        RatioPoint drawn;
        drawn.x = x;
        drawn.Index = index.yOf(drawnValue(step.indexClose), panels.indexTop, h);
        drawn.Issue = issue.yOf(drawnValue(step.issueClose), panels.issueTop, h);
        // Alpha and beta fill the same panel but each by its own bounds, so equal heights there do
        // not mean equal values.
        drawn.Alpha = alpha.yOf(drawnValue(step.alpha), panels.ratioTop, h);
        drawn.Beta = beta.yOf(drawnValue(step.beta), panels.ratioTop, h);
        // One nonzero value of the two is enough to count as regressed.
        drawn.regressed = drawnValue(step.alpha) != 0.0f || drawnValue(step.beta) != 0.0f;
        points.push_back(drawn);
        // xs and dates grow together, so that the same position in both describes one point for
        // the label placement.
        xs.push_back(x);
        dates.push_back(chartDateText(canvas, step.indexDate));
    }
    const std::vector<DateLabel> labels = placeDateLabels(canvas, xs, dates, xr);

    // The light grid of the two price panels, under everything else.
    drawScaleGrid(canvas, 0, xr, issueScale);
    drawScaleGrid(canvas, 0, xr, indexScale);
    canvas.setPen(CanvasPen::Grid);
    for (const DateLabel &label : labels) {
        // Two separate segments, so that the gap between the panels, where the index file name is
        // written, stays free of grid lines.
        canvas.drawLine(label.x, layout.plotTop, label.x, y11);
        canvas.drawLine(label.x, panels.indexFrame, label.x, y21);
    }

    // Draws one series, picking its height through the member pointer. A segment of alpha or beta
    // needs both its ends regressed, so the line begins at the first regressed point instead of
    // climbing from the 0 before it. Fewer than two points give no segment.
    auto drawSeries = [&](CanvasPen pen, int RatioPoint::*member, bool closes) {
        canvas.setPen(pen);
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (closes || (points[i - 1].regressed && points[i].regressed))
                canvas.drawLine(points[i - 1].x, points[i - 1].*member, points[i].x,
                                points[i].*member);
        }
        if (!closes)
            return;
        // The close markers come after the whole line, so their white fill covers it; the outline
        // keeps the pen of the series.
        canvas.setBrush(CanvasBrush::White);
        for (const RatioPoint &drawn : points)
            canvas.drawRectangle(drawn.x - 1, drawn.*member - 1, drawn.x + 1, drawn.*member + 1);
    };
    drawSeries(CanvasPen::Index, &RatioPoint::Index, true);
    drawSeries(CanvasPen::Price, &RatioPoint::Issue, true);
    // Beta goes first, so alpha lies on top where the two cross.
    drawSeries(CanvasPen::Beta, &RatioPoint::Beta, false);
    drawSeries(CanvasPen::Alpha, &RatioPoint::Alpha, false);

    // Each drawn point gets a 3 pixel tick below the base line of all three panels, keeping the
    // time steps aligned between them.
    canvas.setPen(CanvasPen::Grey1);
    for (const RatioPoint &drawn : points) {
        canvas.drawLine(drawn.x, y21, drawn.x, y21 + 3);
        canvas.drawLine(drawn.x, y11, drawn.x, y11 + 3);
        canvas.drawLine(drawn.x, y31, drawn.x, y31 + 3);
    }
    // The small ticks go on to the right edge after the last point.
    for (int x : axis.ticksAfter(point - 1)) {
        canvas.drawLine(x, y21, x, y21 + 3);
        canvas.drawLine(x, y11, x, y11 + 3);
        canvas.drawLine(x, y31, x, y31 + 3);
    }
    canvas.setPen(CanvasPen::Grey2);
    // Labelled dates get a tick one pixel longer, under the bottom panel alone, where their texts
    // stand.
    for (const DateLabel &label : labels)
        canvas.drawLine(label.x, y31, label.x, y31 + 4);

    // Each panel gets a right edge and a base line, painted after the grid and series so that they
    // stay unbroken.
    canvas.setPen(CanvasPen::Frame);
    canvas.drawLine(xr, layout.plotTop, xr, y11);
    canvas.drawLine(xr, y11, 0, y11);
    canvas.drawLine(xr, panels.indexFrame, xr, y21);
    canvas.drawLine(xr, y21, 0, y21);
    canvas.drawLine(xr, panels.ratioFrame, xr, y31);
    canvas.drawLine(xr, y31, 0, y31);
    canvas.setPen(CanvasPen::Black1);

    drawRightScale(canvas, xr, issueScale);
    drawRightScale(canvas, xr, indexScale);
    drawRightScale(canvas, xr, alphaScale);
    // The index name and the legend are written in the gaps under the first and second panels, at
    // this offset from the base line above them.
    const int band = GraphLayout::bandTextOffset();
    canvas.drawText(1, layout.headerLine(1),
                    fittedText(canvas, "Issue File=" + std::string(nameText(graph.IssueName)),
                               layout.width - 2));
    canvas.drawText(1, y11 + band,
                    fittedText(canvas, "Index File=" + std::string(nameText(graph.IndexName)),
                               layout.width - 2));
    drawLegend(canvas, y21 + band, beta);
    for (const DateLabel &label : labels)
        canvas.drawText(label.left, y31 + 6, label.text);

    TimeSeriesDrawing drawing;
    drawing.axis = axis;
    PlotGeometry &geometry = drawing.geometry;
    geometry.upperLine = y11;
    geometry.secondLine = y21;
    geometry.thirdLine = y31;
    // The plot top and height given here are those of the issue panel; the other two are
    // represented by their base lines.
    geometry.plotTop = panels.issueTop;
    geometry.plotHeight = h;
    geometry.horizontalOrigin = axis.offset;
    geometry.rightEdge = xr;
    return drawing;
}

} // namespace winnow

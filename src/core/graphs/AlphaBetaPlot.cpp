#include "graphs/AlphaBetaPlot.h"

#include "engine/NumberText.h"
#include "graphs/ChartText.h"
#include "graphs/DateLabels.h"
#include "graphs/PanelScale.h"
#include "graphs/SeriesTokenizer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace winnow {

namespace {

struct RatioPoint {
    int X = 0;
    int Index = 0;
    int Issue = 0;
    int Alpha = 0;
    int Beta = 0;
    // Whether the rolling regression had enough returns at this point. Before it does, the
    // series holds alpha and beta 0, which the bounds leave out and the plot does not draw.
    bool Regressed = false;
};

// The legend of the alpha-beta panel: a short line of each pen before its name. Beta has no
// scale of its own, so its entry gives the range its line is drawn over.
void drawLegend(Canvas &canvas, int y, const PanelBounds &beta) {
    const TextSize zero = canvas.textSize("0");
    const int swatch = 2 * zero.width;
    std::string betaName = "Beta";
    if (beta.Minimum < beta.Maximum && beta.Minimum > -1.0e7f && beta.Maximum < 1.0e7f)
        betaName += " " + formatFixed(beta.Minimum, 4) + " to " + formatFixed(beta.Maximum, 4);
    int x = 1;
    for (const auto &[pen, name] : {std::pair{CanvasPen::Alpha, std::string("Alpha")},
                                    std::pair{CanvasPen::Beta, betaName}}) {
        canvas.setPen(pen);
        canvas.drawLine(x, y + zero.height / 2, x + swatch, y + zero.height / 2);
        x += swatch + 4;
        canvas.drawText(x, y, name);
        x += canvas.textSize(name).width + 2 * zero.width;
    }
    canvas.setPen(CanvasPen::Black1);
}

} // namespace

AlphaBetaPanels AlphaBetaPanels::compute(const GraphLayout &layout) {
    const int top = layout.PlotTop;
    const int pad = layout.panelPad();
    const int gap = layout.panelGap();
    const int ratioLine = layout.Height - layout.axisBand();
    const int third = std::max(0, ratioLine - top - 2 * gap) / 3;

    AlphaBetaPanels panels;
    panels.Height = std::max(1, third - 2 * pad);
    panels.IssueTop = top + pad;
    panels.IssueLine = top + third;
    panels.IndexFrame = panels.IssueLine + gap;
    panels.IndexTop = panels.IndexFrame + pad;
    panels.IndexLine = panels.IndexFrame + third;
    panels.RatioFrame = panels.IndexLine + gap;
    panels.RatioTop = panels.RatioFrame + pad;
    panels.RatioLine = std::max(ratioLine, panels.RatioTop + panels.Height);
    return panels;
}

TimeSeriesDrawing drawAlphaBetaPlot(Canvas &canvas, const GraphLayout &layout,
                                    const ChartData &chart, int scrollPosition) {
    const GraphData &graph = chart.Graph;
    const AlphaBetaPanels panels = AlphaBetaPanels::compute(layout);
    const int y11 = panels.IssueLine;
    const int y21 = panels.IndexLine;
    const int y31 = panels.RatioLine;
    const int h = panels.Height;

    const PanelBounds index = PanelBounds::widened(graph.MaxA, graph.MinA, 1.0f);
    const PanelBounds issue = PanelBounds::widened(graph.MaxB, graph.MinB, 1.0f);
    const PanelBounds alpha = PanelBounds::widened(graph.MaxAlpha, graph.MinAlpha, 1.0f);
    const PanelBounds beta = PanelBounds::widened(graph.MaxBeta, graph.MinBeta, 1.0f);
    const std::vector<ScaleTick> issueScale = panelScale(canvas, issue, panels.IssueTop, h, 4);
    const std::vector<ScaleTick> indexScale = panelScale(canvas, index, panels.IndexTop, h, 4);
    const std::vector<ScaleTick> alphaScale = panelScale(canvas, alpha, panels.RatioTop, h, 4);
    const int xr = layout.Width - scaleMargin(canvas, {issueScale, indexScale, alphaScale});
    const TimeAxis axis = TimeAxis::compute(TimeSeriesLeft, xr, chart.PointCount, scrollPosition);

    std::vector<RatioPoint> points;
    std::vector<int> xs;
    std::vector<std::string> dates;
    SeriesTokenizer tokens(graph.GraphSeries);
    int point = 0;
    for (; point < chart.PointCount; ++point) {
        const int x = axis.xOf(point);
        if (x >= xr)
            break;
        std::array<std::string_view, 6> values;
        bool complete = true;
        for (std::string_view &value : values) {
            std::optional<std::string_view> token = tokens.next();
            if (!token) {
                complete = false;
                break;
            }
            value = *token;
        }
        if (!complete)
            break;
        RatioPoint drawn;
        drawn.X = x;
        drawn.Index = index.yOf(tokenValue(values[1]), panels.IndexTop, h);
        drawn.Issue = issue.yOf(tokenValue(values[3]), panels.IssueTop, h);
        drawn.Alpha = alpha.yOf(tokenValue(values[4]), panels.RatioTop, h);
        drawn.Beta = beta.yOf(tokenValue(values[5]), panels.RatioTop, h);
        drawn.Regressed = tokenValue(values[4]) != 0.0f || tokenValue(values[5]) != 0.0f;
        points.push_back(drawn);
        xs.push_back(x);
        dates.push_back(chartDateText(canvas, values[0]));
    }
    const std::vector<DateLabel> labels = placeDateLabels(canvas, xs, dates, xr);

    // The light grid of the two price panels, under everything else.
    drawScaleGrid(canvas, 0, xr, issueScale);
    drawScaleGrid(canvas, 0, xr, indexScale);
    canvas.setPen(CanvasPen::Grid);
    for (const DateLabel &label : labels) {
        canvas.drawLine(label.X, layout.PlotTop, label.X, y11);
        canvas.drawLine(label.X, panels.IndexFrame, label.X, y21);
    }

    auto drawSeries = [&](CanvasPen pen, int RatioPoint::*member, bool closes) {
        canvas.setPen(pen);
        for (std::size_t i = 1; i < points.size(); ++i) {
            if (closes || (points[i - 1].Regressed && points[i].Regressed))
                canvas.drawLine(points[i - 1].X, points[i - 1].*member, points[i].X,
                                points[i].*member);
        }
        if (!closes)
            return;
        canvas.setBrush(CanvasBrush::White);
        for (const RatioPoint &drawn : points)
            canvas.drawRectangle(drawn.X - 1, drawn.*member - 1, drawn.X + 1, drawn.*member + 1);
    };
    drawSeries(CanvasPen::Index, &RatioPoint::Index, true);
    drawSeries(CanvasPen::Price, &RatioPoint::Issue, true);
    drawSeries(CanvasPen::Beta, &RatioPoint::Beta, false);
    drawSeries(CanvasPen::Alpha, &RatioPoint::Alpha, false);

    canvas.setPen(CanvasPen::Grey1);
    for (const RatioPoint &drawn : points) {
        canvas.drawLine(drawn.X, y21, drawn.X, y21 + 3);
        canvas.drawLine(drawn.X, y11, drawn.X, y11 + 3);
        canvas.drawLine(drawn.X, y31, drawn.X, y31 + 3);
    }
    // The small ticks go on to the right edge after the last point.
    for (int x : axis.ticksAfter(point - 1)) {
        canvas.drawLine(x, y21, x, y21 + 3);
        canvas.drawLine(x, y11, x, y11 + 3);
        canvas.drawLine(x, y31, x, y31 + 3);
    }
    canvas.setPen(CanvasPen::Grey2);
    for (const DateLabel &label : labels)
        canvas.drawLine(label.X, y31, label.X, y31 + 4);

    canvas.setPen(CanvasPen::Frame);
    canvas.drawLine(xr, layout.PlotTop, xr, y11);
    canvas.drawLine(xr, y11, 0, y11);
    canvas.drawLine(xr, panels.IndexFrame, xr, y21);
    canvas.drawLine(xr, y21, 0, y21);
    canvas.drawLine(xr, panels.RatioFrame, xr, y31);
    canvas.drawLine(xr, y31, 0, y31);
    canvas.setPen(CanvasPen::Black1);

    drawRightScale(canvas, xr, issueScale);
    drawRightScale(canvas, xr, indexScale);
    drawRightScale(canvas, xr, alphaScale);
    const int band = GraphLayout::bandTextOffset();
    canvas.drawText(1, layout.headerLine(1),
                    fittedText(canvas, "Issue File=" + std::string(nameText(graph.IssueName)),
                               layout.Width - 2));
    canvas.drawText(1, y11 + band,
                    fittedText(canvas, "Index File=" + std::string(nameText(graph.IndexName)),
                               layout.Width - 2));
    drawLegend(canvas, y21 + band, beta);
    for (const DateLabel &label : labels)
        canvas.drawText(label.Left, y31 + 6, label.Text);

    TimeSeriesDrawing drawing;
    drawing.Axis = axis;
    PlotGeometry &geometry = drawing.Geometry;
    geometry.UpperLine = y11;
    geometry.SecondLine = y21;
    geometry.ThirdLine = y31;
    geometry.PlotTop = panels.IssueTop;
    geometry.PlotHeight = h;
    geometry.HorizontalOrigin = axis.Offset;
    geometry.RightEdge = xr;
    return drawing;
}

} // namespace winnow

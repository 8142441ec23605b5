#include "graphs/AlphaBetaPlot.h"

#include "graphs/PanelScale.h"
#include "graphs/SeriesTokenizer.h"

#include <array>
#include <optional>
#include <string_view>

namespace winnow {

AlphaBetaPanels AlphaBetaPanels::compute(const GraphLayout &layout) {
    const int plotTop = layout.PlotTop;
    const int area = layout.Height - plotTop - layout.CharacterHeight; // A
    const int step = area / 15;                                        // dy
    const int gap = step / 3;                                          // d
    const int third = area / 3;                                        // t
    const int twoThirds = 2 * area / 3;

    AlphaBetaPanels panels;
    panels.Third = third;
    panels.TwoThirds = twoThirds;
    panels.Height = third - 3 * gap;
    panels.IssueTop = plotTop + gap;
    panels.IssueLine = plotTop + third - gap;
    panels.IndexTop = plotTop + third + gap;
    panels.IndexLine = plotTop + twoThirds - gap;
    panels.RatioTop = plotTop + twoThirds + gap;
    panels.RatioLine = plotTop + area - gap;
    return panels;
}

PlotGeometry drawAlphaBetaPlot(Canvas &canvas, const GraphLayout &layout, const ChartData &chart,
                               const TimeAxis &axis) {
    const GraphData &graph = chart.Graph;
    const AlphaBetaPanels panels = AlphaBetaPanels::compute(layout);
    const int xr = axis.RightEdge;
    const int plotTop = layout.PlotTop;
    const int y11 = panels.IssueLine;
    const int y21 = panels.IndexLine;
    const int y31 = panels.RatioLine;
    const int h = panels.Height;

    canvas.setPen(CanvasPen::Black2);
    canvas.drawLine(xr, plotTop, xr, y11);
    canvas.drawLine(xr, y11, 0, y11);
    canvas.drawLine(xr, plotTop + panels.Third, xr, y21);
    canvas.drawLine(xr, y21, 0, y21);
    canvas.drawLine(xr, plotTop + panels.TwoThirds, xr, y31);
    canvas.drawLine(xr, y31, 0, y31);
    canvas.setPen(CanvasPen::Black1);

    canvas.drawText(1, layout.CharacterHeight + 4, "Issue File=" + graph.IssueName);
    canvas.drawText(1, y11 + 3, "Index File=" + graph.IndexName);
    canvas.drawText(1, y21 + 3, "Alpha, Beta");

    const PanelBounds index = PanelBounds::widened(graph.MaxA, graph.MinA, 1.0f);
    const PanelBounds issue = PanelBounds::widened(graph.MaxB, graph.MinB, 1.0f);
    const PanelBounds alpha = PanelBounds::widened(graph.MaxAlpha, graph.MinAlpha, 1.0f);
    const PanelBounds beta = PanelBounds::widened(graph.MaxBeta, graph.MinBeta, 1.0f);

    struct Position {
        int index = 0;
        int issue = 0;
        int alpha = 0;
        int beta = 0;
    };
    SeriesTokenizer tokens(graph.GraphSeries);
    const int labelSpacing = 6 * layout.CharacterWidth;
    int lastLabelled = -labelSpacing;
    int previousX = 0;
    Position previous;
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
        const std::string_view indexDate = values[0];
        Position position;
        position.index = index.yOf(tokenValue(values[1]), panels.IndexTop, h);
        position.issue = issue.yOf(tokenValue(values[3]), panels.IssueTop, h);
        position.alpha = alpha.yOf(tokenValue(values[4]), panels.RatioTop, h);
        position.beta = beta.yOf(tokenValue(values[5]), panels.RatioTop, h);

        canvas.drawRectangle(x - 1, position.index - 1, x + 1, position.index + 1);
        canvas.drawRectangle(x - 1, position.issue - 1, x + 1, position.issue + 1);
        if (point > 0) {
            canvas.drawLine(previousX, previous.index, x, position.index);
            canvas.drawLine(previousX, previous.issue, x, position.issue);
            canvas.setPen(CanvasPen::Black2);
            canvas.drawLine(previousX, previous.alpha, x, position.alpha);
            canvas.setPen(CanvasPen::Black1);
            canvas.drawLine(previousX, previous.beta, x, position.beta);
        }

        canvas.drawLine(x, y21, x, y21 + 3);
        canvas.drawLine(x, y11, x, y11 + 3);
        if (x > lastLabelled + labelSpacing) {
            lastLabelled = x;
            canvas.drawText(x, y31 + 5, indexDate);
            canvas.setPen(CanvasPen::Black2);
            canvas.drawLine(x, y31, x, y31 + 4);
            canvas.setPen(CanvasPen::Black1);
        } else {
            canvas.drawLine(x, y31, x, y31 + 3);
        }
        previousX = x;
        previous = position;
    }

    // The small ticks go on to the right edge after the last point.
    for (int x = axis.xOf(point); x < xr; x += axis.PointStep) {
        if (x < 0)
            x -= (x / axis.PointStep) * axis.PointStep; // skip what lies left of the view
        canvas.drawLine(x, y21, x, y21 + 3);
        canvas.drawLine(x, y11, x, y11 + 3);
        canvas.drawLine(x, y31, x, y31 + 3);
    }

    drawRightScale(canvas, xr, panels.IndexTop, y21, index.Maximum, 4);
    drawRightScale(canvas, xr, panels.IssueTop, y11, issue.Maximum, 4);
    drawRightScale(canvas, xr, panels.RatioTop, y31, alpha.Maximum, 4);

    PlotGeometry geometry;
    geometry.UpperLine = y11;
    geometry.SecondLine = y21;
    geometry.ThirdLine = y31;
    geometry.PlotTop = panels.IssueTop;
    geometry.PlotHeight = h;
    geometry.HorizontalOrigin = axis.Offset;
    geometry.RightEdge = xr;
    return geometry;
}

} // namespace winnow

#include "graphs/AlphaBetaPlot.h"

#include "graphs/RecordingCanvas.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <vector>

namespace winnow {
namespace {

using Kind = CanvasOperation::Kind;

struct Step {
    int date;
    float indexClose;
    float issueClose;
    float alpha;
    float beta;
};

// The series of the alpha-beta plot: index date and close, issue date and close, then alpha
// and beta, per point; bounds A over the index closes, B over the issue closes.
ChartData alphaBetaData(const std::vector<Step> &steps) {
    ChartData chart;
    GraphData &graph = chart.Graph;
    graph.GraphName = "AlphaPlot";
    graph.IssueName = "ACME";
    graph.IndexName = "INDEX";
    for (const Step &step : steps) {
        char group[160];
        std::snprintf(group, sizeof group, "%-6.0f\t%-.4f\t%-6.0f\t%-.4f\t%-.4f\t%-.4f\t",
                      double(step.date), double(step.indexClose), double(step.date),
                      double(step.issueClose), double(step.alpha), double(step.beta));
        graph.GraphSeries += group;
        graph.MaxA = std::max(graph.MaxA, step.indexClose);
        graph.MinA = std::min(graph.MinA, step.indexClose);
        graph.MaxB = std::max(graph.MaxB, step.issueClose);
        graph.MinB = std::min(graph.MinB, step.issueClose);
        graph.MaxAlpha = std::max(graph.MaxAlpha, step.alpha);
        graph.MinAlpha = std::min(graph.MinAlpha, step.alpha);
        graph.MaxBeta = std::max(graph.MaxBeta, step.beta);
        graph.MinBeta = std::min(graph.MinBeta, step.beta);
    }
    chart.PointCount = static_cast<int>(steps.size());
    return chart;
}

const CanvasOperation *textAt(const RecordingCanvas &canvas, int x, int y) {
    for (const CanvasOperation &operation : canvas.operations()) {
        if (operation.kind == Kind::Text && operation.x1 == x && operation.y1 == y)
            return &operation;
    }
    return nullptr;
}

TEST(AlphaBetaPlotTest, ThreePanelsShareOneMappingHeight) {
    RecordingCanvas canvas(8, 16);
    // W 400, H 300: T = 30, A = 254, dy = 16, d = 5, t = 84, 2 A / 3 = 169, h = 84 - 15.
    GraphLayout layout = GraphLayout::compute(GraphType::AlphaBetaPlot, 400, 300, {8, 16});
    AlphaBetaPanels panels = AlphaBetaPanels::compute(layout);
    struct Expected {
        const char *what;
        int value;
        int expected;
    };
    const Expected table[] = {
        {"y10 = T + d", panels.IssueTop, 35},         {"y11 = T + t - d", panels.IssueLine, 109},
        {"y20 = T + t + d", panels.IndexTop, 119},    {"y21 = T + 2A/3 - d", panels.IndexLine, 194},
        {"y30 = T + 2A/3 + d", panels.RatioTop, 204}, {"y31 = T + A - d", panels.RatioLine, 279},
        {"h = t - 3 d", panels.Height, 69},
    };
    for (const Expected &row : table)
        EXPECT_EQ(row.value, row.expected) << row.what;

    ChartData chart = alphaBetaData(
        {{960101, 100, 20, 0.0f, 1}, {960102, 102, 20, 0.5f, 1}, {960103, 101, 20, 1.0f, 1}});
    TimeAxis axis = TimeAxis::compute(layout, chart.PointCount, 100, 4);
    PlotGeometry geometry = drawAlphaBetaPlot(canvas, layout, chart, axis);
    EXPECT_EQ(geometry, (PlotGeometry{109, 194, 279, 35, 69, 0, 350}));

    struct Label {
        int x;
        int y;
        const char *text;
    };
    const Label labels[] = {
        {1, 16 + 4, "Issue File=ACME"},
        {1, 109 + 3, "Index File=INDEX"},
        {1, 194 + 3, "Alpha, Beta"},
        {351, 120, "102.0000"}, // index panel maximum at y20 + 1
        {351, 157, "51.0000 "}, // half of it at (y20 + y21) / 2 + 1
        {351, 36, "21.0000 "},  // equal issue closes: the maximum grows by 1
        {351, 205, "1.0000  "}, // the alpha maximum; beta has no scale
        {351, 242, "0.5000  "},
        {4, 279 + 5, "960102"}, // the first date label (x 0 is not right of -48 + 48)
    };
    for (const Label &label : labels) {
        const CanvasOperation *text = textAt(canvas, label.x, label.y);
        ASSERT_NE(text, nullptr) << label.text;
        EXPECT_EQ(text->text, label.text);
    }

    // Alpha is joined with the 2-pixel pen, beta with the default pen; the equal betas widened
    // to 1..2 map to the panel's bottom, 204 + 69.
    std::vector<CanvasOperation> alphaLines;
    std::vector<CanvasOperation> betaLines; // and the close lines
    for (const CanvasOperation &line : canvas.operationsOf(Kind::Line)) {
        if (line.x2 - line.x1 != 4) // not a segment from one point to the next
            continue;
        (line.pen == CanvasPen::Black2 ? alphaLines : betaLines).push_back(line);
    }
    ASSERT_EQ(alphaLines.size(), 2u);
    EXPECT_EQ(alphaLines[0].y1, 204 + 69); // alpha 0 at the bottom of the range 0..1
    EXPECT_EQ(alphaLines[0].y2, 204 + 34); // 0.5: 238.5 truncated
    EXPECT_EQ(alphaLines[1].y2, 204);      // 1.0 at the top
    int flatBetaLines = 0;
    for (const CanvasOperation &line : betaLines)
        flatBetaLines += line.y1 == 273 && line.y2 == 273 ? 1 : 0;
    EXPECT_EQ(flatBetaLines, 2);
}

TEST(AlphaBetaPlotTest, ReadingStopsAtAnIncompletePoint) {
    ChartData chart = alphaBetaData({{960101, 100, 20, 0, 1}, {960102, 102, 21, 0, 1}});
    chart.Graph.GraphSeries += "960103\t101.0000\t960103\t"; // the third point lacks three tokens
    chart.PointCount = 3;
    RecordingCanvas canvas(8, 16);
    GraphLayout layout = GraphLayout::compute(GraphType::AlphaBetaPlot, 400, 300, {8, 16});
    drawAlphaBetaPlot(canvas, layout, chart, TimeAxis::compute(layout, 3, 100, 4));
    int dots = 0;
    for (const CanvasOperation &rectangle : canvas.operationsOf(Kind::Rectangle))
        dots += rectangle.x1 == 7 ? 1 : 0; // a dot of the third point would start at x 8 - 1
    EXPECT_EQ(dots, 0);
    EXPECT_EQ(canvas.operationsOf(Kind::Rectangle).size(), 4u);
}

} // namespace
} // namespace winnow

#include "graphs/ScatterGraph.h"

#include "graphs/RecordingCanvas.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace winnow {
namespace {

using Kind = CanvasOperation::Kind;

// A scatter series of (index return, issue return) pairs with bounds A and B over them.
ChartData scatterData(const std::vector<std::pair<float, float>> &pairs, float alpha, float beta) {
    ChartData chart;
    GraphData &graph = chart.Graph;
    graph.GraphName = "ScatterGraph";
    graph.IssueName = "ACME";
    graph.IndexName = "INDEX";
    graph.AlphaValue = alpha;
    graph.BetaValue = beta;
    for (auto [u, v] : pairs) {
        char group[64];
        std::snprintf(group, sizeof group, "%-.4f\t%-.4f\t", double(u), double(v));
        graph.GraphSeries += group;
        graph.MaxA = std::max(graph.MaxA, u);
        graph.MinA = std::min(graph.MinA, u);
        graph.MaxB = std::max(graph.MaxB, v);
        graph.MinB = std::min(graph.MinB, v);
    }
    chart.PointCount = static_cast<int>(pairs.size());
    return chart;
}

struct Drawn {
    RecordingCanvas canvas{8, 16};
    PlotGeometry geometry;
};

// W 600, H 318: T = 18 + 300 % 6 = 18, dx = 100, dy = 50, cx = 300, cy = 168; points map
// across from dx / 2 = 50 over W - dx = 500 and up from T + dy / 2 = 43 over 300 - 50 = 250.
Drawn draw(const ChartData &chart) {
    Drawn drawn;
    GraphLayout layout = GraphLayout::compute(GraphType::ScatterGraph, 600, 318, {8, 16});
    drawn.geometry = drawScatterGraph(drawn.canvas, layout, chart);
    return drawn;
}

// The centres of the point squares.
std::vector<std::pair<int, int>> points(const RecordingCanvas &canvas) {
    std::vector<std::pair<int, int>> result;
    for (const CanvasOperation &rectangle : canvas.operationsOf(Kind::Rectangle))
        result.emplace_back(rectangle.x1 + 2, rectangle.y1 + 2);
    return result;
}

TEST(ScatterGraphTest, RangesAreSymmetricAboutZero) {
    struct Case {
        const char *what;
        std::vector<std::pair<float, float>> pairs;
        std::vector<std::pair<int, int>> centres;
    };
    const Case cases[] = {
        {"across -0.5 to 2.0 gives -2 to 2, up -1 to 1 gives -1 to 1",
         {{-0.5f, 1.0f}, {2.0f, -1.0f}, {0.0f, 0.0f}},
         {{237, 43}, {550, 293}, {300, 168}}}, // 50 + (-0.5 + 2) x 500 / 4 = 237.5
        {"one value 3.0 gives -3 to 3 both ways", {{3.0f, 3.0f}}, {{550, 43}}},
        {"all zero becomes -1 to 1", {{0.0f, 0.0f}}, {{300, 168}}},
    };
    for (const Case &test : cases) {
        Drawn drawn = draw(scatterData(test.pairs, 0.0f, 1.0f));
        EXPECT_EQ(points(drawn.canvas), test.centres) << test.what;
    }
}

TEST(ScatterGraphTest, TextsGridAxesAndRegressionLine) {
    Drawn drawn = draw(scatterData({{-2.0f, -1.5f}, {1.0f, 2.0f}}, 0.5f, 1.0f));
    const std::vector<std::string> texts = drawn.canvas.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "Issue File=ACME");
    EXPECT_EQ(texts[1], "Index File=INDEX");
    EXPECT_EQ(texts[2], "Alpha = 0.500, Beta = 1.000   ");
    EXPECT_EQ(drawn.canvas.operations()[2].y1, 3 * 16 + 2);

    std::vector<CanvasOperation> lines = drawn.canvas.operationsOf(Kind::Line);
    ASSERT_EQ(lines.size(), 4u + 4u + 2u + 1u);
    struct Expected {
        const char *what;
        int x1, y1, x2, y2;
        CanvasPen pen;
    };
    const Expected table[] = {
        {"grid at cx - dx from cy - 2 dy", 200, 68, 200, 318, CanvasPen::Black1},
        {"grid at cx - 2 dx", 100, 68, 100, 318, CanvasPen::Black1},
        {"grid at cx + dx from ch", 400, 16, 400, 318, CanvasPen::Black1},
        {"grid at cx + 2 dx", 500, 16, 500, 318, CanvasPen::Black1},
        {"grid at cy + dy", 0, 218, 600, 218, CanvasPen::Black1},
        {"grid at cy + 2 dy", 0, 268, 600, 268, CanvasPen::Black1},
        {"grid at cy - dy", 0, 118, 600, 118, CanvasPen::Black1},
        {"grid at cy - 2 dy", 0, 68, 600, 68, CanvasPen::Black1},
        {"vertical axis", 300, 17, 300, 318, CanvasPen::Black2},
        {"horizontal axis", 0, 168, 600, 168, CanvasPen::Black2},
        // f(u) = 43 + (2 - (0.5 + u)) / 4 x 250: f(-2) = 261.75, f(2) = 11.75
        {"regression line", 50, 261, 550, 11, CanvasPen::Black1},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Expected &row = table[i];
        EXPECT_EQ((std::vector<int>{lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2}),
                  (std::vector<int>{row.x1, row.y1, row.x2, row.y2}))
            << row.what;
        EXPECT_EQ(lines[i].pen, row.pen) << row.what;
    }
    EXPECT_EQ(drawn.geometry, (PlotGeometry{316, -1, -1, 43, 250, 50, 550}));
}

TEST(ScatterGraphTest, UndefinedRatiosAreWrittenAndDrawNoLine) {
    struct Case {
        float alpha;
        float beta;
        const char *text;
        bool line;
    };
    const Case cases[] = {
        {1e8f, 1e8f, "Alpha = undefined, Beta = undefined", false},
        {1e8f, 0.25f, "Alpha = undefined, Beta = 0.250   ", false},
        {-0.1234f, 1e8f, "Alpha = -0.123, Beta = undefined", false},
        {-0.1234f, 0.25f, "Alpha = -0.123, Beta = 0.250   ", true},
    };
    for (const Case &test : cases) {
        Drawn drawn = draw(scatterData({{1.0f, 1.0f}}, test.alpha, test.beta));
        EXPECT_EQ(drawn.canvas.texts().back(), test.text);
        EXPECT_EQ(drawn.canvas.operationsOf(Kind::Line).size(), test.line ? 11u : 10u) << test.text;
    }
}

} // namespace
} // namespace winnow

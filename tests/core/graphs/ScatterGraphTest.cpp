// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/ScatterGraph.h"

#include "ChartFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace winnow {
namespace {

using Kind = CanvasOperation::Kind;
using testing::scatterData;

// Draws scatter charts on a recording canvas and compares the recorded rectangles, lines and texts
// with places worked out from the plot geometry. Each test builds its chart with scatterData from
// pairs, alpha and beta, sends it through draw, then picks out operations by kind and pen.
// Expected places are mostly shares of the plot's edges, so they follow the layout instead of
// fixed pixels. The value ranges reach equally far on both sides of zero, and the regression line
// and error bar checks depend on that too.
struct Drawn {
    RecordingCanvas canvas{8, 16};
    GraphLayout layout;
    PlotGeometry geometry;

    int left() const { return geometry.horizontalOrigin; }
    int right() const { return geometry.rightEdge; }
    int top() const { return geometry.plotTop; }
    int bottom() const { return geometry.plotTop + geometry.plotHeight; }
};

// The 8 by 16 handed to the layout repeats what the canvas in Drawn is built with. Change both
// together, since the tests measure text boxes on that canvas against this layout.
Drawn draw(const ChartData &chart, int width = 600, int height = 400) {
    Drawn drawn;
    drawn.layout = GraphLayout::compute(GraphType::ScatterGraph, width, height, {8, 16});
    drawn.geometry = drawScatterGraph(drawn.canvas, drawn.layout, chart);
    return drawn;
}

// The centres of the point squares.
std::vector<std::pair<int, int>> points(const RecordingCanvas &canvas) {
    std::vector<std::pair<int, int>> result;
    // Counts every recorded rectangle as a point and steps 2 pixels in from its first corner: one
    // at 100, 50 has its centre at 102, 52.
    for (const CanvasOperation &rectangle : canvas.operationsOf(Kind::Rectangle))
        result.emplace_back(rectangle.x1 + 2, rectangle.y1 + 2);
    return result;
}

TEST(ScatterGraphTest, RangesAreSymmetricAboutZero) {
    // Each point's place as a share of the plot across and down.
    struct Case {
        const char *what;
        std::vector<std::pair<float, float>> pairs;
        // The second share is measured from the top, so the highest value in the range has share
        // 0.
        std::vector<std::pair<double, double>> shares;
    };
    // In the first case the largest size across is 2.0, so -0.5 lies at (-0.5 + 2) / 4 = 0.375 of
    // the width.
    const Case cases[] = {
        {"across -0.5 to 2.0 gives -2 to 2, up -1 to 1 gives -1 to 1",
         {{-0.5f, 1.0f}, {2.0f, -1.0f}, {0.0f, 0.0f}},
         {{0.375, 0.0}, {1.0, 1.0}, {0.5, 0.5}}},
        {"one value 3.0 gives -3 to 3 both ways", {{3.0f, 3.0f}}, {{1.0, 0.0}}},
        {"all zero becomes -1 to 1", {{0.0f, 0.0f}}, {{0.5, 0.5}}},
    };
    for (const Case &test : cases) {
        const Drawn drawn = draw(scatterData(test.pairs, 0.0f, 1.0f));
        const std::vector<std::pair<int, int>> centres = points(drawn.canvas);
        // Must stop the test on a mismatch, because the loop uses one index for both vectors.
        ASSERT_EQ(centres.size(), test.shares.size()) << test.what;
        for (std::size_t i = 0; i < centres.size(); ++i) {
            const double x = drawn.left() + test.shares[i].first * (drawn.right() - drawn.left());
            const double y = drawn.top() + test.shares[i].second * (drawn.bottom() - drawn.top());
            EXPECT_NEAR(centres[i].first, x, 1.0) << test.what;
            EXPECT_NEAR(centres[i].second, y, 1.0) << test.what;
        }
    }
}

TEST(ScatterGraphTest, BothAxesAreNumberedAtTheGridLines) {
    // Index returns -2 to 1 give -2 to 2 across; issue returns -1.5 to 2 give -2 to 2 up.
    const Drawn drawn = draw(scatterData({{-2.0f, -1.5f}, {1.0f, 2.0f}}, 0.5f, 1.0f));
    // Seven values in six steps of 4 / 6: -2 + 0.667 gives -1.33.
    const std::vector<std::string> values = {"-2.00", "-1.33", "-0.67", "0.00",
                                             "0.67",  "1.33",  "2.00"};
    std::vector<std::string> across;
    std::vector<std::string> up;
    std::vector<std::string> titles;
    for (const CanvasOperation &text : drawn.canvas.operationsOf(Kind::Text)) {
        const testing::TextBox box = testing::boxOf(drawn.canvas, text);
        // Titles are taken out before the sorting by place, so one that lies outside the plot is
        // not mistaken for a value.
        if (text.text == "Index return" || text.text == "Issue return") {
            titles.push_back(text.text);
            // Inside the picture, and off the values.
            EXPECT_GE(box.left, 0);
            EXPECT_LE(box.bottom, drawn.layout.height);
            continue;
        }
        if (box.top > drawn.bottom()) {
            // The label just added gives the grid line's number, so the check needs the labels
            // drawn from left to right.
            across.push_back(text.text);
            // Centred under its grid line.
            const int grid = drawn.left() + (drawn.right() - drawn.left()) *
                                                static_cast<int>(across.size() - 1) / 6;
            EXPECT_NEAR((box.left + box.right) / 2, grid, 1) << text.text;
        } else if (box.right < drawn.left()) {
            up.push_back(text.text); // written from the bottom up
            EXPECT_LE(box.right, drawn.left() - 6);
        }
    }
    EXPECT_EQ(across, values);
    EXPECT_EQ(up, values);
    // Each axis says what it measures.
    EXPECT_EQ(titles, (std::vector<std::string>{"Index return", "Issue return"}));

    // The grid lines and the axes through zero.
    int gridLines = 0;
    std::vector<std::vector<int>> axes;
    for (const CanvasOperation &line : drawn.canvas.operationsOf(Kind::Line)) {
        // Seven grid lines each way, one for each value, make the 14 expected below.
        gridLines += line.pen == CanvasPen::Grid ? 1 : 0;
        if (line.pen == CanvasPen::Frame)
            axes.push_back({line.x1, line.y1, line.x2, line.y2});
    }
    EXPECT_EQ(gridLines, 14);
    // Zero is three of the six steps along a symmetric range. The height is counted up from the
    // bottom because whole-number division rounds: for 301 pixels, bottom - 150 is one pixel below
    // top + 150.
    const int cx = drawn.left() + (drawn.right() - drawn.left()) * 3 / 6;
    const int cy = drawn.bottom() - (drawn.bottom() - drawn.top()) * 3 / 6;
    EXPECT_EQ(axes, (std::vector<std::vector<int>>{{cx, drawn.top(), cx, drawn.bottom()},
                                                   {drawn.left(), cy, drawn.right(), cy}}));
}

TEST(ScatterGraphTest, TheRegressionLineStaysInsideThePlot) {
    // alpha + beta x u over -2..2 up -2..2: 0.5 + u leaves the plot at u = 1.5.
    const Drawn drawn = draw(scatterData({{-2.0f, -1.5f}, {1.0f, 2.0f}}, 0.5f, 1.0f));
    std::optional<CanvasOperation> regression;
    for (const CanvasOperation &line : drawn.canvas.operationsOf(Kind::Line)) {
        if (line.pen == CanvasPen::Regression)
            regression = line;
    }
    // An empty optional must end the test here, before it is dereferenced.
    ASSERT_TRUE(regression);
    const double width = drawn.right() - drawn.left();
    const double height = drawn.bottom() - drawn.top();
    EXPECT_EQ(regression->x1, drawn.left());
    // At u = -2 the line is at 0.5 - 2 = -1.5, which is 3.5 of the 4 units below the top.
    EXPECT_NEAR(regression->y1, drawn.top() + (2.0 + 1.5) / 4.0 * height, 1.0);
    EXPECT_NEAR(regression->x2, drawn.left() + (1.5 + 2.0) / 4.0 * width, 1.0);
    EXPECT_NEAR(regression->y2, drawn.top(), 1.0);
}

TEST(ScatterGraphTest, AlphaAndBetaAreWrittenOrUndefinedAndOnlyDefinedOnesDrawALine) {
    struct Case {
        float alpha;
        float beta;
        const char *text;
        bool line;
    };
    // 1e8 stands for an undefined value. The single pair 1, 1 gives ranges of -1 to 1, so the flat
    // line at 5 never enters the plot and is not drawn, though its numbers are still written.
    const Case cases[] = {
        {1e8f, 1e8f, "Alpha = undefined, Beta = undefined", false},
        {1e8f, 0.25f, "Alpha = undefined, Beta = 0.250", false},
        {-0.1234f, 1e8f, "Alpha = -0.123, Beta = undefined", false},
        {-0.281f, 1.839f, "Alpha = -0.281, Beta = 1.839", true},
        {5.0f, 0.0f, "Alpha = 5.000, Beta = 0.000", false}, // flat above the plot
    };
    for (const Case &test : cases) {
        const Drawn drawn = draw(scatterData({{1.0f, 1.0f}}, test.alpha, test.beta));
        const CanvasOperation *ratios = drawn.canvas.findText("Alpha = ");
        ASSERT_NE(ratios, nullptr);
        EXPECT_EQ(ratios->text, test.text);
        EXPECT_EQ(ratios->y1, drawn.layout.headerLine(3));
        bool line = false;
        for (const CanvasOperation &drawnLine : drawn.canvas.operationsOf(Kind::Line))
            line = line || drawnLine.pen == CanvasPen::Regression;
        EXPECT_EQ(line, test.line) << test.text;
    }
    // A chart without any pairs still writes its file names.
    EXPECT_NE(draw(scatterData({}, 0, 1)).canvas.findText("Issue File=ACME"), nullptr);
    EXPECT_NE(draw(scatterData({}, 0, 1)).canvas.findText("Index File=INDEX"), nullptr);
}

// With Beta's standard error shown, the text gives it and a bar of plus and minus one error
// stands at the line's right end: alpha 0, beta 0.5 +/- 0.25 over -2..2 at u = 2 spans the
// returns 0.5 to 1.5. Without it, or without an error, the chart is as before.
TEST(ScatterGraphTest, BetasStandardErrorIsShownAsABarAtTheLinesEnd) {
    ChartData chart = scatterData({{-2.0f, -2.0f}, {2.0f, 2.0f}}, 0.0f, 0.5f);
    // The error is set while showBetaError is still off, so the first drawing proves that the flag
    // decides.
    chart.graph.betaStandardError = 0.25f;
    // The bar and its caps use the same pen as the line, so counting that pen tells whether they
    // were drawn.
    const auto regressionLines = [](const Drawn &drawn) {
        int count = 0;
        for (const CanvasOperation &line : drawn.canvas.operationsOf(Kind::Line))
            count += line.pen == CanvasPen::Regression ? 1 : 0;
        return count;
    };
    const Drawn plain = draw(chart);
    EXPECT_EQ(plain.canvas.findText("Alpha = ")->text, "Alpha = 0.000, Beta = 0.500");
    EXPECT_EQ(regressionLines(plain), 1);

    chart.showBetaError = true;
    const Drawn shown = draw(chart);
    EXPECT_EQ(shown.canvas.findText("Alpha = ")->text, "Alpha = 0.000, Beta = 0.500 +/- 0.250");
    // The line, the bar and its two caps.
    ASSERT_EQ(regressionLines(shown), 4);
    std::vector<CanvasOperation> lines;
    for (const CanvasOperation &line : shown.canvas.operationsOf(Kind::Line)) {
        if (line.pen == CanvasPen::Regression)
            lines.push_back(line);
    }
    // The regression line is drawn first and the bar second; the count asserted above makes this
    // index valid.
    const CanvasOperation &bar = lines[1];
    const double height = shown.bottom() - shown.top();
    EXPECT_EQ(bar.x1, shown.right());
    EXPECT_EQ(bar.x2, shown.right());
    // Up runs from 2 at the top to -2 at the bottom.
    EXPECT_NEAR(bar.y1, shown.top() + (2.0 - 0.5) / 4.0 * height, 1.0);
    // The bar's second end is the upper one: 2 x (0.5 + 0.25) = 1.5, an eighth of the height below
    // the top.
    EXPECT_NEAR(bar.y2, shown.top() + (2.0 - 1.5) / 4.0 * height, 1.0);

    // A bar that would reach out of the plot at the line's end moves in along the line:
    // beta 1 +/- 0.25 up to 2 fits from u = 1.6 in.
    chart.graph.BetaValue = 1.0f;
    const Drawn moved = draw(chart);
    std::vector<CanvasOperation> movedLines;
    for (const CanvasOperation &line : moved.canvas.operationsOf(Kind::Line)) {
        if (line.pen == CanvasPen::Regression)
            movedLines.push_back(line);
    }
    ASSERT_EQ(movedLines.size(), 4u);
    const double width = moved.right() - moved.left();
    EXPECT_LT(movedLines[1].x1, moved.right());
    // The bound is u = 1.5, a little short of 1.6, to leave room for the bar's exact place.
    EXPECT_GE(movedLines[1].x1, moved.left() + (2.0 + 1.5) / 4.0 * width - 1.0);
    EXPECT_GE(std::min(movedLines[1].y1, movedLines[1].y2), moved.top());

    chart.graph.BetaValue = 0.5f;
    // The flag stays on here, so it is the undefined error alone that removes the bar and the +/-
    // text.
    chart.graph.betaStandardError = 1e8f;
    EXPECT_EQ(regressionLines(draw(chart)), 1);
    EXPECT_EQ(draw(chart).canvas.findText("Alpha = ")->text, "Alpha = 0.000, Beta = 0.500");
}

} // namespace
} // namespace winnow

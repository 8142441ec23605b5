// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartFixtures.h"
#include "graphs/HistogramBins.h"
#include "graphs/HistogramChart.h"
#include "graphs/RecordingCanvas.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

using Kind = CanvasOperation::Kind;

using testing::histogramData;

TEST(HistogramBinsTest, ValuesFallIntoTenBinsOverASymmetricRange) {
    // m = 0.4 and w = 0.08: -0.2 is in bin 2.5, 0.1 in 6.25, and 0.4 in 10, clamped to 9.
    HistogramBins bins = HistogramBins::count(histogramData({"-0.2000", "0.1000", "0.4000"}));
    EXPECT_FLOAT_EQ(bins.limit, 0.4f);
    EXPECT_FLOAT_EQ(bins.width, 0.08f);
    EXPECT_EQ(bins.counts, (std::array<int, 10>{0, 0, 1, 0, 0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(bins.total, 3);
    EXPECT_EQ(bins.largestCount, 1);
    EXPECT_EQ(bins.binOf(-5.0f), 0); // below the range
}

TEST(HistogramBinsTest, UndefinedAndFailedRowsAreNotCounted) {
    // The undefined marker, a row's error text and a series shorter than the row count.
    ChartData chart = histogramData(
        {"0.50", "100000000.00", "Error-Index file may contain error", "-0.25", "0.50"});
    chart.PointCount = 7;
    HistogramBins bins = HistogramBins::count(chart);
    EXPECT_EQ(bins.total, 3);
    EXPECT_EQ(bins.counts[9], 2);
    EXPECT_EQ(bins.counts[2], 1); // (-0.25 + 0.5) / 0.1 = 2.5
    EXPECT_EQ(bins.largestCount, 2);

    // All values 0 cannot divide the range -0 to 0: they count over -1 to 1 instead.
    HistogramBins zeros = HistogramBins::count(histogramData({"0.00", "0.00"}));
    EXPECT_FLOAT_EQ(zeros.limit, 1.0f);
    EXPECT_EQ(zeros.counts[5], 2);
}

TEST(HistogramBinsTest, TheCountStepPutsTheLargestCountUnderTheTopLine) {
    struct Case {
        int largest;
        int step;
    };
    const Case cases[] = {{0, 1},  {7, 1},   {9, 1},   {10, 2},   {17, 2},    {20, 5},
                          {49, 5}, {50, 10}, {99, 10}, {100, 20}, {1234, 200}};
    for (const Case &test : cases) {
        HistogramBins bins;
        bins.largestCount = test.largest;
        EXPECT_EQ(bins.countStep(), test.step) << test.largest;
        EXPECT_GT(10 * bins.countStep(), test.largest);
    }
}

struct Drawn {
    RecordingCanvas canvas{8, 16};
    GraphLayout layout;
    HistogramFrame frame;
    HistogramDrawing drawing;
};

Drawn draw(const ChartData &chart, int width = 600, int height = 400) {
    Drawn drawn;
    const GraphType type = graphTypeOf(chart.graph.GraphName);
    drawn.layout = GraphLayout::compute(type, width, height, {8, 16});
    drawn.frame = HistogramFrame::compute(drawn.layout, drawn.canvas, HistogramBins::count(chart));
    drawn.drawing = drawHistogram(drawn.canvas, drawn.layout, chart, type);
    return drawn;
}

// 17 values in bin 5, 8 in bin 2 and one in bin 9: a count step of 2.
ChartData seventeenAndEight() {
    std::vector<std::string> values(17, "0.0100");
    values.insert(values.end(), 8, "-0.2100");
    values.push_back("0.4000");
    return histogramData(values);
}

TEST(HistogramChartTest, BarTopsStandAtTheHeightOfTheirCountsLabels) {
    const Drawn drawn = draw(seventeenAndEight());
    ASSERT_TRUE(drawn.drawing.hasValues);
    const HistogramFrame &frame = drawn.frame;
    EXPECT_EQ(drawn.drawing.geometry,
              (PlotGeometry{frame.baseline, -1, -1, frame.top, frame.baseline - frame.top,
                            frame.left, frame.right}));

    // The count labels, left of the plot, centred on their lines: 2, 4, ... 20.
    std::vector<std::pair<int, int>> scale; // count and the height of its label's middle
    for (const CanvasOperation &text : drawn.canvas.operationsOf(Kind::Text)) {
        if (text.x1 + drawn.canvas.textSize(text.text).width < frame.left &&
            text.y1 > drawn.layout.plotTop)
            scale.emplace_back(std::stoi(text.text), text.y1 + 8);
    }
    ASSERT_EQ(scale.size(), 10u);
    for (std::size_t j = 0; j < scale.size(); ++j) {
        EXPECT_EQ(scale[j].first, 2 * static_cast<int>(j + 1));
        EXPECT_EQ(scale[j].second, frame.baseline - static_cast<int>(j + 1) * frame.step);
    }

    std::vector<CanvasOperation> bars;
    for (const CanvasOperation &rectangle : drawn.canvas.operationsOf(Kind::Rectangle)) {
        EXPECT_EQ(rectangle.brush, CanvasBrush::Bar);
        bars.push_back(rectangle);
    }
    ASSERT_EQ(bars.size(), 3u); // empty bins draw nothing
    // The bar of 8 reaches the label 8; the bar of 17 lies half way between 16 and 18.
    EXPECT_EQ(bars[0].y1, scale[3].second);
    EXPECT_EQ(bars[1].y1, (scale[7].second + scale[8].second) / 2);
    EXPECT_EQ(bars[0].x1, frame.left + 2 * frame.columnWidth + 2);
    for (const CanvasOperation &bar : bars)
        EXPECT_EQ(bar.y2, frame.baseline + 1);

    // The per-cent scale on the right: 2 of 26 issues is 7%.
    const CanvasOperation *percent = drawn.canvas.findText("7%");
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->y1 + 8, scale[0].second);
    EXPECT_GT(percent->x1, frame.right);
}

TEST(HistogramChartTest, TextsPolygonAndBinEdges) {
    const Drawn drawn = draw(histogramData({"-0.2000", "0.1000", "0.4000"}, "BetaHistogram"), 800);
    const HistogramFrame &frame = drawn.frame;
    EXPECT_NE(drawn.canvas.findText("Index File=INDEX"), nullptr);
    const CanvasOperation *count = drawn.canvas.findText("Number of Issues");
    ASSERT_NE(count, nullptr);
    EXPECT_LT(count->y1 + 16, frame.top - 8 + 1); // above the highest label
    const CanvasOperation *share = drawn.canvas.findText("Per Cent of Issues");
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->y1, count->y1);
    EXPECT_GT(share->x1, frame.right - 18 * 8);
    const CanvasOperation *caption = drawn.canvas.findText("Beta of Issues");
    ASSERT_NE(caption, nullptr);
    EXPECT_GT(caption->y1, frame.baseline + 16);

    // Every bin edge from -m to m, centred on its grid line while they fit apart.
    std::vector<std::string> edges;
    for (const CanvasOperation &text : drawn.canvas.operationsOf(Kind::Text)) {
        if (text.y1 == frame.baseline + 5)
            edges.push_back(text.text);
    }
    EXPECT_EQ(edges,
              (std::vector<std::string>{"-0.400", "-0.320", "-0.240", "-0.160", "-0.080", "0.000",
                                        "0.080", "0.160", "0.240", "0.320", "0.400"}));
    // Narrower, only every other edge fits.
    const Drawn narrow = draw(histogramData({"-0.2000", "0.1000", "0.4000"}), 540);
    int narrowEdges = 0;
    for (const CanvasOperation &text : narrow.canvas.operationsOf(Kind::Text))
        narrowEdges += text.y1 == narrow.frame.baseline + 5 ? 1 : 0;
    EXPECT_LT(narrowEdges, 11);
    EXPECT_GE(narrowEdges, 5);

    // The polygon from the baseline's left end over the middles of the bar tops to its right
    // end.
    std::vector<std::vector<int>> polygon;
    for (const CanvasOperation &line : drawn.canvas.operationsOf(Kind::Line)) {
        if (line.pen == CanvasPen::Regression)
            polygon.push_back({line.x1, line.y1, line.x2, line.y2});
    }
    ASSERT_EQ(polygon.size(), 11u);
    const int half = frame.columnWidth / 2;
    EXPECT_EQ(polygon[0],
              (std::vector<int>{frame.left, frame.baseline, frame.left + half, frame.baseline}));
    EXPECT_EQ(polygon[2][3], frame.yOf(1, 1)); // bin 2 holds one value
    EXPECT_EQ(polygon[10][2], frame.right);
    EXPECT_EQ(polygon[10][3], frame.baseline);
}

TEST(HistogramChartTest, WithoutValuesOnlyTheFrameIsDrawn) {
    const Drawn drawn = draw(histogramData({"Error-Index file may contain error", "100000000.00"}));
    EXPECT_FALSE(drawn.drawing.hasValues);
    EXPECT_TRUE(drawn.canvas.operationsOf(Kind::Rectangle).empty());
    EXPECT_EQ(drawn.canvas.texts().size(), 4u); // the index, the two scales' captions, the axis
    // Grid: 11 vertical lines and 10 horizontal ones over the baseline; then the two axes.
    EXPECT_EQ(drawn.canvas.operationsOf(Kind::Line).size(), 11u + 10u + 2u);
}

TEST(HistogramChartTest, TinyWindowDoesNotHang) {
    for (int width : {0, 5, 11}) {
        const Drawn drawn = draw(histogramData({"0.1000"}), width, 318);
        EXPECT_FALSE(drawn.canvas.operations().empty());
    }
    draw(histogramData({"0.1000"}), 100, 10);
}

} // namespace
} // namespace winnow

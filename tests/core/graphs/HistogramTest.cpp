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

// A histogram series: one token per issue row, the row's result text; numbers below
// 99999990 reach the histogram bounds.
ChartData histogramData(const std::vector<std::string> &tokens,
                        const char *name = "AlphaHistogram") {
    ChartData chart;
    chart.Graph.GraphName = name;
    chart.Graph.IndexName = "INDEX";
    for (const std::string &token : tokens) {
        chart.Graph.GraphSeries += token + "\t";
        if (token.starts_with("Error"))
            continue;
        float value = std::stof(token);
        if (value >= 99999990.0f)
            continue;
        chart.Graph.MaxHistogram = std::max(chart.Graph.MaxHistogram, value);
        chart.Graph.MinHistogram = std::min(chart.Graph.MinHistogram, value);
    }
    chart.PointCount = static_cast<int>(tokens.size());
    return chart;
}

TEST(HistogramBinsTest, ValuesFallIntoTenBinsOverASymmetricRange) {
    // m = 0.4 and w = 0.08: -0.2 is in bin 2.5, 0.1 in 6.25, and 0.4 in 10, clamped to 9.
    HistogramBins bins = HistogramBins::count(histogramData({"-0.2000", "0.1000", "0.4000"}));
    EXPECT_FLOAT_EQ(bins.Limit, 0.4f);
    EXPECT_FLOAT_EQ(bins.Width, 0.08f);
    EXPECT_EQ(bins.Counts, (std::array<int, 10>{0, 0, 1, 0, 0, 0, 1, 0, 0, 1}));
    EXPECT_EQ(bins.Total, 3);
    EXPECT_EQ(bins.LargestCount, 1);
    EXPECT_EQ(bins.binOf(-5.0f), 0); // below the range
}

TEST(HistogramBinsTest, UndefinedAndFailedRowsAreNotCounted) {
    // The undefined marker, a row's error text and a series shorter than the row count.
    ChartData chart = histogramData(
        {"0.50", "100000000.00", "Error-Index file may contain error", "-0.25", "0.50"});
    chart.PointCount = 7;
    HistogramBins bins = HistogramBins::count(chart);
    EXPECT_EQ(bins.Total, 3);
    EXPECT_EQ(bins.Counts[9], 2);
    EXPECT_EQ(bins.Counts[2], 1); // (-0.25 + 0.5) / 0.1 = 2.5
    EXPECT_EQ(bins.LargestCount, 2);

    // All values 0 cannot divide the range -0 to 0: they count over -1 to 1 instead.
    HistogramBins zeros = HistogramBins::count(histogramData({"0.00", "0.00"}));
    EXPECT_FLOAT_EQ(zeros.Limit, 1.0f);
    EXPECT_EQ(zeros.Counts[5], 2);
}

TEST(HistogramBinsTest, ScaleIsTenOrOnePointFourTimesTheLargestCount) {
    struct Case {
        int largest;
        int scale;
    };
    const Case cases[] = {{0, 10}, {7, 10}, {9, 10}, {10, 14}, {20, 28}, {33, 46}};
    for (const Case &test : cases) {
        HistogramBins bins;
        bins.LargestCount = test.largest;
        EXPECT_EQ(bins.scale(), test.scale) << test.largest;
    }
}

struct Drawn {
    RecordingCanvas canvas{8, 16};
    HistogramDrawing drawing;
};

// H 318, ch 16: T = 18 + 300 % 12 = 18, A = 284, dy = 23, yt = 41, yb = 271,
// hb = 284 - 46 - 16 = 222. W 600: dx = 50, cx = 300, xl = 50, xr = 550.
Drawn draw(const ChartData &chart, int width = 600) {
    Drawn drawn;
    GraphType type = graphTypeOf(chart.Graph.GraphName);
    GraphLayout layout = GraphLayout::compute(type, width, 318, {8, 16});
    drawn.drawing = drawHistogram(drawn.canvas, layout, chart, type);
    return drawn;
}

const CanvasOperation *textAt(const RecordingCanvas &canvas, int x, int y) {
    for (const CanvasOperation &operation : canvas.operations()) {
        if (operation.kind == Kind::Text && operation.x1 == x && operation.y1 == y)
            return &operation;
    }
    return nullptr;
}

TEST(HistogramChartTest, BarsPolygonLabelsAndScales) {
    Drawn drawn = draw(histogramData({"-0.2000", "0.1000", "0.4000"}));
    EXPECT_TRUE(drawn.drawing.HasValues);
    EXPECT_EQ(drawn.drawing.Geometry, (PlotGeometry{271, -1, -1, 41, 222, 50, 550}));

    std::vector<CanvasOperation> bars;
    for (const CanvasOperation &rectangle : drawn.canvas.operationsOf(Kind::Rectangle)) {
        EXPECT_EQ(rectangle.brush, CanvasBrush::Blue);
        bars.push_back(rectangle);
    }
    ASSERT_EQ(bars.size(), 10u);
    // Bin 2 holds one value of the scale 10: its top is 271 - 222 / 10 = 248.8, truncated.
    EXPECT_EQ((std::vector<int>{bars[2].x1, bars[2].y1, bars[2].x2, bars[2].y2}),
              (std::vector<int>{152, 248, 199, 271}));
    EXPECT_EQ(bars[0].y1, 271); // an empty bin draws an empty bar

    struct Label {
        int x;
        int y;
        const char *text;
    };
    const Label labels[] = {
        {300 - 96, 41 - 16 - 3, "Index File=INDEX"},
        {3, 41 - 16 - 3, "Number of Issues"},
        {300 - 56, 271 + 16, "Alpha of Issues"},
        {50 - 24, 273, "-0.400"},      // bin 0's lower edge at x0 - 3 cw, yb + 2
        {50 + 50 - 24, 273, "-0.320"}, // every bin is labelled while 5 cw < dx
        {50 + 250 - 24, 273, " 0.000"},
        {50 + 500 - 24, 273, " 0.400"},   // m at the right end
        {50 - 40, 271 - 23 - 2, "    1"}, // scale step S / 10 = 1
        {50 - 40, 271 - 9 * 23 - 2, "    9"},
        {550 + 8, 271 - 23 - 2, " 33%"}, // 1 x 100 / 3 issues
        {550 + 8, 271 - 9 * 23 - 2, "300%"},
    };
    for (const Label &label : labels) {
        const CanvasOperation *text = textAt(drawn.canvas, label.x, label.y);
        ASSERT_NE(text, nullptr) << label.text;
        EXPECT_EQ(text->text, label.text);
    }

    // The polygon, with the 2-pixel pen, from (xl, yb) over the middles of the bar tops to
    // (xr, yb); the axes are the other 2-pixel lines.
    std::vector<std::vector<int>> polygon;
    for (const CanvasOperation &line : drawn.canvas.operationsOf(Kind::Line)) {
        bool axis = line.x1 == line.x2 || (line.x1 == 50 && line.x2 == 550);
        if (line.pen == CanvasPen::Black2 && !axis)
            polygon.push_back({line.x1, line.y1, line.x2, line.y2});
    }
    ASSERT_EQ(polygon.size(), 11u);
    EXPECT_EQ(polygon[0], (std::vector<int>{50, 271, 75, 271}));
    EXPECT_EQ(polygon[2], (std::vector<int>{125, 271, 175, 248}));
    EXPECT_EQ(polygon[10], (std::vector<int>{525, 248, 550, 271}));
}

TEST(HistogramChartTest, NarrowWindowLabelsOnlyBinsZeroAndFive) {
    // W 480: dx = 40 is not more than 5 cw = 40.
    Drawn drawn = draw(histogramData({"-0.2000", "0.1000", "0.4000"}, "BetaHistogram"), 480);
    std::vector<std::string> edges;
    for (const CanvasOperation &text : drawn.canvas.operationsOf(Kind::Text)) {
        if (text.y1 == 273)
            edges.push_back(text.text);
    }
    EXPECT_EQ(edges, (std::vector<std::string>{"-0.400", " 0.000", " 0.400"}));
    EXPECT_NE(drawn.canvas.findText("Beta of Issues"), nullptr);
}

TEST(HistogramChartTest, WithoutValuesOnlyTheFrameIsDrawn) {
    Drawn drawn = draw(histogramData({"Error-Index file may contain error", "100000000.00"}));
    EXPECT_FALSE(drawn.drawing.HasValues);
    EXPECT_TRUE(drawn.canvas.operationsOf(Kind::Rectangle).empty());
    EXPECT_EQ(drawn.canvas.texts().size(), 3u);
    // Grid: 11 vertical lines from xl to xr every dx and 11 horizontal ones from yb up to yt
    // every dy; then the two axes.
    EXPECT_EQ(drawn.canvas.operationsOf(Kind::Line).size(), 11u + 11u + 2u);
}

TEST(HistogramChartTest, TinyWindowDoesNotHang) {
    for (int width : {0, 5, 11}) {
        Drawn drawn = draw(histogramData({"0.1000"}), width);
        EXPECT_FALSE(drawn.canvas.operations().empty());
    }
    RecordingCanvas canvas(8, 16);
    GraphLayout layout = GraphLayout::compute(GraphType::AlphaHistogram, 100, 10, {8, 16});
    drawHistogram(canvas, layout, histogramData({"0.1000"}), GraphType::AlphaHistogram);
}

} // namespace
} // namespace winnow

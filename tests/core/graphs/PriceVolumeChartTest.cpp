#include "graphs/PriceVolumeChart.h"

#include "graphs/RecordingCanvas.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

using Kind = CanvasOperation::Kind;

struct Bar {
    int date;
    float close;
    float volume;
};

// A chart as the price-volume operation leaves it: one "%-6.0f\t%-.4f\t%-6.0f\t" group per
// record, bounds A over the closes and B over the volumes.
ChartData priceVolumeData(const std::vector<Bar> &bars) {
    ChartData chart;
    chart.Graph.GraphName = "PriceVolume";
    chart.Graph.IssueName = "ACME";
    for (const Bar &bar : bars) {
        char group[96];
        std::snprintf(group, sizeof group, "%-6.0f\t%-.4f\t%-6.0f\t", double(bar.date),
                      double(bar.close), double(bar.volume));
        chart.Graph.GraphSeries += group;
        chart.Graph.MaxA = std::max(chart.Graph.MaxA, bar.close);
        chart.Graph.MinA = std::min(chart.Graph.MinA, bar.close);
        chart.Graph.MaxB = std::max(chart.Graph.MaxB, bar.volume);
        chart.Graph.MinB = std::min(chart.Graph.MinB, bar.volume);
    }
    chart.PointCount = static_cast<int>(bars.size());
    return chart;
}

std::vector<Bar> risingBars(int count) {
    std::vector<Bar> bars;
    for (int i = 0; i < count; ++i)
        bars.push_back({960101 + i, 50.0f + static_cast<float>(i % 11), 1000.0f + 10.0f * i});
    return bars;
}

struct Drawn {
    RecordingCanvas canvas{8, 16};
    GraphLayout layout;
    TimeAxis axis;
    PlotGeometry geometry;
};

Drawn draw(const ChartData &chart, int width, int height, int scrollPosition = 100) {
    Drawn drawn;
    drawn.layout =
        GraphLayout::compute(GraphType::PriceVolume, width, height, drawn.canvas.textSize("0"));
    drawn.axis = TimeAxis::compute(drawn.layout, chart.PointCount, scrollPosition, 4);
    drawn.geometry = drawPriceVolumeChart(drawn.canvas, drawn.layout, chart, drawn.axis);
    return drawn;
}

// The dots of the closing prices: the 2 by 2 rectangles that are no volume bars, in drawing
// order.
std::vector<CanvasOperation> dots(const Drawn &drawn) {
    std::vector<CanvasOperation> result;
    for (const CanvasOperation &rectangle : drawn.canvas.operationsOf(Kind::Rectangle)) {
        if (rectangle.y2 - rectangle.y1 == 2 && rectangle.x2 - rectangle.x1 == 2 &&
            rectangle.y2 != drawn.geometry.SecondLine)
            result.push_back(rectangle);
    }
    return result;
}

const CanvasOperation *textAt(const RecordingCanvas &canvas, int x, int y) {
    for (const CanvasOperation &operation : canvas.operations()) {
        if (operation.kind == Kind::Text && operation.x1 == x && operation.y1 == y)
            return &operation;
    }
    return nullptr;
}

TEST(PriceVolumeChartTest, PanelsFollowFromThePlotHeight) {
    // W 400, H 300, cw 8, ch 16: T = 18 + (300 - 18) % 15 = 30, dx = 400 / 15 = 26,
    // A = 300 - 30 - 16 = 254, dy = 16, q = 3 * 254 / 4 = 190, e = 8.
    struct Expected {
        const char *what;
        int value;
        int expected;
    };
    Drawn drawn = draw(priceVolumeData(risingBars(3)), 400, 300);
    PriceVolumePanels panels = PriceVolumePanels::compute(drawn.layout);
    const Expected table[] = {
        {"T", drawn.layout.PlotTop, 30},
        {"dx", drawn.layout.ColumnUnit, 26},
        {"Xr = W - 3 cw - dx", drawn.axis.RightEdge, 400 - 24 - 26},
        {"yp0 = T + e", panels.PriceTop, 38},
        {"yp1 = T + q - e", panels.PriceLine, 212},
        {"hp = yp1 - yp0 - e", panels.PriceHeight, 166},
        {"yv0 = T + q + e", panels.VolumeTop, 228},
        {"yv1 = T + A - e", panels.VolumeLine, 276},
        {"hv = yv1 - yv0", panels.VolumeHeight, 48},
    };
    for (const Expected &row : table)
        EXPECT_EQ(row.value, row.expected) << row.what;

    EXPECT_EQ(drawn.geometry, (PlotGeometry{212, 276, -1, 38, 166, 0, 350}));
    ASSERT_NE(textAt(drawn.canvas, 1, 16 + 4), nullptr);
    EXPECT_EQ(textAt(drawn.canvas, 1, 16 + 4)->text, "Issue File=ACME");
    ASSERT_NE(textAt(drawn.canvas, 1, 212 + 5), nullptr);
    EXPECT_EQ(textAt(drawn.canvas, 1, 212 + 5)->text, "Volume");

    // The frames with the 2-pixel pen: price panel from (Xr, T), volume panel from (Xr, T + q).
    std::vector<CanvasOperation> frame;
    for (const CanvasOperation &line : drawn.canvas.operationsOf(Kind::Line)) {
        if (line.pen == CanvasPen::Black2)
            frame.push_back(line);
    }
    ASSERT_EQ(frame.size(), 4u);
    EXPECT_EQ(frame[0].y1, 30);
    EXPECT_EQ(frame[0].y2, 212);
    EXPECT_EQ(frame[1].x2, 0);
    EXPECT_EQ(frame[2].y1, 30 + 190);
    EXPECT_EQ(frame[3].y1, 276);
}

TEST(PriceVolumeChartTest, EqualClosesSitAtTheLowestMappedHeightUnderALabelTwoHigher) {
    Drawn drawn =
        draw(priceVolumeData({{960101, 10, 500}, {960102, 10, 600}, {960103, 10, 700}}), 400, 300);
    // Bounds 10..10 become 12..10, so 10 maps to yp0 + hp = 38 + 166.
    for (const CanvasOperation &dot : dots(drawn))
        EXPECT_EQ(dot.y1, 38 + 166 - 1);
    ASSERT_EQ(dots(drawn).size(), 3u);
    ASSERT_NE(textAt(drawn.canvas, 351, 39), nullptr);
    EXPECT_EQ(textAt(drawn.canvas, 351, 39)->text, "12.0000 ");
    // The middle label is half the maximum at (yp0 + yp1) / 2 + 1.
    ASSERT_NE(textAt(drawn.canvas, 351, (38 + 212) / 2 + 1), nullptr);
    EXPECT_EQ(textAt(drawn.canvas, 351, (38 + 212) / 2 + 1)->text, "6.0000  ");
}

TEST(PriceVolumeChartTest, MiddleScaleLabelIsHalfTheMaximum) {
    Drawn drawn = draw(priceVolumeData(risingBars(11)), 400, 300); // closes 50 to 60
    ASSERT_NE(textAt(drawn.canvas, 351, 39), nullptr);
    EXPECT_EQ(textAt(drawn.canvas, 351, 39)->text, "60.0000 ");
    ASSERT_NE(textAt(drawn.canvas, 351, 126), nullptr);
    EXPECT_EQ(textAt(drawn.canvas, 351, 126)->text, "30.0000 ");
    // The volume scale uses no decimals: 1100 at yv0 + 1, 550 at (228 + 276) / 2 + 1.
    ASSERT_NE(textAt(drawn.canvas, 351, 229), nullptr);
    EXPECT_EQ(textAt(drawn.canvas, 351, 229)->text, "1100    ");
    ASSERT_NE(textAt(drawn.canvas, 351, 253), nullptr);
    EXPECT_EQ(textAt(drawn.canvas, 351, 253)->text, "550     ");
}

TEST(PriceVolumeChartTest, VolumeBars) {
    // Volumes 0, 5 and 100000 over the volume panel 228..276: 0 and 5 map to the bottom line.
    Drawn drawn =
        draw(priceVolumeData({{960101, 10, 0}, {960102, 11, 5}, {960103, 12, 100000}}), 400, 300);
    std::vector<CanvasOperation> bars;
    for (const CanvasOperation &rectangle : drawn.canvas.operationsOf(Kind::Rectangle)) {
        if (rectangle.y2 == 276)
            bars.push_back(rectangle);
    }
    ASSERT_EQ(bars.size(), 3u);
    struct Expected {
        const char *why;
        int top;
    };
    const Expected table[] = {
        {"a volume of 0 draws an empty rectangle", 276},
        {"a real volume that maps to the line shows 2 pixels", 276 - 2},
        {"the largest volume reaches the panel top yv0", 228},
    };
    for (std::size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].y1, table[i].top) << table[i].why;
        EXPECT_EQ(bars[i].x1, 4 * static_cast<int>(i) - 1);
        EXPECT_EQ(bars[i].x2, 4 * static_cast<int>(i) + 1);
    }
}

TEST(PriceVolumeChartTest, ScrollPositionShiftsTheSeries) {
    // W 668: dx = 44, Xr = 668 - 24 - 44 = 600. 300 points need G = (300 + 10) x 4 = 1240.
    ChartData chart = priceVolumeData(risingBars(300));
    struct Case {
        int scrollPosition;
        int offset;    // (G - Xr) x position / 100
        int firstDate; // the date of the first point drawn
        int dotCount;  // points whose x lies left of Xr
        int lastDotX;  // x of the last point drawn
    };
    const Case cases[] = {
        {100, 640, 960101, 300, 4 * 299 - 640}, // 556: 44 pixels left of Xr
        {0, 0, 960101, 150, 4 * 149},           // from x = 0; point 150 would be at Xr
        {50, 320, 960101, 230, 4 * 229 - 320},
    };
    for (const Case &test : cases) {
        Drawn drawn = draw(chart, 668, 300, test.scrollPosition);
        EXPECT_EQ(drawn.axis.RightEdge, 600);
        EXPECT_EQ(drawn.axis.Offset, test.offset) << test.scrollPosition;
        EXPECT_EQ(drawn.geometry.HorizontalOrigin, test.offset);
        std::vector<CanvasOperation> drawnDots = dots(drawn);
        ASSERT_EQ(static_cast<int>(drawnDots.size()), test.dotCount) << test.scrollPosition;
        EXPECT_EQ(drawnDots.back().x1 + 1, test.lastDotX) << test.scrollPosition;
        EXPECT_EQ(drawnDots.front().x1 + 1, -test.offset);
    }
    EXPECT_EQ(600 - (4 * 299 - 640), 44);

    // A graph that fits is not shifted whatever the position.
    Drawn narrow = draw(priceVolumeData(risingBars(20)), 668, 300, 50);
    EXPECT_EQ(narrow.axis.Offset, 0);
}

TEST(PriceVolumeChartTest, DateLabelsKeepSixCharactersApart) {
    // cw 8: a point is labelled when it lies more than 48 pixels right of the last label, which
    // counts as -48 before the first point. With points every 4 pixels the first point at 0 is
    // not more than 48 right of -48, so the labels stand at 4, 56, 108.
    Drawn drawn = draw(priceVolumeData(risingBars(30)), 400, 300);
    std::vector<std::pair<int, std::string>> labels;
    for (const CanvasOperation &text : drawn.canvas.operationsOf(Kind::Text)) {
        if (text.y1 == 276 + 5)
            labels.emplace_back(text.x1, text.text);
    }
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], (std::pair<int, std::string>{4, "960102"}));
    EXPECT_EQ(labels[1], (std::pair<int, std::string>{56, "960115"}));
    EXPECT_EQ(labels[2], (std::pair<int, std::string>{108, "960128"}));

    // Labelled points get long grey ticks, the others short ones; the short ticks then go on
    // every 4 pixels to the right edge.
    int longTicks = 0;
    int shortTicks = 0;
    int lastShortX = 0;
    for (const CanvasOperation &line : drawn.canvas.operationsOf(Kind::Line)) {
        if (line.pen == CanvasPen::Grey2 && line.y1 == 212 + 1 && line.y2 == 212 + 4)
            ++longTicks;
        if (line.pen == CanvasPen::Grey1 && line.y1 == 212 + 1 && line.y2 == 212 + 3) {
            ++shortTicks;
            lastShortX = line.x1;
        }
    }
    EXPECT_EQ(longTicks, 3);
    EXPECT_EQ(shortTicks, 27 + (348 - 120) / 4 + 1); // the 27 other points, then 120..348
    EXPECT_EQ(lastShortX, 348);
}

TEST(PriceVolumeChartTest, ShortOrBrokenSeriesDrawsWhatItHas) {
    ChartData chart = priceVolumeData(risingBars(5));
    chart.PointCount = 8; // more points than the series holds
    // Cut the series in the middle of the fourth group.
    std::string &series = chart.Graph.GraphSeries;
    std::size_t cut = 0;
    for (int tabs = 0; tabs < 10; ++tabs)
        cut = series.find('\t', cut) + 1;
    series.resize(cut);
    Drawn drawn = draw(chart, 400, 300);
    EXPECT_EQ(dots(drawn).size(), 3u);

    ChartData empty;
    empty.Graph.GraphName = "PriceVolume";
    Drawn nothing = draw(empty, 400, 300);
    EXPECT_TRUE(dots(nothing).empty());
    EXPECT_NE(nothing.canvas.findText("Volume"), nullptr);
}

} // namespace
} // namespace winnow

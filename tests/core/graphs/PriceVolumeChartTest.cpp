// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/PriceVolumeChart.h"

#include "ChartFixtures.h"
#include "graphs/PanelScale.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

using Kind = CanvasOperation::Kind;
using testing::Bar;
using testing::priceVolumeData;
using testing::tradingBars;

// Draws price and volume charts on a canvas that records its operations, then checks the recorded
// texts, rectangles and lines against the computed panels and time axis. Each test gets its chart
// through draw(), which computes the layout first, the panels from that layout, and then the
// drawing itself. Rectangles are told apart by their brush and texts by their position, so the
// helpers here filter the record instead of looking at pixels. The canvas has characters 8 wide
// and 16 high, which is where the 8s and 16s in the expected positions come from.
struct Drawn {
    RecordingCanvas canvas{8, 16};
    GraphLayout layout;
    PriceVolumePanels panels;
    TimeSeriesDrawing drawing;

    // The texts right of the plot, where the scales are, with the height of their middle.
    std::vector<std::pair<int, std::string>> scaleLabels(int top, int bottom) const {
        // Labels keep the order in which they were drawn; the scale test compares them by index
        // from top to bottom.
        std::vector<std::pair<int, std::string>> labels;
        for (const CanvasOperation &text : canvas.operationsOf(Kind::Text)) {
            const int middle = text.y1 + 8;
            // The right edge separates scale labels from dates and captions inside the plot, and
            // the height range separates the price scale from the volume scale.
            if (text.x1 > drawing.geometry.rightEdge && middle >= top && middle <= bottom)
                labels.emplace_back(middle, text.text);
        }
        return labels;
    }
    std::vector<CanvasOperation> dots() const {
        std::vector<CanvasOperation> result;
        for (const CanvasOperation &rectangle : canvas.operationsOf(Kind::Rectangle)) {
            // Volume bars are rectangles too, so only the brush identifies a point. The tests take
            // x1 + 1 and y1 + 1 as the dot's centre.
            if (rectangle.brush == CanvasBrush::Point)
                result.push_back(rectangle);
        }
        return result;
    }
};

// The character size given to the layout must match that of the canvas in Drawn, or the measured
// texts would not fit the computed places. A scroll position of 100 is the right-hand end of the
// series.
Drawn draw(const ChartData &chart, int width = 800, int height = 500, int scrollPosition = 100) {
    Drawn drawn;
    drawn.layout = GraphLayout::compute(GraphType::PriceVolume, width, height, {8, 16});
    drawn.panels = PriceVolumePanels::compute(drawn.layout);
    drawn.drawing = drawPriceVolumeChart(drawn.canvas, drawn.layout, chart, scrollPosition);
    return drawn;
}

TEST(PriceVolumeChartTest, PanelsLeaveABandForTheirTextsAndTheDates) {
    const Drawn drawn = draw(priceVolumeData(tradingBars(3)));
    const PriceVolumePanels &panels = drawn.panels;
    // Header (notice and issue line), price panel, band, volume panel, dates.
    EXPECT_GE(drawn.layout.plotTop, 2 * 16 + 4);
    EXPECT_LT(panels.priceTop, panels.priceLine);
    // The pad lies between the lowest mapped price and the panel's line, so priceHeight does not
    // reach down to the line.
    EXPECT_EQ(panels.priceTop + panels.priceHeight + drawn.layout.panelPad(), panels.priceLine);
    EXPECT_GE(panels.volumeFrame - panels.priceLine, 16 + 5);
    EXPECT_EQ(panels.volumeTop + panels.volumeHeight, panels.volumeLine);
    // The dates start 6 below the volume line and are 16 high, so they end at 498, 2 pixels above
    // the bottom of the window.
    EXPECT_EQ(panels.volumeLine + 6 + 16, 500 - 2);
    // The price panel has three quarters of the height of both.
    EXPECT_NEAR(
        double(panels.priceLine - drawn.layout.plotTop) /
            (panels.volumeLine - panels.volumeFrame + panels.priceLine - drawn.layout.plotTop),
        0.75, 0.02);
    EXPECT_EQ(
        drawn.drawing.geometry,
        (PlotGeometry{panels.priceLine, panels.volumeLine, -1, panels.priceTop, panels.priceHeight,
                      drawn.drawing.axis.offset, drawn.drawing.axis.rightEdge}));
    EXPECT_NE(drawn.canvas.findText("Issue File=ACME"), nullptr);
    const CanvasOperation *volume = drawn.canvas.findText("Volume");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->y1, panels.priceLine + 5);
}

TEST(PriceVolumeChartTest, EveryScaleLabelStandsWhereItsValueIsDrawn) {
    // Closes 77.85 to 98.19, volumes up to 4003000: the middle of the price panel is
    // (98.19 + 77.85) / 2 = 88.02, not half the maximum.
    const ChartData chart = priceVolumeData(tradingBars(150));
    const Drawn drawn = draw(chart);
    const PriceVolumePanels &panels = drawn.panels;
    struct Panel {
        const char *what;
        PanelBounds bounds;
        int top;
        int height;
        std::vector<std::string> texts;
    };
    // Texts run from top to bottom, and the middle one is the mean of the outer two: (4003000 +
    // 1500000) / 2 = 2751500. The volume scale therefore starts at 1500000 here, not at 0.
    const Panel table[] = {
        {"price",
         {chart.graph.MaxA, chart.graph.MinA},
         panels.priceTop,
         panels.priceHeight,
         {"98.3400", "88.0950", "77.8500"}},
        {"volume",
         {chart.graph.MaxB, chart.graph.MinB},
         panels.volumeTop,
         panels.volumeHeight,
         {"4003000", "2751500", "1500000"}},
    };
    for (const Panel &panel : table) {
        // The outer labels are centred on the panel's edges, so the range is widened by half a
        // character height to be sure of catching them.
        const auto labels = drawn.scaleLabels(panel.top - 8, panel.top + panel.height + 8);
        // The loop below indexes the expected texts by label, so a different count has to end the
        // test here.
        ASSERT_EQ(labels.size(), panel.texts.size()) << panel.what;
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i].second, panel.texts[i]) << panel.what;
            // The value is read back from the printed text, which ties what a reader sees to the
            // height where yOf puts that value. One pixel is allowed for rounding.
            const float value = std::strtof(labels[i].second.c_str(), nullptr);
            EXPECT_NEAR(labels[i].first, panel.bounds.yOf(value, panel.top, panel.height), 1)
                << panel.what << " " << labels[i].second;
        }
    }
    // The widest label fits right of the plot.
    const CanvasOperation *largest = drawn.canvas.findText("4003000");
    ASSERT_NE(largest, nullptr);
    EXPECT_LE(largest->x1 + 7 * 8, 800);
}

TEST(PriceVolumeChartTest, EqualClosesSitAtTheLowestMappedHeightUnderALabelTwoHigher) {
    // Three closes of 10 leave no range to divide by, so the scale runs from 10 to 12 and the dots
    // lie at its lower end.
    const Drawn drawn =
        draw(priceVolumeData({{960101, 10, 500}, {960102, 10, 600}, {960103, 10, 700}}));
    ASSERT_EQ(drawn.dots().size(), 3u);
    for (const CanvasOperation &dot : drawn.dots())
        EXPECT_EQ(dot.y1 + 1, drawn.panels.priceTop + drawn.panels.priceHeight);
    EXPECT_NE(drawn.canvas.findText("12.0000"), nullptr);
    EXPECT_NE(drawn.canvas.findText("11.0000"), nullptr); // the middle of 10 to 12
}

TEST(PriceVolumeChartTest, VolumeBars) {
    // The volumes cover the three cases of a bar's height: none, too small to see, and the
    // maximum. In a window 500 high, 5 of 100000 is far less than one pixel.
    const Drawn drawn =
        draw(priceVolumeData({{960101, 10, 0}, {960102, 11, 5}, {960103, 12, 100000}}));
    std::vector<CanvasOperation> bars;
    for (const CanvasOperation &rectangle : drawn.canvas.operationsOf(Kind::Rectangle)) {
        if (rectangle.brush == CanvasBrush::Volume)
            bars.push_back(rectangle);
    }
    ASSERT_EQ(bars.size(), 3u);
    const int line = drawn.panels.volumeLine;
    EXPECT_EQ(bars[0].y1, line) << "a volume of 0 draws an empty bar";
    EXPECT_EQ(bars[1].y1, line - 2) << "a real volume that maps to the line shows 2 pixels";
    EXPECT_EQ(bars[2].y1, drawn.panels.volumeTop) << "the largest reaches the panel top";
    for (const CanvasOperation &bar : bars)
        EXPECT_EQ(bar.y2, line);
}

TEST(PriceVolumeChartTest, PointsSpreadOverTheWidthOrScrollWhenTheyDoNotFit) {
    // Points and width decide whether the series fits; the scroll position matters only when it
    // does not.
    struct Case {
        const char *what;
        int points;
        int width;
        int scrollPosition;
    };
    const Case cases[] = {
        {"20 points across 800 pixels", 20, 800, 100},
        {"the same widened to 1600", 20, 1600, 100},
        {"300 points, scrolled to the end", 300, 800, 100},
        {"300 points, scrolled to the start", 300, 800, 0},
        {"300 points, halfway", 300, 800, 50},
    };
    for (const Case &test : cases) {
        const Drawn drawn =
            draw(priceVolumeData(tradingBars(test.points)), test.width, 500, test.scrollPosition);
        const TimeAxis &axis = drawn.drawing.axis;
        const int width = axis.rightEdge - axis.left;
        const std::vector<CanvasOperation> dots = drawn.dots();
        ASSERT_FALSE(dots.empty()) << test.what;
        if (test.points * TimeAxis::SmallestStep <= width) {
            // Every point shows, the last one step left of the edge; points far apart move in
            // so that the first one's volume bar is drawn whole.
            EXPECT_DOUBLE_EQ(axis.pointStep, double(width) / test.points) << test.what;
            // A bar reaches 0.3 of a step to the left of its point. With a step of 40 that is 12 +
            // 1 = 13 pixels, so a left edge at 5 would give an offset of -8, which moves the
            // points 8 to the right. With enough room the offset stays 0.
            EXPECT_EQ(axis.offset, std::min(0, axis.left - (toPixel(axis.pointStep * 0.3) + 1)));
            for (const CanvasOperation &bar : drawn.canvas.operationsOf(Kind::Rectangle)) {
                if (bar.brush == CanvasBrush::Volume) {
                    EXPECT_GE(std::min(bar.x1, bar.x2), 0) << test.what;
                }
            }
            EXPECT_EQ(static_cast<int>(dots.size()), test.points) << test.what;
            // The points start at the left edge, so the last of 20 lies 19 steps along, one step
            // before the right edge.
            EXPECT_GE(dots.back().x1 + 1, axis.rightEdge - axis.pointStep - 1) << test.what;
        } else {
            // Ten spare steps follow the last point, and the scroll position is the percentage of
            // the excess width that is skipped. At 100, the last of 300 points stands 11 steps
            // left of the right edge.
            const int excess = (test.points + 10) * TimeAxis::SmallestStep - width;
            EXPECT_EQ(axis.pointStep, TimeAxis::SmallestStep);
            EXPECT_EQ(axis.offset, excess * test.scrollPosition / 100) << test.what;
            // The first dot is recorded even when scrolling has moved it left of the plot, whereas
            // dots at or past the right edge are not.
            EXPECT_EQ(dots.front().x1 + 1, axis.left - axis.offset) << test.what;
            EXPECT_LT(dots.back().x1 + 1, axis.rightEdge);
        }
        EXPECT_EQ(drawn.drawing.geometry.horizontalOrigin, axis.offset);
    }
    // Widening spreads the points.
    EXPECT_GT(draw(priceVolumeData(tradingBars(20)), 1600).drawing.axis.pointStep,
              1.9 * draw(priceVolumeData(tradingBars(20)), 800).drawing.axis.pointStep);
}

TEST(PriceVolumeChartTest, DatesAreWrittenAsDatesAsOftenAsTheyFitApart) {
    const Drawn drawn = draw(priceVolumeData(tradingBars(150)));
    std::vector<testing::TextBox> labels;
    for (const CanvasOperation &text : drawn.canvas.operationsOf(Kind::Text)) {
        // The dates are the only texts looked for at this height, 6 below the volume line.
        if (text.y1 == drawn.panels.volumeLine + 6)
            labels.push_back(testing::boxOf(drawn.canvas, text));
    }
    // 10 characters of 8 pixels and one apart: about (800 - scales) / 88 labels.
    ASSERT_GE(labels.size(), 6u);
    // The first date whose label fits centred on its point: 1 January 2026 is the first point.
    EXPECT_TRUE(labels.front().text.starts_with("2026-01-")) << labels.front().text;
    // A label of 80 pixels and its gap of 8 take 88, so a first label starting further right would
    // have left a place unused.
    EXPECT_LT(labels.front().left, 88) << "no room for one before";
    for (std::size_t i = 1; i < labels.size(); ++i) {
        EXPECT_GE(labels[i].left, labels[i - 1].right + 8) << labels[i].text;
        // Another label would need 8 + 80 + 8 = 96 pixels between its neighbours, so each gap must
        // be smaller than that.
        EXPECT_LT(labels[i].left, labels[i - 1].right + 8 + 88) << "no room for one more";
    }
    EXPECT_LE(labels.back().right, drawn.drawing.axis.rightEdge);

    // Labelled points get long ticks under both panels.
    int longTicks = 0;
    // The pen tells the long ticks from the other lines; each label has one tick in each of the
    // two panels.
    for (const CanvasOperation &line : drawn.canvas.operationsOf(Kind::Line))
        longTicks += line.pen == CanvasPen::Grey2 ? 1 : 0;
    EXPECT_EQ(longTicks, 2 * static_cast<int>(labels.size()));
}

TEST(PriceVolumeChartTest, ShortOrBrokenSeriesDrawsWhatItHas) {
    ChartData chart = priceVolumeData(tradingBars(5));
    chart.PointCount = 8; // more points than the series holds
    // Cut the series in the middle of the fourth group.
    std::string series = chart.graph.GraphSeries();
    // Ten tabs pass three groups of three fields and reach into the fourth. Adding 1 steps past
    // the tab just found, otherwise the next search would stop at the same one.
    std::size_t cut = 0;
    for (int tabs = 0; tabs < 10; ++tabs)
        cut = series.find('\t', cut) + 1;
    series.resize(cut);
    // The points of the full series must go first, so that the dots can come only from the cut
    // text. PointCount stays at 8, so the drawing has to stop at the three whole points it holds.
    chart.graph.priceVolumePoints.clear();
    readGraphSeries(series, chart.graph);
    EXPECT_EQ(draw(chart).dots().size(), 3u);

    // A chart with a name but no points still draws its captions.
    ChartData empty;
    empty.graph.GraphName = "PriceVolume";
    const Drawn nothing = draw(empty);
    EXPECT_TRUE(nothing.dots().empty());
    EXPECT_NE(nothing.canvas.findText("Volume"), nullptr);
}

} // namespace
} // namespace winnow

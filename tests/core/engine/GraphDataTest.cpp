// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/GraphData.h"

#include "engine/EngineTexts.h"

#include <gtest/gtest.h>
#include <limits>

namespace winnow {
namespace {

// The points keep each number as its text reads back, and the series text is written from
// them: one group per point in the order added.
TEST(GraphDataTest, PointsHoldWhatTheirTextReadsBack) {
    GraphData graph;
    // The close is kept at four decimals and the volume at none, so 10.123456 becomes 10.1235 and
    // 2500.4 becomes 2500 as the point is added.
    graph.addPoint(PriceVolumePoint{50101.0f, 10.123456f, 2500.4f});
    ASSERT_EQ(graph.priceVolumePoints.size(), 1u);
    EXPECT_EQ(graph.priceVolumePoints[0].close, 10.1235f);
    EXPECT_EQ(graph.priceVolumePoints[0].volume, 2500.0f);
    // The close rounds to zero at four decimals and loses its sign. The seven-digit date is wider
    // than its six-character field, which pads but never cuts.
    graph.addPoint(PriceVolumePoint{1260817.0f, -0.00001f, 7.0f});
    EXPECT_EQ(graph.GraphSeries(), "50101 \t10.1235\t2500  \t1260817\t0.0000\t7     \t");

    GraphData scatter;
    scatter.addPoint(ScatterPoint{0.012345f, -1.5f});
    EXPECT_EQ(scatter.scatterPoints[0].indexReturn, 0.0123f);
    EXPECT_EQ(scatter.GraphSeries(), "0.0123\t-1.5000\t");
}

TEST(GraphDataTest, AlphaBetaDatesAlignAsTheIssueKindWrites) {
    GraphData graph;
    graph.addPoint(AlphaBetaPoint{50101.0f, 1.0f, 50102.0f, 2.0f, 0.123456f, 1.5f});
    EXPECT_EQ(graph.GraphSeries(), "50101 \t1.0000\t50102 \t2.0000\t0.1235\t1.5000\t");
    // The flag is applied when the text is written, not when a point is added, so the point
    // already held changes from "50101 " to " 50101".
    graph.alphaBetaDatesRightAligned = true;
    EXPECT_EQ(graph.GraphSeries(), " 50101\t1.0000\t 50102\t2.0000\t0.1235\t1.5000\t");
}

TEST(GraphDataTest, HistogramEntriesKeepTheirDecimalsAndErrors) {
    GraphData graph;
    // The second argument is the number of decimals, kept for each entry: four here give 0.1235,
    // two below give 3.14.
    graph.addHistogramValue(0.123456f, 4);
    // An error takes its own place among the entries, so the value added after it lands at index
    // 2.
    graph.addHistogramError(EngineText::IndexMayContainError);
    graph.addHistogramValue(3.14159f, 2);
    ASSERT_EQ(graph.histogramEntries.size(), 3u);
    EXPECT_EQ(graph.histogramEntries[0].value, 0.1235f);
    EXPECT_TRUE(graph.histogramEntries[1].isError);
    EXPECT_EQ(graph.histogramEntries[2].value, 3.14f);
    EXPECT_EQ(graph.GraphSeries(), "0.1235\tError-Index file may contain error\t3.14\t");
}

// Numbers that are not finite print as before and are drawn as 0, as their text held no
// number.
TEST(GraphDataTest, NumbersThatAreNotFinite) {
    const float infinity = std::numeric_limits<float>::infinity();
    GraphData graph;
    graph.addPoint(ScatterPoint{infinity, -std::numeric_limits<float>::quiet_NaN()});
    EXPECT_EQ(graph.GraphSeries(), "inf\t-nan\t");
    EXPECT_EQ(drawnValue(graph.scatterPoints[0].indexReturn), 0.0f);
    EXPECT_EQ(drawnValue(graph.scatterPoints[0].issueReturn), 0.0f);
    // A finite number passes through unchanged, negative ones included.
    EXPECT_EQ(drawnValue(-2.5f), -2.5f);
}

TEST(GraphDataTest, LaterSeriesFollowAndResetClears) {
    GraphData graph;
    graph.addHistogramValue(1.0f, 4);
    GraphData later;
    later.addHistogramValue(2.0f, 2);
    // The alignment is taken over only from a series that has alpha-beta points, so without this
    // one the append would leave graph left-aligned.
    later.addPoint(AlphaBetaPoint{});
    later.alphaBetaDatesRightAligned = true;
    graph.appendSeries(later);
    EXPECT_EQ(graph.histogramEntries.size(), 2u);
    EXPECT_EQ(graph.histogramEntries[1].decimals, 2);
    EXPECT_TRUE(graph.alphaBetaDatesRightAligned);
    // A later computation without alpha-beta points leaves the alignment.
    graph.appendSeries(GraphData{});
    EXPECT_TRUE(graph.alphaBetaDatesRightAligned);

    graph.IssueName = "ACME";
    graph.MaxA = 5.0f;
    graph.resetSeries();
    EXPECT_TRUE(graph.seriesEmpty());
    EXPECT_EQ(graph.GraphSeries(), "");
    // The maximum returns to a very low start, so that the first value of the next series can
    // replace it.
    EXPECT_EQ(graph.MaxA, -1e8f);
    EXPECT_EQ(graph.IssueName, "ACME");
}

} // namespace
} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/GraphSeriesText.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

// GraphName is set before the series is parsed because the same tab-separated text is grouped by
// chart: three tokens a point for PriceVolume, six for AlphaPlot, two for ScatterGraph, one for a
// histogram.
GraphData read(const char *graphName, const char *series) {
    GraphData graph;
    graph.GraphName = graphName;
    readGraphSeries(series, graph);
    return graph;
}

TEST(GraphSeriesTextTest, GroupsOfEachChartAndAnUnfinishedGroupLeftOut) {
    // Five tokens make one whole group of date, close and volume; 960103 and 11.0000 lack a
    // volume, so they are dropped and GraphSeries does not write them back.
    const GraphData prices = read("PriceVolume", "960102\t10.5000\t2500  \t960103\t11.0000\t");
    ASSERT_EQ(prices.priceVolumePoints.size(), 1u);
    EXPECT_EQ(prices.priceVolumePoints[0].date, 960102.0f);
    EXPECT_EQ(prices.priceVolumePoints[0].close, 10.5f);
    EXPECT_EQ(prices.priceVolumePoints[0].volume, 2500.0f);
    EXPECT_EQ(prices.GraphSeries(), "960102\t10.5000\t2500  \t");

    // Alpha and beta are the fifth and sixth tokens, here x and 0.5. The dates' leading space sets
    // the right-aligned flag.
    const GraphData steps =
        read("AlphaPlot", " 50101\t1.0000\t 50101\t2.0000\tx\t0.5\t 50102\t1.0000\t");
    ASSERT_EQ(steps.alphaBetaPoints.size(), 1u);
    EXPECT_TRUE(steps.alphaBetaDatesRightAligned);
    EXPECT_EQ(steps.alphaBetaPoints[0].alpha, 0.0f); // a token without a number draws as 0
    EXPECT_EQ(steps.alphaBetaPoints[0].beta, 0.5f);

    const GraphData pairs = read("ScatterGraph", "0.5\t-0.25\t1\t");
    ASSERT_EQ(pairs.scatterPoints.size(), 1u);
    EXPECT_EQ(pairs.scatterPoints[0].issueReturn, -0.25f);
}

TEST(GraphSeriesTextTest, HistogramTokensAreValuesOrErrors) {
    // Every tab ends a token, so the doubled tab at the end yields a fourth, empty entry.
    const GraphData graph =
        read("BetaHistogram", "0.1235\tError-Index file may contain error\t1.50\t\t");
    ASSERT_EQ(graph.histogramEntries.size(), 4u);
    EXPECT_EQ(graph.histogramEntries[0].decimals, 4);
    EXPECT_TRUE(graph.histogramEntries[1].isError);
    EXPECT_EQ(graph.histogramEntries[2].value, 1.5f);
    EXPECT_EQ(graph.histogramEntries[2].decimals, 2);
    EXPECT_TRUE(graph.histogramEntries[3].isError); // an empty token holds no number
    // Keeping each value's decimals lets 1.50 come back as written, not as 1.5.
    EXPECT_EQ(graph.GraphSeries(), "0.1235\tError-Index file may contain error\t1.50\t\t");
}

} // namespace
} // namespace winnow

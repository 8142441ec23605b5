// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComputationRunner.h"
#include "MemoryPriceSeries.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace winnow {
namespace {

using testing::binarySeries;
using testing::MemoryPriceSeries;
using testing::runComputation;
using testing::textSeries;

constexpr PriceFileKind Binary = PriceFileKind::Binary;
constexpr PriceFileKind Text = PriceFileKind::Text;

std::vector<std::string> tokensOf(const std::string &series) {
    std::vector<std::string> tokens;
    std::stringstream stream(series);
    for (std::string token; std::getline(stream, token, '\t');)
        tokens.push_back(token);
    return tokens;
}

std::vector<float> wanderingCloses(int count, float scale = 1.0f) {
    std::vector<float> closes;
    for (int i = 0; i < count; ++i)
        closes.push_back(scale * (100.0f + 10.0f * std::sin(0.7f * i) + 0.1f * i));
    return closes;
}

TEST(GraphSeries, PriceVolumeGroupsOfTheLastGraphPointsRecords) {
    // 100 data records and GraphPoints 150: the window starts at record 1.
    std::vector<float> closes(100, 10.0f);
    MemoryPriceSeries series = binarySeries(closes);
    OperationState state;
    state.GraphPoints = 150;
    state.ResultText = "before";
    EXPECT_EQ(runComputation(state, series, Binary, "PriceVolume"), "before");
    EXPECT_EQ(state.PointCount, 100);
    const std::vector<std::string> tokens = tokensOf(state.graph.GraphSeries());
    ASSERT_EQ(tokens.size(), 300u);
    // "%-6.0f\t%-.4f\t%-6.0f\t": date and volume left-aligned in six characters.
    EXPECT_EQ(tokens[0], "1     ");
    EXPECT_EQ(tokens[1], "10.0000");
    EXPECT_EQ(tokens[2], "100   ");
    EXPECT_EQ(tokens[297], "100   "); // the date of record 100
}

TEST(GraphSeries, PriceVolumeBoundsAndTooFewRecords) {
    MemoryPriceSeries series = textSeries({10, 12, 11});
    OperationState state;
    state.GraphPoints = 150;
    runComputation(state, series, Text, "PriceVolume");
    // The first value sets both bounds.
    EXPECT_EQ(state.graph.MaxA, 12.0f);
    EXPECT_EQ(state.graph.MinA, 10.0f);
    EXPECT_EQ(state.graph.MaxB, 100.0f);
    EXPECT_EQ(state.graph.MinB, 100.0f);

    // Only the last record: one group, and the text says it is too little.
    state.GraphPoints = 1;
    state.graph.resetSeries();
    EXPECT_EQ(runComputation(state, series, Text, "PriceVolume"), "Error-Insufficient data");
    EXPECT_EQ(tokensOf(state.graph.GraphSeries()).size(), 3u);
}

TEST(GraphSeries, AlphaPlotPointsAndRollingRegression) {
    for (const PriceFileKind kind : {Binary, Text}) {
        // 150 records, GraphPoints 150, Period 5: the first five steps have no returns, and
        // 145 points of six tokens follow.
        MemoryPriceSeries issue = kind == Binary ? binarySeries(wanderingCloses(150, 2.0f))
                                                 : textSeries(wanderingCloses(150, 2.0f));
        MemoryPriceSeries index = binarySeries(wanderingCloses(150));
        OperationState state;
        state.GraphPoints = 150;
        state.Period = 5;
        state.DataPoints = 40;
        runComputation(state, issue, kind, "AlphaPlot", &index);
        EXPECT_EQ(state.PointCount, 145);
        EXPECT_EQ(state.DataPoints, 40); // 8 x Period for a text issue, which is 40 again
        const std::vector<std::string> tokens = tokensOf(state.graph.GraphSeries());
        ASSERT_EQ(tokens.size(), 145u * 6u);
        // The first point is step 5: index date 6, its close, issue date 6, its close.
        const std::string date = kind == Binary ? "6     " : "     6";
        EXPECT_EQ(tokens[0], date);
        EXPECT_EQ(tokens[2], date);
        // With D 40 the regression starts at point 41 and uses nine returns 5 points apart;
        // before it Alpha and Beta are 0.
        for (std::size_t point = 1; point <= 145; ++point) {
            const std::string &alpha = tokens[(point - 1) * 6 + 4];
            const std::string &beta = tokens[(point - 1) * 6 + 5];
            EXPECT_EQ(alpha, "0.0000") << point;
            EXPECT_EQ(beta, point >= 41 ? "1.0000" : "0.0000") << point;
        }
        // Bounds: index closes in A, issue closes in B, regressed Alpha and Beta only.
        EXPECT_FLOAT_EQ(state.graph.MaxB, 2.0f * state.graph.MaxA);
        EXPECT_EQ(state.graph.MaxBeta, 1.0f);
        EXPECT_EQ(state.graph.MinBeta, 1.0f);
        EXPECT_EQ(state.graph.MaxAlpha, 0.0f);
    }
}

TEST(GraphSeries, AlphaPlotOnATextIssueRegressesOverEightPeriods) {
    // Period 3 and DataPoints 10: a text issue's regressions take 8 x 3 = 24 data points and
    // start at point 25, a binary issue's take 10 and start at point 11. Neither changes the
    // parameters it was given.
    const struct {
        PriceFileKind kind;
        std::size_t firstRegressedPoint;
    } cases[] = {{Text, 25}, {Binary, 11}};
    for (const auto &c : cases) {
        MemoryPriceSeries issue =
            c.kind == Text ? textSeries(wanderingCloses(60)) : binarySeries(wanderingCloses(60));
        MemoryPriceSeries index = binarySeries(wanderingCloses(60));
        OperationState state;
        state.GraphPoints = 150;
        state.Period = 3;
        state.DataPoints = 10;
        runComputation(state, issue, c.kind, "AlphaPlot", &index);
        EXPECT_EQ(state.DataPoints, 10);
        const std::vector<std::string> tokens = tokensOf(state.graph.GraphSeries());
        ASSERT_EQ(tokens.size() % 6, 0u);
        std::size_t firstRegressed = 0;
        for (std::size_t point = 1; point <= tokens.size() / 6 && !firstRegressed; ++point) {
            if (tokens[(point - 1) * 6 + 5] != "0.0000")
                firstRegressed = point;
        }
        EXPECT_EQ(firstRegressed, c.firstRegressedPoint) << (c.kind == Text ? "text" : "binary");
    }
}

TEST(GraphSeries, AlphaPlotWithTooFewSteps) {
    MemoryPriceSeries issue = binarySeries({1, 2, 3, 4, 5, 6});
    MemoryPriceSeries index = binarySeries({1, 2, 3, 4, 5, 6});
    OperationState state;
    state.GraphPoints = 150;
    state.Period = 5;
    EXPECT_EQ(runComputation(state, issue, Binary, "AlphaPlot", &index), "Error-Insufficient data");
    EXPECT_EQ(state.PointCount, 1);
}

TEST(GraphSeries, AlphaPlotWithoutAPeriodComputesNoRegression) {
    // A zero period gives every step a return of 0 and no spacing for the rolling regression.
    MemoryPriceSeries issue = binarySeries(wanderingCloses(30));
    MemoryPriceSeries index = binarySeries(wanderingCloses(30));
    OperationState state;
    state.GraphPoints = 30;
    state.Period = 0;
    state.DataPoints = 5;
    runComputation(state, issue, Binary, "AlphaPlot", &index);
    EXPECT_EQ(state.PointCount, 30);
    EXPECT_EQ(state.graph.MaxBeta, -1e8f);
}

} // namespace
} // namespace winnow

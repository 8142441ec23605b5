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

// An index that wanders: no two neighbouring returns alike.
std::vector<float> wanderingCloses(int count, float scale = 1.0f) {
    // The scale multiplies the whole close, so it cancels out of any return, which is a ratio of
    // two closes. A factor of 2 only shifts the exponent of a float, so those returns match bit
    // for bit; a factor of 3 can round.
    std::vector<float> closes;
    for (int i = 0; i < count; ++i)
        closes.push_back(scale * (100.0f + 10.0f * std::sin(0.7f * i) + 0.1f * i));
    return closes;
}

// Splits on tabs with getline, so a tab that ends the series adds no empty last token and an empty
// series gives no tokens at all. An empty token between two tabs would be kept.
std::vector<std::string> tokensOf(const std::string &series) {
    std::vector<std::string> tokens;
    std::stringstream stream(series);
    for (std::string token; std::getline(stream, token, '\t');)
        tokens.push_back(token);
    return tokens;
}

// The defaults leave 40 - 5 = 35 pairs when no step is skipped. Whatever is not set here keeps the
// value a fresh OperationState has.
OperationState regressionState(int dataPoints = 40, int period = 5) {
    OperationState state;
    state.DataPoints = dataPoints;
    state.Period = period;
    return state;
}

// Equal returns on both axes put the points on y = x. The comparisons can be exact because the
// doubled closes give the same float returns as the index.
TEST(Regression, IssueTwiceItsIndexHasBetaOneAndAlphaZero) {
    for (const PriceFileKind kind : {Binary, Text}) {
        MemoryPriceSeries issue = kind == Binary ? binarySeries(wanderingCloses(60, 2.0f))
                                                 : textSeries(wanderingCloses(60, 2.0f));
        MemoryPriceSeries index = binarySeries(wanderingCloses(60));
        OperationState state = regressionState();
        // A binary issue prints its result with four decimals and a text issue with two, though
        // the index is binary in both rounds.
        EXPECT_EQ(runComputation(state, issue, kind, "Beta", &index),
                  kind == Binary ? "1.0000" : "1.00");
        EXPECT_EQ(state.graph.BetaValue, 1.0f);
        EXPECT_EQ(state.graph.AlphaValue, 0.0f); // Beta leaves Alpha alone
        // D 40 and P 5: the first five steps have no returns, 35 pairs are regressed.
        EXPECT_EQ(state.PointCount, 35);

        EXPECT_EQ(runComputation(state, issue, kind, "Alpha", &index),
                  kind == Binary ? "0.0000" : "0.00");
        EXPECT_EQ(state.graph.BetaValue, 1.0f);
        EXPECT_EQ(state.graph.AlphaValue, 0.0f);
    }
}

TEST(Regression, AlphaSetsBothValuesAndBetaOnlyBeta) {
    // The issue's returns are those of a different series, so Alpha is not 0.
    MemoryPriceSeries issue = binarySeries(wanderingCloses(60, 3.0f));
    std::vector<float> otherCloses = wanderingCloses(60);
    // Adds 0, 1, 2, 3 in turn. A constant factor would cancel out of the returns, while this
    // uneven shift makes the index's returns differ from the issue's.
    for (std::size_t i = 0; i < otherCloses.size(); ++i)
        otherCloses[i] += static_cast<float>(i % 4);
    MemoryPriceSeries index = binarySeries(otherCloses);

    // Beta has to run before Alpha on this shared state: AlphaValue is still its initial 0 after
    // Beta, whereas the other order would leave Alpha's value there.
    OperationState state = regressionState();
    const std::string beta = runComputation(state, issue, Binary, "Beta", &index);
    EXPECT_EQ(state.graph.AlphaValue, 0.0f);
    EXPECT_NE(state.graph.BetaValue, 0.0f);
    // The lower-case name also checks that operation names match regardless of case.
    const std::string alpha = runComputation(state, issue, Binary, "alpha", &index);
    EXPECT_NE(state.graph.AlphaValue, 0.0f);
    EXPECT_NE(alpha, beta);
    // The c_str() copy stops at the first NUL, so the two are equal only if the text has no NUL
    // inside or at its end.
    EXPECT_EQ(alpha, std::string(alpha.c_str())); // plain text, no padding
    EXPECT_EQ(alpha.find(' '), std::string::npos);
}

// Each index return is 0, so both the sum of x and the sum of x squared are 0, and so is the
// slope's denominator. The text reports it, and both graph values take 1e8 in place of a number.
TEST(Regression, FlatIndexMakesTheRegressionUndefined) {
    MemoryPriceSeries issue = binarySeries(wanderingCloses(60));
    MemoryPriceSeries index = binarySeries(std::vector<float>(60, 50.0f));
    OperationState state = regressionState();
    EXPECT_EQ(runComputation(state, issue, Binary, "Alpha", &index),
              "Error-Index file may contain error");
    EXPECT_EQ(state.graph.AlphaValue, 1e8f);
    EXPECT_EQ(state.graph.BetaValue, 1e8f);
}

TEST(Regression, PairsAndSkippedSteps) {
    struct Case {
        const char *source;
        int issueRecords;
        int indexRecords;
        int zeroIndexStep; // a step whose index close is 0, or -1
        int dataPoints;
        int period;
        int expectedPairs;
        const char *expectedText; // nullptr: Beta 1, the issue being twice the index; "": any
    };
    // Pairs are D - P less the steps lost. A 20-record index fills steps 0 to 19, of which the
    // first 5 have no return, leaving 15. The zero close costs only step 15: step 10 itself still
    // has a return, -100, so 35 - 1 = 34.
    const Case cases[] = {
        {"both long", 100, 100, -1, 40, 5, 35, nullptr},
        {"D 10, P 1", 100, 100, -1, 10, 1, 9, nullptr},
        // The index window starts at its first record; steps 20 to 39 find no index item.
        {"index shorter than the window", 100, 20, -1, 40, 5, 15, ""},
        // The step 5 later has no earlier index close to divide by.
        {"an index close of 0", 100, 100, 10, 40, 5, 34, ""},
        {"one pair only", 100, 100, -1, 6, 5, 1, "Error-Insufficient data"},
        {"no pairs", 100, 100, -1, 5, 5, 0, "Error-Insufficient data"},
    };
    for (const Case &c : cases) {
        MemoryPriceSeries issue = binarySeries(wanderingCloses(c.issueRecords, 2.0f));
        std::vector<float> indexCloses = wanderingCloses(c.indexRecords);
        // Step k of the last-40 window is data record indexRecords - 40 + k (0-based).
        if (c.zeroIndexStep >= 0)
            indexCloses[static_cast<std::size_t>(c.zeroIndexStep + c.indexRecords - c.dataPoints)] =
                0.0f;
        MemoryPriceSeries index = binarySeries(indexCloses);
        // A new state for each case keeps a PointCount from an earlier case from passing for this
        // one's.
        OperationState state = regressionState(c.dataPoints, c.period);
        const std::string result = runComputation(state, issue, Binary, "Beta", &index);
        EXPECT_EQ(state.PointCount, c.expectedPairs) << c.source;
        // The null test must come first, as the second operand dereferences the pointer. The empty
        // text then falls to the branch that only rules out an error.
        if (c.expectedText && *c.expectedText)
            EXPECT_EQ(result, c.expectedText) << c.source;
        else if (c.expectedText)
            EXPECT_EQ(result.find("Error"), std::string::npos) << c.source;
        else
            EXPECT_EQ(result, "1.0000") << c.source;
    }
}

TEST(Regression, TheIndexStepsStayPairedWhenIssueLinesHoldNoData) {
    // Issue line 2 holds no numbers: the step is skipped without reading an index item, so
    // issue line 3 pairs with index record 3 (the third read), not record 4.
    std::vector<std::optional<PriceRecord>> issueItems;
    // The 0 only holds the place of the third item, which is emptied below.
    for (float close : {10.0f, 20.0f, 0.0f, 40.0f, 80.0f})
        issueItems.emplace_back(testing::recordWithClose(close));
    issueItems[2] = std::nullopt;
    MemoryPriceSeries issue(5, 0, issueItems);
    // If the empty line used up an index item, 40 would pair with 1000 and 80 with nothing. The
    // period counts kept pairs, not lines: 40 is measured against 20, giving 100, and 121 against
    // 110, giving 10.
    MemoryPriceSeries index = binarySeries({100, 110, 121, 1000});
    OperationState state = regressionState(5, 1);
    runComputation(state, issue, Text, "ScatterGraph", &index);
    // Pairs: (10, 100), (20, 110), (40, 121), (80, 1000). Returns over one step, in single
    // precision: (1000 / 121 - 1) x 100 is 726.44628 in double but 726.44623 in float.
    const std::vector<std::string> tokens = tokensOf(state.graph.GraphSeries());
    const std::vector<std::string> expected = {"10.0000",  "100.0000", "10.0000",
                                               "100.0000", "726.4462", "100.0000"};
    EXPECT_EQ(tokens, expected);
}

TEST(Regression, ErrorsOpeningTheIndexBecomeTheResult) {
    MemoryPriceSeries issue = binarySeries(wanderingCloses(60));
    OperationState state = regressionState();
    // The text comes back as it is, with no prefix added and no regression text in its place.
    EXPECT_EQ(runComputation(state, issue, Binary, "Alpha", nullptr), "no index");
}

TEST(Regression, ScatterGraphAppendsEveryPairAndBounds) {
    MemoryPriceSeries issue = binarySeries(wanderingCloses(60));
    MemoryPriceSeries index = binarySeries(wanderingCloses(60));
    OperationState state = regressionState();
    // Preset so the next check can show that the scatter graph writes only to the graph and leaves
    // the result text alone.
    state.ResultText = "untouched";
    EXPECT_EQ(runComputation(state, issue, Binary, "ScatterGraph", &index), "untouched");
    const std::vector<std::string> tokens = tokensOf(state.graph.GraphSeries());
    // 35 pairs of two tokens each. This is an ASSERT because the loop below reads tokens[i + 1],
    // which needs an even count.
    ASSERT_EQ(tokens.size(), 70u);
    for (std::size_t i = 0; i < tokens.size(); i += 2)
        EXPECT_EQ(tokens[i], tokens[i + 1]); // an issue against itself: x = y
    EXPECT_EQ(state.graph.MaxA, state.graph.MaxB);
    EXPECT_EQ(state.graph.MinA, state.graph.MinB);
    // The sine makes the closes both rise and fall, so the bounds must lie on either side of 0.
    EXPECT_LT(state.graph.MinA, 0.0f);
    EXPECT_GT(state.graph.MaxA, 0.0f);
    EXPECT_EQ(state.graph.BetaValue, 1.0f);
    EXPECT_EQ(state.graph.AlphaValue, 0.0f);
}

TEST(Regression, HistogramsAppendOneTokenPerRowAndKeepUndefinedValuesOutOfTheBounds) {
    MemoryPriceSeries twice = binarySeries(wanderingCloses(60, 2.0f));
    MemoryPriceSeries index = binarySeries(wanderingCloses(60));
    MemoryPriceSeries flatIndex = binarySeries(std::vector<float>(60, 7.0f));
    // Three records cannot reach back a period of 5, so this issue yields no pair.
    MemoryPriceSeries tooShort = binarySeries({1, 2, 3});
    for (const char *operation : {"AlphaHistogram", "BetaHistogram"}) {
        OperationState state = regressionState();
        // One state serves all five runs below, as the series and its bounds build up from row to
        // row. It is reset once, before the first.
        state.graph.resetSeries();
        runComputation(state, twice, Binary, operation, &index);
        runComputation(state, twice, Binary, operation, &flatIndex);
        runComputation(state, tooShort, Binary, operation, &index); // adds nothing
        runComputation(state, twice, Binary, operation, &index);
        runComputation(state, twice, Binary, operation, &index);
        const bool alpha = operation[0] == 'A';
        const std::string value = alpha ? "0.0000" : "1.0000";
        // Five runs give four tokens: the flat index adds its error text, while the issue that is
        // too short adds nothing.
        const std::vector<std::string> expected = {value, "Error-Index file may contain error",
                                                   value, value};
        EXPECT_EQ(tokensOf(state.graph.GraphSeries()), expected) << operation;
        // Had the flat index's 1e8 been counted, it would be the maximum here.
        EXPECT_EQ(state.graph.MaxHistogram, alpha ? 0.0f : 1.0f) << operation;
        EXPECT_EQ(state.graph.MinHistogram, alpha ? 0.0f : 1.0f) << operation;
        // Histograms leave the bounds of the scatter quantities alone.
        EXPECT_EQ(state.graph.MaxA, -1e8f);
        EXPECT_EQ(state.graph.MinB, 1e8f);
    }
}

TEST(Regression, HistogramOverRowsThatAllFailLeavesTheSeriesEmpty) {
    MemoryPriceSeries tooShort = binarySeries({1, 2, 3});
    MemoryPriceSeries index = binarySeries(wanderingCloses(60));
    OperationState state = regressionState();
    runComputation(state, tooShort, Binary, "AlphaHistogram", &index);
    runComputation(state, tooShort, Binary, "AlphaHistogram", &index);
    // With no row adding a value, the bounds keep their starting values, the maximum below the
    // minimum, so that a first real value would replace both.
    EXPECT_EQ(state.graph.GraphSeries(), "");
    EXPECT_EQ(state.graph.MaxHistogram, -1e8f);
    EXPECT_EQ(state.graph.MinHistogram, 1e8f);
}

TEST(Regression, SignalColumnsUpdateTheScatterBounds) {
    MemoryPriceSeries issue = binarySeries(wanderingCloses(60, 2.0f));
    MemoryPriceSeries index = binarySeries(wanderingCloses(60));
    OperationState state = regressionState();
    // Alpha works on the same returns as the scatter graph and records their bounds, even though
    // it draws nothing.
    runComputation(state, issue, Binary, "Alpha", &index);
    EXPECT_GT(state.graph.MaxA, 0.0f);
    EXPECT_EQ(state.graph.MaxA, state.graph.MaxB); // the returns are equal
    EXPECT_EQ(state.graph.GraphSeries(), "");      // only the scatter graph appends pairs
}

} // namespace
} // namespace winnow

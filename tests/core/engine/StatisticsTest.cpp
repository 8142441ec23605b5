// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComputationRunner.h"
#include "MemoryPriceSeries.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

using testing::binarySeries;
using testing::MemoryPriceSeries;
using testing::runComputation;
using testing::textSeries;

constexpr PriceFileKind Binary = PriceFileKind::Binary;
constexpr PriceFileKind Text = PriceFileKind::Text;

// The kind given here must also be the one passed to runComputation, since a binary series starts
// with a header record and a text series does not.
MemoryPriceSeries seriesOf(PriceFileKind kind, const std::vector<float> &closes) {
    return kind == Binary ? binarySeries(closes) : textSeries(closes);
}

// Runs each case four times, for both file kinds and both operation names, and expects the same
// text and PointCount from all of them.
TEST(Statistics, StandardDeviationAndVolatility) {
    struct Case {
        const char *source;
        std::vector<float> closes;
        int period;
        int periodsAgo;
        const char *expected;
        int pointCount;
    };
    // PointCount is the number of items found, not the period asked for: a period of 40 over five
    // closes reports 5. In the second case PA 2 drops 100 and 200 from the end, leaving 10 to 14.
    // The error cases still report their count, 1 or 0.
    const Case cases[] = {
        {"closes 10 to 14: sqrt(10 / 5)", {10, 11, 12, 13, 14}, 5, 0, "1.4142", 5},
        {"the window ends PA back", {10, 11, 12, 13, 14, 100, 200}, 5, 2, "1.4142", 5},
        {"one item", {10, 11, 12}, 1, 0, "Error-Number of data items less than 2", 1},
        {"a period beyond the data covers what exists", {10, 11, 12, 13, 14}, 40, 0, "1.4142", 5},
        {"zero period", {10, 11, 12}, 0, 0, "Error-Number of data items less than 2", 0},
    };
    for (const PriceFileKind kind : {Binary, Text}) {
        for (const char *operation : {"Std", "Volatility"}) {
            for (const Case &c : cases) {
                // Series and state are built anew for each run, so a PointCount left by an earlier
                // case cannot satisfy the check.
                MemoryPriceSeries series = seriesOf(kind, c.closes);
                OperationState state;
                state.Period = c.period;
                state.PeriodsAgo = c.periodsAgo;
                EXPECT_EQ(runComputation(state, series, kind, operation), c.expected) << c.source;
                EXPECT_EQ(state.PointCount, c.pointCount) << c.source;
            }
        }
    }
}

// The text returned is the deviation of the recent window, whether or not the row passes. It
// passes when that deviation is above the one PeriodsAgo back; the two file kinds differ when both
// are equal and in their text for too few items.
TEST(Statistics, FilterVolatility) {
    struct Case {
        const char *source;
        PriceFileKind kind;
        std::vector<float> closes;
        int period;
        int periodsAgo;
        const char *expected;
        bool passes;
    };
    // For 10, 20, 30 the mean is 20 and the deviation sqrt((100 + 0 + 100) / 3) = 8.1650. The
    // fallen case swaps the two windows, so 0 is compared with 8.1650 and fails.
    const Case cases[] = {
        // PA 0 compares the last window with itself: 0 passes a binary file only.
        {"unchanged, binary", Binary, {10, 11, 12, 13, 14}, 5, 0, "0.0000", true},
        {"unchanged, text", Text, {10, 11, 12, 13, 14}, 5, 0, "0.0000", false},
        // Last 3: 10, 20, 30 (SD 8.1650); 3 back: 10, 10, 10 (SD 0).
        {"risen", Binary, {10, 10, 10, 10, 20, 30}, 3, 3, "8.1650", true},
        {"risen, text", Text, {10, 10, 10, 10, 20, 30}, 3, 3, "8.1650", true},
        {"fallen", Binary, {10, 20, 30, 10, 10, 10}, 3, 3, "0.0000", false},
        {"too few items, binary",
         Binary,
         {1, 2, 3},
         1,
         1,
         "Error-Number of data items less than 2",
         false},
        {"too few items, text", Text, {1, 2, 3}, 1, 1, "Error - Not enough data items.", false},
    };
    for (const Case &c : cases) {
        MemoryPriceSeries series = seriesOf(c.kind, c.closes);
        OperationState state;
        // PassCount starts at 0 so that the check below reads the result of this single run as 1
        // or 0.
        state.PassCount = 0;
        state.Period = c.period;
        state.PeriodsAgo = c.periodsAgo;
        EXPECT_EQ(runComputation(state, series, c.kind, "FilterVolatility"), c.expected)
            << c.source;
        EXPECT_EQ(state.PassCount, c.passes ? 1 : 0) << c.source;
    }
}

TEST(Statistics, Rating) {
    struct Case {
        const char *source;
        PriceFileKind kind;
        std::vector<float> closes;
        int dataPoints;
        int period;
        const char *expected;
    };
    // The rating is the recent mean over the mean Period records earlier, less 1, in percent.
    // Closes 0, 0, 0 in the earlier window leave nothing to divide by, and DataPoints 1 is too few
    // items. The trailing spaces of the error texts are part of the comparison.
    const Case cases[] = {
        // The last three closes 10, 11, 12 (mean 11) against 8, 9, 10 two back (mean 9).
        {"binary: four decimals", Binary, {1, 8, 9, 10, 11, 12}, 3, 2, "22.2222"},
        {"text: two decimals", Text, {1, 8, 9, 10, 11, 12}, 3, 2, "22.22"},
        {"earlier closes all 0", Binary, {0, 0, 0, 5, 6, 7}, 3, 3, "Error - Divide by zero "},
        {"one recent item", Binary, {1, 2, 3}, 1, 1, "Error - Insufficient data "},
        // A zero period compares the window with itself.
        {"zero period", Text, {4, 5, 6}, 2, 0, "0.00"},
    };
    for (const Case &c : cases) {
        MemoryPriceSeries series = seriesOf(c.kind, c.closes);
        // PeriodsAgo keeps its default, with which the recent window ends at the last close.
        OperationState state;
        state.DataPoints = c.dataPoints;
        state.Period = c.period;
        EXPECT_EQ(runComputation(state, series, c.kind, "Rating"), c.expected) << c.source;
    }
}

TEST(Statistics, TextLinesWithoutNumbersAreLeftOutOfWindows) {
    // A line without its five numbers in the middle of the window: the deviation is over the
    // other four and PointCount says so.
    std::vector<std::optional<PriceRecord>> items = {
        testing::recordWithClose(10), testing::recordWithClose(11), std::nullopt,
        testing::recordWithClose(13), testing::recordWithClose(14)};
    // The count of 5 includes the item without numbers, so the window still spans five positions.
    // The 0 goes with a text series, which has no header record ahead of its data.
    MemoryPriceSeries series(5, 0, items);
    OperationState state;
    state.Period = 5;
    // The mean of 10, 11, 13, 14 is 12 and the squares add up to 10. Dividing by all five
    // positions would give 1.4142 instead, so the text shows that the missing item is left out of
    // the divisor as well.
    EXPECT_EQ(runComputation(state, series, Text, "Std"), "1.5811"); // sqrt(10 / 4)
    EXPECT_EQ(state.PointCount, 4);
}

} // namespace
} // namespace winnow

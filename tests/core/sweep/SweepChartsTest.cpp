// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/SweepCharts.h"

#include "graphs/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

// Gives the forward return and the rebalancing-period return the same number, since the bar chart
// reads only how many picks there are and the compounded chart reads the period. Both charts are
// built from threeDates() below, where the index's period return is the fourth value of each date.
SweepPick pick(int rank, double period) {
    return {rank, "S" + std::to_string(rank), "ISSUE", period, period};
}

// Three dates: two picks, none, one; the last date's period runs past the data.
std::vector<SweepDate> threeDates() {
    return {
        {{2022, 3, 1}, {pick(1, 10), pick(2, 0)}, 1, 2},
        {{2022, 3, 2}, {}, 1, -1},
        {{2022, 3, 3}, {pick(1, 5)}, std::nullopt, std::nullopt},
    };
}

// A date without picks is a bar of 0, not a gap, and 3 March still counts its pick though the
// index has no return there.
TEST(SweepCharts, PicksPerDateAsBars) {
    const DatedValuesChart chart = sweepPicksChart(threeDates(), "Leaders");
    EXPECT_EQ(chart.title, "Picks per date - Leaders");
    EXPECT_EQ(chart.style, DatedValuesStyle::Bars);
    ASSERT_EQ(chart.series.size(), 1u);
    EXPECT_EQ(chart.series[0].values, (std::vector<std::optional<double>>{2.0, 0.0, 1.0}));
    RecordingCanvas canvas;
    EXPECT_EQ(datedValuesReadOut(canvas, chart, 0), "2022-03-01  Picks 2");
}

// The compounded lines are compoundedReturns', ending at the summary's totals.
TEST(SweepCharts, CompoundedReturnOfThePicksAgainstTheIndex) {
    const std::vector<SweepDate> dates = threeDates();
    const DatedValuesChart chart = sweepCompoundedChart(dates, "Leaders", 5);
    EXPECT_EQ(chart.title, "Compounded return in %, rebalanced every 5 records - Leaders");
    EXPECT_EQ(sweepCompoundedChart(dates, "Leaders", 1).title,
              "Compounded return in %, rebalanced every 1 record - Leaders");
    EXPECT_EQ(chart.style, DatedValuesStyle::Lines);
    EXPECT_EQ(chart.dates.size(), 3u);
    ASSERT_EQ(chart.series.size(), 2u);
    EXPECT_EQ(chart.series[0].name, "Picks");
    EXPECT_EQ(chart.series[1].name, "Index");
    const SweepSummary summary = summarizeSweep(dates);
    // The second date is the last with a period, so its point must equal the summary's total.
    ASSERT_TRUE(chart.series[0].values[1]);
    EXPECT_DOUBLE_EQ(*chart.series[0].values[1], *summary.picksCompounded);
    EXPECT_DOUBLE_EQ(*chart.series[1].values[1], *summary.indexCompounded);
    // The pick of 3 March has a period return of 5, but without the index's there is no point on
    // either line.
    EXPECT_FALSE(chart.series[0].values[2]);
    RecordingCanvas canvas;
    // 1.05 x 1 (no pick) - 1 against 1.02 x 0.99 - 1.
    EXPECT_EQ(datedValuesReadOut(canvas, chart, 1), "2022-03-02  Picks 5.00%  Index 0.98%");
    EXPECT_EQ(datedValuesReadOut(canvas, chart, 2), "2022-03-03  Picks -  Index -");
}

} // namespace
} // namespace winnow

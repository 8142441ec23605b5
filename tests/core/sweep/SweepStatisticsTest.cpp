// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/SweepStatistics.h"

#include "sweep/IssueHistory.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace winnow {
namespace {

// Monday 1 March 2021 to Monday 8 March: six weekdays.
const std::vector<CalendarDate> Days = {{2021, 3, 1}, {2021, 3, 2}, {2021, 3, 3},
                                        {2021, 3, 4}, {2021, 3, 5}, {2021, 3, 8}};

// Pairs closes with Days by position, so a caller must give six closes, one for each day.
IssueHistory historyOf(const std::vector<double> &closes) {
    IssueHistory history;
    history.dates = Days;
    history.closes = closes;
    return history;
}

// Forward returns of one issue whose closes are 10, 11, 12, 12, 9, 15 on the six days.
TEST(SweepStatistics, ForwardReturnsOfAHandComputedIssue) {
    const IssueHistory issue = historyOf({10, 11, 12, 12, 9, 15});
    struct Case {
        const char *where; // where the expected number comes from
        CalendarDate asOf;
        int hold;
        std::optional<double> expected;
    };
    // The holding period counts records, not calendar days: two records on from Thursday 4 March
    // is Monday 8 March, and 15 / 12 gives 25%. The cases around the ten-day limit hold for 0
    // records, so a missing return can only come from the limit and not from a missing later
    // record.
    const Case cases[] = {
        {"12 on 3 March over 10 on 1 March", {2021, 3, 1}, 2, 20.0},
        {"9 on 5 March over 11 on 2 March", {2021, 3, 2}, 3, 9.0 / 11.0 * 100.0 - 100.0},
        {"15 on 8 March over 12 on 4 March", {2021, 3, 4}, 2, 25.0},
        {"Saturday 6 March is as of Friday's 9; 15 follows one record on",
         {2021, 3, 6},
         1,
         100.0 * 15.0 / 9.0 - 100.0},
        {"no record two after 5 March", {2021, 3, 5}, 2, std::nullopt},
        {"a holding period of none is 0", {2021, 3, 3}, 0, 0.0},
        {"before the first record the issue is not trading", {2021, 2, 28}, 1, std::nullopt},
        {"eleven days after the last record it is not trading", {2021, 3, 19}, 0, std::nullopt},
        {"ten days after it still is", {2021, 3, 18}, 0, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        const std::optional<double> got = issue.forwardReturn(c.asOf, c.hold);
        // Must come before the values are read: it ends the test when only one side has a number,
        // so a set got means that expected is set too.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            EXPECT_NEAR(*got, *c.expected, 1e-9);
        }
    }
    // The record one day on exists, but a first close of 0 cannot be divided by, so there is no
    // return.
    EXPECT_FALSE(historyOf({0, 1, 2, 3, 4, 5}).forwardReturn({2021, 3, 1}, 1)); // from 0
}

// Takes the two returns apart, so that a mix-up shows: the rows, the excess figures and the CSV
// tables use forward, while the compounded returns use period. On 1 March the picks average 3 by
// the first and 5 by the second.
SweepPick pick(int rank, std::optional<double> forward, std::optional<double> period) {
    return {rank, "S" + std::to_string(rank), "ISSUE " + std::to_string(rank), forward, period};
}

// Five dates of picks with their forward returns over the holding period and the rebalancing
// period, and the index's.
std::vector<SweepDate> fiveDates() {
    // After the picks come the index's forward return and its return over the rebalancing period.
    // The 0 of 5 March is a real return, unlike the missing ones of 9 March.
    return {
        {{2021, 3, 1}, {pick(1, 4, 10), pick(2, 2, 0)}, 1, 2},
        {{2021, 3, 3}, {pick(1, -1, -10), pick(2, 3, 0), pick(3, 1, 4)}, 2, -1},
        {{2021, 3, 5}, {pick(1, 6, 1)}, 0, 0},
        {{2021, 3, 9}, {pick(1, 5, 5)}, std::nullopt, std::nullopt}, // the index's data ends
        {{2021, 3, 11}, {}, 1, 3},                                   // nothing passed
    };
}

// Checks the figures of a single date, which the summary then averages over the dates.
TEST(SweepStatistics, EachDatesRow) {
    struct Case {
        const char *where;
        std::size_t date;
        int passed;
        // An empty value stands for a cell that must be missing, which is not the same as 0.
        std::optional<double> mean, index, excess, hitRate;
    };
    // A hit is a pick whose return is above the index's. On 9 March the pick has a forward return
    // of 5, yet the mean is left out as well, because there is no index return to set it against.
    const Case cases[] = {
        {"(4 + 2) / 2 = 3 against 1; both beat it", 0, 2, 3, 1, 2, 100},
        {"(-1 + 3 + 1) / 3 = 1 against 2; only 3 beats it", 1, 3, 1, 2, -1, 100.0 / 3.0},
        {"6 against 0", 2, 1, 6, 0, 6, 100},
        {"the index's window runs past its data: no return cells", 3, 1, {}, {}, {}, {}},
        {"no pick: only the index's return", 4, 0, {}, 1, {}, {}},
    };
    const std::vector<SweepDate> dates = fiveDates();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        const SweepRow row = sweepRowOf(dates[c.date]);
        EXPECT_EQ(row.passed, c.passed);
        // Runs the same two checks on the four optional figures, presence first and then the
        // number.
        for (const auto &[got, expected] :
             {std::pair{row.meanReturn, c.mean}, std::pair{row.indexReturn, c.index},
              std::pair{row.excess, c.excess}, std::pair{row.hitRate, c.hitRate}}) {
            ASSERT_EQ(got.has_value(), expected.has_value());
            if (got) {
                EXPECT_NEAR(*got, *expected, 1e-9);
            }
        }
    }
}

// The dates that count differ by figure: the excess figures and the hit rate use the three dates
// that have both picks and an index return, while compounding also takes in 11 March, where no
// pick was made.
TEST(SweepStatistics, TheSummary) {
    const SweepSummary summary = summarizeSweep(fiveDates());
    // The excess returns of the dates that have one: 2, -1 and 6.
    const double mean = 7.0 / 3.0;
    // The squares are 0.111, 11.111 and 13.444, together 24.667; half of that has the root 3.512.
    // The t-statistic is then 2.333 / (3.512 / 1.732), about 1.151.
    const double deviation =
        std::sqrt(((2 - mean) * (2 - mean) + (-1 - mean) * (-1 - mean) + (6 - mean) * (6 - mean)) /
                  2.0); // sample deviation, n - 1 = 2
    struct Case {
        const char *where;
        std::optional<double> got;
        double expected;
    };
    const Case cases[] = {
        {"mean of 2, -1, 6", summary.meanExcess, mean},
        {"median of -1, 2, 6", summary.medianExcess, 2.0},
        {"sample deviation of 2, -1, 6: sqrt(24.667 / 2)", summary.standardDeviation, deviation},
        {"mean over its standard error sqrt(3)", summary.tStatistic,
         mean / (deviation / std::sqrt(3.0))},
        {"mean of 100, 33.33, 100", summary.meanHitRate, (100.0 + 100.0 / 3.0 + 100.0) / 3.0},
        {"1.05 x 0.98 x 1.01 x 1 (no pick: 0%) - 1; 9 March has no period", summary.picksCompounded,
         (1.05 * 0.98 * 1.01 * 1.0 - 1.0) * 100.0},
        {"1.02 x 0.99 x 1.00 x 1.03 - 1", summary.indexCompounded,
         (1.02 * 0.99 * 1.00 * 1.03 - 1.0) * 100.0},
    };
    // Counts the dates with an excess return, not the five passed in.
    EXPECT_EQ(summary.dates, 3);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        ASSERT_TRUE(c.got);
        EXPECT_NEAR(*c.got, c.expected, 1e-9);
    }
    // One date has no spread, so no t-statistic.
    const SweepSummary one = summarizeSweep({fiveDates().front()});
    // The mean still stands on one date, but n - 1 is 0, so the deviation cannot be formed.
    EXPECT_EQ(one.dates, 1);
    EXPECT_FALSE(one.standardDeviation);
    EXPECT_FALSE(one.tStatistic);
}

// The compounded returns date by date, of which the summary's are the last.
TEST(SweepStatistics, TheCompoundedReturnsDateByDate) {
    struct Case {
        const char *where;
        std::optional<double> picks, index;
    };
    // One case for each date of fiveDates(), in the same order. The gap on 9 March does not
    // restart the product: 11 March carries on from 5 March, so the picks stay at 3.929% and the
    // index goes from 0.98% to 4.0094%.
    const Case cases[] = {
        {"picks (10 + 0) / 2 = 5; index 2", 5.0, 2.0},
        {"x (1 + (-10 + 0 + 4) / 3 / 100); x 0.99", (1.05 * 0.98 - 1.0) * 100.0,
         (1.02 * 0.99 - 1.0) * 100.0},
        {"x 1.01; x 1.00", (1.05 * 0.98 * 1.01 - 1.0) * 100.0, (1.02 * 0.99 - 1.0) * 100.0},
        {"9 March has no period: no point", std::nullopt, std::nullopt},
        {"no pick holds nothing; x 1.03", (1.05 * 0.98 * 1.01 - 1.0) * 100.0,
         (1.02 * 0.99 * 1.03 - 1.0) * 100.0},
    };
    const CompoundedReturns compounded = compoundedReturns(fiveDates());
    // Both series keep a place for dates without a point, so position i is the same date in each,
    // and the loop below may index by it.
    ASSERT_EQ(compounded.picks.size(), std::size(cases));
    ASSERT_EQ(compounded.index.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].where);
        for (const auto &[got, expected] : {std::pair{compounded.picks[i], cases[i].picks},
                                            std::pair{compounded.index[i], cases[i].index}}) {
            ASSERT_EQ(got.has_value(), expected.has_value());
            if (got) {
                EXPECT_NEAR(*got, *expected, 1e-9);
            }
        }
    }
    // No dates give an empty series rather than a starting point of 0.
    EXPECT_TRUE(compoundedReturns({}).picks.empty());
}

// Figures have two decimals, and a missing one leaves its cell empty, so each row keeps its six
// columns. The passers' table gives the forward return: S1 shows 4.00, not its period return of
// 10.
TEST(SweepStatistics, TheTablesAsCsv) {
    EXPECT_EQ(sweepTableCsv(fiveDates()), "Date,Passed,MeanReturn,IndexReturn,Excess,HitRate\n"
                                          "2021-03-01,2,3.00,1.00,2.00,100.00\n"
                                          "2021-03-03,3,1.00,2.00,-1.00,33.33\n"
                                          "2021-03-05,1,6.00,0.00,6.00,100.00\n"
                                          "2021-03-09,1,,,,\n"
                                          "2021-03-11,0,,1.00,,\n");
    std::vector<SweepDate> dates = {fiveDates().front()};
    // A comma and quotes in one name force the quoting: the field is wrapped in quotes and those
    // inside are doubled, while the plain ISSUE 2 stays bare.
    dates.front().picks.front().issue = "ACME, \"THE\" CO";
    EXPECT_EQ(sweepPassersCsv(dates), "Date,Rank,Symbol,Issue,Return\n"
                                      "2021-03-01,1,S1,\"ACME, \"\"THE\"\" CO\",4.00\n"
                                      "2021-03-01,2,S2,ISSUE 2,2.00\n");
}

// The warning is due for a universe of more than 20 issues that all trade to the end.
TEST(SweepStatistics, TheSurvivorshipWarning) {
    const CalendarDate end{2022, 6, 30};
    const std::optional<CalendarDate> toTheEnd = CalendarDate{2022, 6, 30};
    const std::optional<CalendarDate> delisted = CalendarDate{2022, 6, 29};
    // 21 issues is the smallest universe that can be warned about; the 20 further down are just
    // under it.
    std::vector<std::optional<CalendarDate>> lastDates(21, toTheEnd);
    EXPECT_TRUE(survivorshipWarningDue(lastDates, end));
    // A single issue that stops one day before the end is enough to withhold the warning.
    lastDates.back() = delisted;
    EXPECT_FALSE(survivorshipWarningDue(lastDates, end));
    lastDates.back() = std::nullopt; // an issue without records did not trade to the end
    EXPECT_FALSE(survivorshipWarningDue(lastDates, end));
    EXPECT_FALSE(survivorshipWarningDue(std::vector(20, toTheEnd), end));
    EXPECT_STREQ(SurvivorshipWarning,
                 "Warning - every issue trades to the end of the sweep: a universe without "
                 "delisted issues makes the results look better than they were.");
}

} // namespace
} // namespace winnow

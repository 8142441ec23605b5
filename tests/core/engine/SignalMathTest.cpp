// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SignalMath.h"

#include "engine/NumberText.h"

#include <gtest/gtest.h>
#include <vector>

namespace winnow {
namespace {

TEST(SignalMath, PopulationDeviation) {
    struct Case {
        std::vector<float> closes;
        const char *expected; // "%-.4f", or nullptr for too few values
    };
    const Case cases[] = {
        // Mean 12, squared deviations 4 + 1 + 0 + 1 + 4 = 10, divided by 5: sqrt(2).
        {{10, 11, 12, 13, 14}, "1.4142"},
        // The divisor is the count, not the count - 1: sqrt(((-1)^2 + 1^2) / 2) = 1.
        {{9, 11}, "1.0000"},
        {{5, 5, 5}, "0.0000"},
        {{10}, nullptr},
        {{}, nullptr},
    };
    for (const Case &c : cases) {
        const std::optional<double> deviation = populationDeviation(c.closes);
        if (!c.expected) {
            EXPECT_FALSE(deviation);
            continue;
        }
        ASSERT_TRUE(deviation);
        EXPECT_EQ(formatFixed(*deviation, 4), c.expected);
    }
}

TEST(SignalMath, SumsRoundToSingleAtEachAddition) {
    // 2^24 + 1 is not a single: each addition of 1 to 2^24 is lost, which a double sum keeps.
    const std::vector<float> values = {16777216.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    EXPECT_EQ(singleSum(values), 16777216.0f);
}

TEST(SignalMath, Rating) {
    // Closes ..., 8, 9, 10, 11, 12 with DataPoints 3 and Period 2: the recent window
    // 10, 11, 12 has mean 11, the window 2 back 8, 9, 10 has mean 9; (11 / 9 - 1) x 100.
    const double rating = ratingPercent(33.0f, 3, 27.0f, 3);
    EXPECT_EQ(formatFixed(rating, 4), "22.2222");
    EXPECT_EQ(formatFixed(rating, 2), "22.22");
}

TEST(SignalMath, StepReturnsNeedPeriodEarlierStepsWithNonZeroCloses) {
    const std::vector<PairedClose> steps = {
        {1, 10, 1, 100}, {2, 11, 2, 0}, {3, 12, 3, 110}, {4, 0, 4, 121}, {5, 9, 5, 99}};
    EXPECT_FALSE(stepReturn(steps, 0, 2)); // no two earlier steps
    EXPECT_FALSE(stepReturn(steps, 1, 2));
    const std::optional<ReturnPair> third = stepReturn(steps, 2, 2); // against step 0
    ASSERT_TRUE(third);
    EXPECT_FLOAT_EQ(third->x, 10.0f);                                // 110 / 100 - 1
    EXPECT_FLOAT_EQ(third->y, 20.0f);                                // 12 / 10 - 1
    EXPECT_FALSE(stepReturn(steps, 3, 2));                           // the earlier index close is 0
    const std::optional<ReturnPair> fifth = stepReturn(steps, 4, 2); // against step 2
    ASSERT_TRUE(fifth);
    EXPECT_FLOAT_EQ(fifth->x, -10.0f);
    EXPECT_FLOAT_EQ(fifth->y, -25.0f);
    EXPECT_FALSE(stepReturn(steps, 5, 2)); // past the steps
}

TEST(SignalMath, PairingSkipsStepsAndHoldsTheIndexBackWhenTheIssueItemIsMissing) {
    struct Item {
        float Date;
        float Close;
    };
    using Window = std::vector<std::optional<Item>>;
    const Window issue = {Item{1, 10}, std::nullopt, Item{3, 30}, Item{4, 40}};
    const Window index = {Item{1, 100}, Item{2, 200}, std::nullopt, Item{4, 400}};
    // Step 0 pairs 10 with 100; step 1 has no issue item and reads no index item; step 2
    // pairs 30 with the next index item, 200; step 3 meets the unreadable index item and is
    // skipped; steps past the issue window's end count for nothing.
    const std::vector<PairedClose> pairs = pairInStep(issue, index, 6);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0].issueClose, 10.0f);
    EXPECT_EQ(pairs[0].indexClose, 100.0f);
    EXPECT_EQ(pairs[1].issueClose, 30.0f);
    EXPECT_EQ(pairs[1].indexClose, 200.0f);
    EXPECT_EQ(pairs[1].indexDate, 2.0f);

    // Fewer steps than items: only the first steps are read.
    EXPECT_EQ(pairInStep(issue, index, 1).size(), 1u);
}

TEST(SignalMath, Regression) {
    struct Case {
        const char *source;
        std::vector<ReturnPair> pairs;
        bool defined;
        double beta;
        double alpha;
    };
    const Case cases[] = {
        {"an issue moving exactly with the index", {{1, 1}, {-2, -2}, {3, 3}}, true, 1.0, 0.0},
        {"y = 2x + 1", {{0, 1}, {1, 3}, {2, 5}, {-1, -1}}, true, 2.0, 1.0},
        {"a flat index: all x are 0", {{0, 1}, {0, 2}, {0, 3}}, false, 0.0, 0.0},
    };
    for (const Case &c : cases) {
        RegressionSums sums;
        for (const ReturnPair &pair : c.pairs)
            sums.add(pair);
        EXPECT_EQ(sums.count, static_cast<int>(c.pairs.size()));
        const RegressionLine line = regress(sums);
        EXPECT_EQ(line.defined, c.defined) << c.source;
        if (!c.defined)
            continue;
        EXPECT_DOUBLE_EQ(line.beta, c.beta) << c.source;
        EXPECT_NEAR(line.alpha, c.alpha, 1e-12) << c.source;
    }
}

} // namespace
} // namespace winnow

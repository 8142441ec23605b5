// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComputationRunner.h"
#include "MemoryPriceSeries.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>

namespace winnow {
namespace {

using testing::binarySeries;
using testing::MemoryPriceSeries;
using testing::runComputation;

// The signals computed in single precision must agree with a plain double-precision
// computation of the same windows to 1e-3, relative to the value (or absolute below 1).
bool close(double value, double reference) {
    // The allowed error scales with the reference but never drops below 1e-3: a reference of 250
    // allows 0.25, one of 0.02 allows 0.001. A NaN on either side makes the comparison false, so
    // it counts as disagreement.
    return std::fabs(value - reference) <= 1e-3 * std::max(1.0, std::fabs(reference));
}

// A random walk of positive closes.
std::vector<float> randomWalk(std::mt19937 &random, int count, float start) {
    // Steps are relative, with a standard deviation of 2 percent, so the factor in the loop stays
    // close to 1 and the closes stay positive.
    std::normal_distribution<double> step(0.0, 0.02);
    std::vector<float> closes;
    double close = start;
    for (int i = 0; i < count; ++i) {
        // The walk itself runs in double and only the stored copy is rounded to single, so
        // rounding does not build up from close to close. The first close already lies one step
        // away from start.
        close *= 1.0 + step(random);
        closes.push_back(static_cast<float>(close));
    }
    return closes;
}

// The closes of the window of `length` data records ending `back` back, as a binary file
// with these closes holds them (record 0 is the header, the first data record is record 1).
std::vector<double> window(const std::vector<float> &closes, int length, int back) {
    const long long count = static_cast<long long>(closes.size()) + 1;
    // With 5 closes count is 6; length 3 and back 1 give first = 2, so records 2 to 4, which are
    // closes[1] to closes[3]. A window reaching before record 1 is moved forward, not cut at its
    // start: 60 closes with length 100 and back 20 give all 60, including the latest 20. The
    // expected values rely on the engine placing its windows the same way.
    const long long first = std::max<long long>(count - back - length, 1);
    std::vector<double> values;
    for (long long k = first; k < first + length && k < count; ++k)
        values.push_back(closes[static_cast<std::size_t>(k - 1)]);
    return values;
}

// Divides by the count, not the count less 1. An empty window would give 0 / 0; the test avoids
// that, as its largest reach of 30 + 20 records fits in the smallest series of 60.
double referenceDeviation(const std::vector<double> &values) {
    double sum = 0;
    for (double value : values)
        sum += value;
    const double mean = sum / static_cast<double>(values.size());
    double squares = 0;
    for (double value : values)
        squares += (value - mean) * (value - mean);
    return std::sqrt(squares / static_cast<double>(values.size()));
}

double mean(const std::vector<double> &values) {
    double sum = 0;
    for (double value : values)
        sum += value;
    return sum / static_cast<double>(values.size());
}

struct Line {
    double alpha;
    double beta;
    int pairs;
};

// Least squares of the issue's percentage returns on the index's, in double throughout. Both
// windows must have the same length, because the loop is bounded by issue alone and reads index at
// the same positions.
Line referenceRegression(const std::vector<double> &issue, const std::vector<double> &index,
                         int period) {
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    int n = 0;
    // The first period items have no earlier close to compare with, so a window of 10 with period
    // 2 gives 8 pairs.
    for (std::size_t j = static_cast<std::size_t>(period); j < issue.size(); ++j) {
        const double x = (index[j] / index[j - static_cast<std::size_t>(period)] - 1) * 100;
        const double y = (issue[j] / issue[j - static_cast<std::size_t>(period)] - 1) * 100;
        sx += x;
        sy += y;
        sxx += x * x;
        sxy += x * y;
        ++n;
    }
    // For the pairs (0, 1), (1, 3), (2, 5) the sums are sx 3, sy 9, sxx 5, sxy 13: beta = (39 -
    // 27) / (15 - 9) = 2 and alpha = (9 - 2 x 3) / 3 = 1. Equal x values throughout would make the
    // divisor 0.
    const double beta = (n * sxy - sy * sx) / (n * sxx - sx * sx);
    return {(sy - beta * sx) / n, beta, n};
}

TEST(SinglePrecisionProperty, SignalsAgreeWithADoublePrecisionReference) {
    // The fixed seed makes a failing trial repeatable with the same standard library. All draws
    // share this generator, so adding or reordering one changes the data of everything after it.
    std::mt19937 random(20240102);
    for (int trial = 0; trial < 300; ++trial) {
        std::uniform_int_distribution<int> lengths(60, 400);
        const int records = lengths(random);
        const float start = std::uniform_real_distribution<float>(5.0f, 5000.0f)(random);
        const std::vector<float> indexCloses = randomWalk(random, records, start);
        // The issue follows the index with a random Beta and noise of its own.
        std::vector<float> issueCloses;
        const double beta = std::uniform_real_distribution<double>(-1.0, 2.5)(random);
        std::normal_distribution<double> noise(0.0, 0.01);
        double issueClose = std::uniform_real_distribution<double>(1.0, 900.0)(random);
        issueCloses.push_back(static_cast<float>(issueClose));
        for (int i = 1; i < records; ++i) {
            const double indexReturn = indexCloses[static_cast<std::size_t>(i)] /
                                           indexCloses[static_cast<std::size_t>(i - 1)] -
                                       1.0;
            // The floor of 0.5 keeps the issue's closes positive whatever the noise, so later
            // returns never divide by 0 or change sign.
            issueClose *= std::max(0.5, 1.0 + beta * indexReturn + noise(random));
            issueCloses.push_back(static_cast<float>(issueClose));
        }

        const int period = std::uniform_int_distribution<int>(2, 30)(random);
        // At least period + 3 data points leave three or more pairs for the regression. The upper
        // limit of 120 can exceed a short series, so windows that run past the start of the data
        // are covered too.
        const int dataPoints = std::uniform_int_distribution<int>(period + 3, 120)(random);
        const int periodsAgo = std::uniform_int_distribution<int>(0, 20)(random);
        SCOPED_TRACE("trial " + std::to_string(trial) + ": records " + std::to_string(records) +
                     ", P " + std::to_string(period) + ", D " + std::to_string(dataPoints) +
                     ", PA " + std::to_string(periodsAgo));

        MemoryPriceSeries issue = binarySeries(issueCloses);
        MemoryPriceSeries index = binarySeries(indexCloses);
        OperationState state;
        state.Period = period;
        state.DataPoints = dataPoints;
        state.PeriodsAgo = periodsAgo;

        // std::stod throws on a text that does not start with a number, so an error text fails the
        // test instead of being compared. The deviation's window has Period records, while the
        // rating and the regression use DataPoints.
        const double deviation =
            std::stod(runComputation(state, issue, PriceFileKind::Binary, "Std"));
        EXPECT_TRUE(close(deviation, referenceDeviation(window(issueCloses, period, periodsAgo))))
            << deviation;

        const double rating =
            std::stod(runComputation(state, issue, PriceFileKind::Binary, "Rating"));
        const double referenceRating =
            (mean(window(issueCloses, dataPoints, periodsAgo)) /
                 mean(window(issueCloses, dataPoints, periodsAgo + period)) -
             1) *
            100;
        EXPECT_TRUE(close(rating, referenceRating)) << rating << " against " << referenceRating;

        // The returned text is ignored: this one run leaves both the alpha and the beta in
        // state.graph, where they are read as numbers, not as formatted text.
        runComputation(state, issue, PriceFileKind::Binary, "Alpha", &index);
        const Line line = referenceRegression(window(issueCloses, dataPoints, periodsAgo),
                                              window(indexCloses, dataPoints, periodsAgo), period);
        // The pair count must match exactly, which shows that both sides clipped the window alike
        // before the values are compared.
        EXPECT_EQ(state.PointCount, line.pairs);
        EXPECT_TRUE(close(state.graph.BetaValue, line.beta))
            << state.graph.BetaValue << " against " << line.beta;
        EXPECT_TRUE(close(state.graph.AlphaValue, line.alpha))
            << state.graph.AlphaValue << " against " << line.alpha;
    }
}

} // namespace
} // namespace winnow

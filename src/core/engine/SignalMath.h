// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace winnow {

// The single-precision arithmetic of the signals, as pure functions over the values a
// computation read. Every value, running sum and deviation is a float, so each addition is
// rounded to single precision before the next; only the final divisions and the square root
// are carried out in double. Values near the top of the single range (3.4e38) can take a sum,
// a square or a return beyond it; the result is then not finite, and the computations give
// an error text in place of a value.

// Population standard deviation of closes: the mean is the float sum divided by the count,
// the squared deviations are summed in float and the divisor is the count (not count - 1).
// Nothing for fewer than 2 values.
std::optional<double> populationDeviation(std::span<const float> closes);

// The float sum of values, added in order.
float singleSum(std::span<const float> values);

// (meanA / (sumB / countB) - 1) x 100, in double from the float sums.
double ratingPercent(float sumA, int countA, float sumB, int countB);

// The percentage return of close over earlier, (close / earlier - 1) x 100, in float.
float percentReturn(float close, float earlier);

// One issue step paired with one index step.
struct PairedClose {
    float issueDate = 0.0f;
    float issueClose = 0.0f;
    float indexDate = 0.0f;
    float indexClose = 0.0f;
};

// The pairs of an issue and an index read in step. Slot k of a window is the k-th item read
// there; an empty slot is an item that could not be used. For each of `steps` steps the next
// issue item is read; when it cannot be used the step is skipped without reading an index
// item, otherwise the next index item is read and, when that cannot be used either, the step
// is skipped too. Returns the counted steps in order.
template <typename Item>
std::vector<PairedClose> pairInStep(const std::vector<std::optional<Item>> &issue,
                                    const std::vector<std::optional<Item>> &index, int steps) {
    std::vector<PairedClose> pairs;
    std::size_t indexCursor = 0;
    for (int step = 0; step < steps; ++step) {
        const std::size_t issueSlot = static_cast<std::size_t>(step);
        if (issueSlot >= issue.size())
            break; // every later issue item lies past the end of its file
        if (!issue[issueSlot])
            continue;
        const std::size_t indexSlot = indexCursor++;
        if (indexSlot >= index.size() || !index[indexSlot])
            continue;
        pairs.push_back({issue[issueSlot]->Date, issue[issueSlot]->Close, index[indexSlot]->Date,
                         index[indexSlot]->Close});
    }
    return pairs;
}

// An index return x and an issue return y, in percent.
struct ReturnPair {
    float x = 0.0f;
    float y = 0.0f;
};

// The return pair of counted step j over `period` steps: none when fewer than `period` steps
// precede it or when either earlier close is exactly 0.
std::optional<ReturnPair> stepReturn(std::span<const PairedClose> steps, std::size_t j, int period);

// The float sums of a least-squares line through (x, y) pairs.
struct RegressionSums {
    int count = 0;
    float sumX = 0.0f;
    float sumY = 0.0f;
    float sumXX = 0.0f;
    float sumXY = 0.0f;

    void add(ReturnPair pair);
    // Whether every sum is finite: a return or a sum beyond the single range leaves none.
    bool finite() const;
};

// Slope (Beta) and intercept (Alpha) of the line; defined is false when the denominator
// count x sumXX - sumX^2 lies within plus or minus 0.000001.
struct RegressionLine {
    bool defined = false;
    double beta = 0.0;
    double alpha = 0.0;
};

RegressionLine regress(const RegressionSums &sums);

// How well a least-squares line fits its pairs, computed in double from the pairs themselves
// (means first, then the sums of products about them), so that a window whose returns are
// all alike to six digits still gives its digits. The standard errors have n - 2 degrees of
// freedom: nothing is defined for fewer than three pairs, and R squared and the correlation
// are not defined when the issue's returns never vary.
struct RegressionQuality {
    bool errorsDefined = false; // the standard errors
    bool fitDefined = false;    // R squared and the correlation
    double rSquared = 0.0;
    double correlation = 0.0;
    double betaStandardError = 0.0;
    double alphaStandardError = 0.0;
};

RegressionQuality regressionQuality(std::span<const ReturnPair> pairs);

} // namespace winnow

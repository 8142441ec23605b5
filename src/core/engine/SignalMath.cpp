// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SignalMath.h"

#include <algorithm>
#include <cmath>

namespace winnow {

// Arithmetic of the signals, each function working from its arguments alone: deviation, ratio of
// means, percentage returns, and a least-squares line with its quality. stepReturn builds on
// percentReturn to make the pairs that RegressionSums::add accumulates and regress turns into a
// slope and intercept. regressionQuality takes the pairs themselves and works in double, apart
// from those float sums. Too few values or an unusable divisor come back as an empty optional or a
// cleared defined flag.
std::optional<double> populationDeviation(std::span<const float> closes) {
    const std::size_t count = closes.size();
    if (count < 2)
        return std::nullopt;
    const float mean = singleSum(closes) / static_cast<float>(count);
    float squares = 0.0f;
    for (const float close : closes) {
        const float deviation = close - mean;
        // The square gets a float of its own so that it is rounded before it joins the sum.
        const float square = deviation * deviation;
        squares += square;
    }
    return std::sqrt(static_cast<double>(squares) / static_cast<double>(count));
}

float singleSum(std::span<const float> values) {
    float sum = 0.0f;
    for (const float value : values)
        sum += value;
    return sum;
}

// Sums 30 over 3 and 16 over 2 give means 10 and 8, hence 25. A finite result needs nonzero counts
// and a nonzero second mean.
double ratingPercent(float sumA, int countA, float sumB, int countB) {
    const double meanA = static_cast<double>(sumA) / countA;
    const double meanB = static_cast<double>(sumB) / countB;
    return (meanA / meanB - 1.0) * 100.0;
}

float percentReturn(float close, float earlier) {
    const float ratio = close / earlier;
    const float change = ratio - 1.0f;
    return change * 100.0f;
}

std::optional<ReturnPair> stepReturn(std::span<const PairedClose> steps, std::size_t j,
                                     int period) {
    // A negative period must be ruled out before the cast, and j below period before the unsigned
    // subtraction, which would wrap. With period 3, step 2 gives nothing and step 3 is compared
    // with step 0.
    if (period < 0 || j < static_cast<std::size_t>(period) || j >= steps.size())
        return std::nullopt;
    const PairedClose &earlier = steps[j - static_cast<std::size_t>(period)];
    // Just the earlier closes are divisors; a current close of 0 gives a return of -100.
    if (earlier.issueClose == 0.0f || earlier.indexClose == 0.0f)
        return std::nullopt;
    return ReturnPair{percentReturn(steps[j].indexClose, earlier.indexClose),
                      percentReturn(steps[j].issueClose, earlier.issueClose)};
}

void RegressionSums::add(ReturnPair pair) {
    ++count;
    sumX += pair.x;
    sumY += pair.y;
    const float xx = pair.x * pair.x;
    const float xy = pair.x * pair.y;
    sumXX += xx;
    sumXY += xy;
}

// Testing once at the end is enough, since later additions cannot bring an infinite or NaN sum
// back to a finite one.
bool RegressionSums::finite() const {
    return std::isfinite(sumX) && std::isfinite(sumY) && std::isfinite(sumXX) &&
           std::isfinite(sumXY);
}

RegressionLine regress(const RegressionSums &sums) {
    RegressionLine line;
    const double n = sums.count;
    const double sumX = sums.sumX;
    const double sumY = sums.sumY;
    // Pairs (1, 2) and (2, 4) give 2 x 5 - 3 x 3 = 1, then beta 20 - 18 = 2 and alpha 0. With no
    // pairs it is 0 and the line stays undefined.
    const double denominator = n * sums.sumXX - sumX * sumX;
    if (denominator >= -0.000001 && denominator <= 0.000001)
        return line;
    line.defined = true;
    line.beta = (n * sums.sumXY - sumY * sumX) / denominator;
    line.alpha = (sumY - line.beta * sumX) / n;
    return line;
}

RegressionQuality regressionQuality(std::span<const ReturnPair> pairs) {
    RegressionQuality quality;
    const std::size_t count = pairs.size();
    if (count < 3)
        return quality;
    const double n = static_cast<double>(count);
    double meanX = 0.0;
    double meanY = 0.0;
    for (const ReturnPair &pair : pairs) {
        meanX += pair.x;
        meanY += pair.y;
    }
    meanX /= n;
    meanY /= n;
    double sxx = 0.0;
    double syy = 0.0;
    double sxy = 0.0;
    for (const ReturnPair &pair : pairs) {
        const double dx = pair.x - meanX;
        const double dy = pair.y - meanY;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    // Written as a negation so that a NaN sum is turned away too.
    if (!(sxx > 0.0) || !std::isfinite(sxx) || !std::isfinite(syy) || !std::isfinite(sxy))
        return quality;
    const double beta = sxy / sxx;
    const double alpha = meanY - beta * meanX;
    double residuals = 0.0;
    for (const ReturnPair &pair : pairs) {
        const double residual = pair.y - alpha - beta * pair.x;
        residuals += residual * residual;
    }
    const double variance = residuals / (n - 2.0);
    quality.errorsDefined = true;
    quality.betaStandardError = std::sqrt(variance / sxx);
    quality.alphaStandardError = std::sqrt(variance * (1.0 / n + meanX * meanX / sxx));
    if (syy > 0.0) {
        quality.fitDefined = true;
        // Rounding can carry the quotient slightly past 1 in size, hence the clamp.
        quality.correlation = std::clamp(sxy / std::sqrt(sxx * syy), -1.0, 1.0);
        quality.rSquared = quality.correlation * quality.correlation;
    }
    return quality;
}

} // namespace winnow

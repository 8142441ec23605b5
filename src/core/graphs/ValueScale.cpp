// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/ValueScale.h"

#include "engine/NumberText.h"

#include <algorithm>
#include <cmath>

namespace winnow {

// Turns a range of values into a round-stepped axis and answers questions about positions on it.
// covering() chooses step, ends and decimals; ticks(), label() and fraction() then only read those
// fields, so all of them agree on one scale.
ValueScale ValueScale::covering(double minimum, double maximum, int divisions) {
    if (!std::isfinite(minimum) || !std::isfinite(maximum) || minimum > maximum) {
        minimum = 0.0;
        maximum = 1.0;
    }
    if (maximum - minimum < 1e-12) {
        const double pad = std::max(std::fabs(maximum) * 0.1, 1.0);
        minimum -= pad;
        maximum += pad;
    }
    // A range of 0 to 37 in 5 divisions gives rough 7.4 and power 1; factors 1, 2 and 5 fall
    // short, so the step is 10 and the ends 0 and 40.
    const double rough = (maximum - minimum) / std::max(divisions, 1);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power;
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= rough)
            break;
    }
    ValueScale scale;
    scale.step = step;
    scale.low = std::floor(minimum / step) * step;
    scale.high = std::ceil(maximum / step) * step;
    if (scale.high <= scale.low)
        scale.high = scale.low + step;
    // Step 0.05 has a logarithm near -1.3, whose floor of -2 gives 2 decimals.
    scale.decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 6);
    return scale;
}

std::vector<double> ValueScale::ticks() const {
    std::vector<double> values;
    const auto count = static_cast<int>(std::llround((high - low) / step));
    for (int k = 0; k <= count && k <= 1000; ++k)
        values.push_back(low + k * step);
    return values;
}

std::string ValueScale::label(double value) const {
    if (std::fabs(value) < step * 1e-6)
        value = 0.0;
    return formatFixed(value, decimals);
}

double ValueScale::fraction(double value) const {
    return (value - low) / (high - low);
}

} // namespace winnow

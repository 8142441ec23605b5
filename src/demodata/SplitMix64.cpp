// SPDX-License-Identifier: GPL-3.0-or-later
#include "demodata/SplitMix64.h"

#include <cmath>
#include <numbers>

namespace winnow::demodata {

double SplitMix64::normal() {
    // 1 - uniform() lies in (0, 1], so the logarithm is finite.
    const double radius = std::sqrt(-2.0 * std::log(1.0 - uniform()));
    return radius * std::cos(2.0 * std::numbers::pi * uniform());
}

} // namespace winnow::demodata

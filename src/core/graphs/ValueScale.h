// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace winnow {

// A linear scale over a range of values for the charts of many rows: round steps (1, 2 or 5
// times a power of ten) that give about the number of divisions asked for, its ends on
// whole steps that take in the range, and the labels at the decimals the step needs.
struct ValueScale {
    double low = 0.0;
    double high = 1.0;
    double step = 1.0;
    int decimals = 0;

    static ValueScale covering(double minimum, double maximum, int divisions);

    std::vector<double> ticks() const;
    std::string label(double value) const;
    // Where a value lies between the scale's ends, 0 at low and 1 at high.
    double fraction(double value) const;
};

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/ChartData.h"

#include <array>

namespace winnow {

// The distribution of the alphas or betas of all issue rows: ten bins of equal width over a
// range symmetric about zero, with the total of counted values and the largest bin count.
struct HistogramBins {
    static constexpr int BinCount = 10;

    float limit = 0.0f; // m: the range is -m to m
    float width = 0.0f; // w = 2 m / 10
    std::array<int, BinCount> counts{};
    int total = 0;
    int largestCount = 0;

    // Counts the first point-count entries of the series over the range of the histogram
    // bounds. Undefined values (99999990 or more), values that are not finite and the error
    // entries of rows whose regression failed are not counted. Values all at 0 give m = 0,
    // which cannot be divided; the range is then -1 to 1.
    static HistogramBins count(const ChartData &chart);

    // The bin of a value: (value + m) / w truncated, bins below 0 taken as 0 and above 9 as 9.
    int binOf(float value) const;

    // The count between two lines of the histogram's scale: the smallest of 1, 2, 5, 10, 20,
    // 50 and so on that puts the largest count below the top of the ten lines.
    int countStep() const;
};

} // namespace winnow

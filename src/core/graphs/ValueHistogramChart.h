// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"

#include <string>
#include <vector>

namespace winnow {

// The distribution of one column's values over its rows: a title line, the caption under the
// bins (the column's heading) and the values.
struct ValueHistogram {
    std::string title;
    std::string caption;
    std::vector<double> values;
};

// The bins of a histogram: equal bins on round steps from low to high, and their counts.
struct ValueBins {
    double low = 0.0;
    double width = 1.0;
    int decimals = 0;
    std::vector<int> counts;
    int total = 0;

    // Values that are not finite are not counted.
    static ValueBins count(const std::vector<double> &values);
};

// Draws the histogram in width by height: the title, the count scale on the left with a
// light grid, a bar per bin with its edges labelled under the bins, and the caption. Returns
// the number of values counted.
int drawValueHistogram(Canvas &canvas, int width, int height, const ValueHistogram &histogram);

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"

#include <optional>
#include <string>
#include <vector>

namespace winnow {

// How a date series chart draws its values: a bar from zero per date, or a line per series
// joining the dates that have a value.
enum class DatedValuesStyle { Bars, Lines };

// One series of a date series chart: its name in the legend and the read-out, its pen, and a
// value per date of the chart (nothing where the series has none: no bar, a break in the line).
struct DatedValues {
    std::string name;
    CanvasPen pen = CanvasPen::Price;
    std::vector<std::optional<double>> values;
};

// A chart of values over dates, for results that have a value or two per date (a sweep's picks
// and compounded returns): the title, the series, the decimals and unit of the read-out's
// values, and the dates in order.
struct DatedValuesChart {
    std::string title;
    DatedValuesStyle style = DatedValuesStyle::Lines;
    std::vector<CalendarDate> dates;
    std::vector<DatedValues> series;
    int decimals = 2;
    std::string unit;
};

// Where a paint put the plot: its edges (the plot covers left..right and top..bottom), the x of
// each date's place, and the date under the cursor a paint showed (-1: none).
struct DatedValuesPlot {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    std::vector<int> xs;

    // The date whose place is nearest to x, for x within the plot's width; -1 otherwise and
    // when the chart has no dates.
    int pointAt(int x) const;
};

// Draws the chart in width by height: the title, the legend (a stroke of each series' pen and
// its name), a value scale on the left that takes in zero with a light grid, the bars or lines,
// the zero line, the dates under the plot as many as fit, and, when cursorPoint is one of the
// dates, a vertical cursor there with the read-out of its values at the right of the legend's
// line. A chart without dates, or too small to plot, shows its title and says so.
DatedValuesPlot drawDatedValuesChart(Canvas &canvas, int width, int height,
                                     const DatedValuesChart &chart, int cursorPoint = -1);

// The read-out of one date: the date as the canvas writes it and each series' name and value
// ("-" where it has none), e.g. "2024-01-05  Picks 4.12%  Index 1.50%".
std::string datedValuesReadOut(const Canvas &canvas, const DatedValuesChart &chart, int point);

} // namespace winnow

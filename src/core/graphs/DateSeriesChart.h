// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"

#include <optional>
#include <string>
#include <vector>

namespace winnow {

// One series over the dates: its name for the legend, its pen, and a value per date
// (nothing where it has none).
struct DateSeriesLine {
    std::string name;
    CanvasPen pen = CanvasPen::Price;
    std::vector<std::optional<double>> values;
};

// Values over a row of dates, as bars (the first line's values) or as lines, under a title
// line, with the caption of the values' axis.
struct DateSeries {
    std::string title;
    std::string caption;
    std::vector<std::string> dates;
    std::vector<DateSeriesLine> lines;
    bool bars = false;
};

// Draws the series in width by height: the title and legend, a grid on round steps labelled on
// the left, the dates spaced evenly across and labelled as far apart as their labels need,
// and the bars or lines (a line breaks where a value is missing). Returns the number of values
// drawn.
int drawDateSeries(Canvas &canvas, int width, int height, const DateSeries &series);

} // namespace winnow

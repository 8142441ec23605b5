// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"
#include "graphs/ChartData.h"

#include <string>

namespace winnow {

// Draws an issue's price-volume chart, as its chart window does, under a title line, with
// the index's closes over the issue's: the index rebased to the issue's close on the first
// date both have, on the issue's price scale (widened to take it in), and named with a sample
// of its line at the right of the header. An index chart without a common date draws the
// issue's chart alone. Returns the number of index points drawn.
int drawPriceIndexChart(Canvas &canvas, int width, int height, const std::string &title,
                        const ChartData &issue, const ChartData *index);

} // namespace winnow

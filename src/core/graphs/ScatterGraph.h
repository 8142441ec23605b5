// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"
#include "graphs/ChartData.h"
#include "graphs/GraphLayout.h"
#include "graphs/PlotGeometry.h"

namespace winnow {

// Alpha or beta of this size or more is undefined: it is written as "undefined".
inline constexpr float UndefinedRatioText = 99999990.0f;
// Below this both must be for the regression line to be drawn.
inline constexpr float UndefinedRatioLine = 99999999.0f;

// Draws the scatter graph: the three text lines, a grid of six divisions each way labelled
// with the index return (across) and the issue return (up) over symmetric ranges, the axes
// through zero, one square per pair of returns, and the line alpha + beta x index return.
PlotGeometry drawScatterGraph(Canvas &canvas, const GraphLayout &layout, const ChartData &chart);

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"
#include "report/Report.h"

#include <string>

namespace winnow {

// Draws one of a report's charts on any canvas at its own width and height, from the chart
// code the chart windows use: the HTML page's SVG and the PDF's cairo drawing come from here.
void drawReportChart(Canvas &canvas, const ReportChart &chart);

// The chart as an SVG element to put inline in a page: the SvgCanvas drawing, scaling to
// the width it is given, named by its title, with its text alternative as its description.
std::string inlineSvgChart(const ReportChart &chart);

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"

#include <string>
#include <vector>

namespace winnow {

// A date written under the lowest panel of a time series, centred on its point.
struct DateLabel {
    int point = 0; // index among the points drawn
    int x = 0;     // the point's x, where its long tick stands
    int left = 0;  // where the text starts
    std::string text;
};

// The points that get a date label: from the left, each point whose label, centred on it,
// lies within 0 to rightEdge and starts a character's width or more right of the last label.
// The first label whose point lies in view but whose text would cross the left edge is moved
// in to start at 0 instead. As many dates as fit are written and none touches another.
std::vector<DateLabel> placeDateLabels(const Canvas &canvas, const std::vector<int> &xs,
                                       const std::vector<std::string> &dates, int rightEdge);

} // namespace winnow

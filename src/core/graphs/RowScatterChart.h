// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/Canvas.h"

#include <string>
#include <vector>

namespace winnow {

// One row of a worksheet as a point: its label, the value across and the value up, and
// whether it is marked (a pick of a screen, drawn larger, in colour and labelled).
struct RowScatterPoint {
    std::string label;
    double across = 0.0;
    double up = 0.0;
    bool marked = false;
};

// A scatter of many rows: a title line, the caption of each axis, and the points.
struct RowScatter {
    std::string title;
    std::string acrossCaption;
    std::string upCaption;
    std::vector<RowScatterPoint> points;
};

// Draws the scatter in width by height: the title, a grid on round steps labelled left and
// under the plot, the axes through zero where zero lies inside, the unmarked points small and
// light, then the marked ones over them with their labels. Points whose values are not
// finite are left out; with none left, the frame and the title are drawn alone. Returns the
// number of points drawn.
int drawRowScatter(Canvas &canvas, int width, int height, const RowScatter &scatter);

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/GraphData.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace winnow {

// What a graph view copies when it is created and draws from for its whole life: the graph
// data of the operation (its name decides the graph type) and the number of points to read.
struct ChartData {
    GraphData graph;
    int PointCount = 0;
    // The scatter graph shows Beta's standard error: in its text line and as a bar of plus
    // and minus one error at the end of the line (graph.betaStandardError).
    bool showBetaError = false;
};

// How many points of a series a chart draws: the first pointCount, or as many as the
// series holds when it holds fewer.
template <typename Point> std::size_t drawnCount(const std::vector<Point> &series, int pointCount) {
    return std::min(series.size(), static_cast<std::size_t>(std::max(pointCount, 0)));
}

} // namespace winnow

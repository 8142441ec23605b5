#pragma once

#include "engine/GraphData.h"

namespace winnow {

// What a graph view copies when it is created and draws from for its whole life: the graph
// data of the operation (its name decides the graph type) and the number of points to read.
struct ChartData {
    GraphData graph;
    int PointCount = 0;
};

} // namespace winnow

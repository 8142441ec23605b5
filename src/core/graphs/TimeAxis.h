#pragma once

#include "graphs/GraphLayout.h"

namespace winnow {

// The horizontal placement of a time-series graph: point i lies at x = step * i - offset, and
// points are drawn while x is left of the right edge, where the scale labels begin.
struct TimeAxis {
    int RightEdge = 0; // Xr = W - 3 cw - dx
    int Offset = 0;    // pixels the graph is shifted to the left
    int PointStep = 4;

    // The full width of the graph is (point count + 10) x step; when it does not fit, the
    // scroll position (0 to 100 per cent) says how much of the excess is scrolled off.
    static TimeAxis compute(const GraphLayout &layout, int pointCount, int scrollPosition,
                            int pointStep);

    int xOf(int point) const { return point * PointStep - Offset; }
};

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/GraphLayout.h"

#include <vector>

namespace winnow {

// The horizontal placement of a time-series graph: point i lies at x = left + step x i -
// offset, and points are drawn while x is left of the right edge, where the scale labels
// begin. When all points fit at the smallest step they spread over the plot's width; when
// they do not, the step is the smallest and the graph scrolls.
struct TimeAxis {
    static constexpr int SmallestStep = 4;

    int left = 0;
    int rightEdge = 0; // Xr
    int offset = 0;    // pixels the graph is shifted to the left
    double pointStep = SmallestStep;

    // A graph that does not fit is (point count + 10) x the smallest step wide; the scroll
    // position (0 to 100 per cent) says how much of the excess is scrolled off. A zoom above 1
    // widens the step by that factor, so fewer points fill the plot and the rest scroll.
    // The scroll position may lie between whole per cents, so that a zoom to chosen dates can
    // put the first of them at the plot's left edge.
    static TimeAxis compute(int left, int rightEdge, int pointCount, double scrollPosition,
                            double zoom = 1.0);

    // The zoom and scroll position that show the points first to last across the plot, the
    // first at its left edge: the zoom is kept within 1 and maximumZoom, so a span too short
    // shows more points after it, and a span as long as a fitting series shows all of it.
    struct Window {
        double zoom = 1.0;
        double scrollPosition = 100.0;
    };
    static Window windowShowing(int left, int rightEdge, int pointCount, int first, int last,
                                double maximumZoom);

    int xOf(int point) const { return left + toPixel(point * pointStep) - offset; }
    // The point nearest to x (not limited to the points there are).
    int pointAt(int x) const;
    // Where the small ticks stand after the last point drawn, up to the right edge: every
    // smallest step from the place of the point after it, within the view.
    std::vector<int> ticksAfter(int lastPoint) const;
};

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/TimeAxis.h"

#include <algorithm>
#include <cmath>

namespace winnow {

TimeAxis TimeAxis::compute(int left, int rightEdge, int pointCount, double scrollPosition,
                           double zoom) {
    TimeAxis axis;
    axis.left = left;
    axis.rightEdge = rightEdge;
    const long long width = static_cast<long long>(rightEdge) - left;
    const bool fits = pointCount >= 1 && static_cast<long long>(pointCount) * SmallestStep <= width;
    if (fits && zoom <= 1.0) {
        // The last point stands one step left of the right edge. When the points stand far
        // apart, each is moved half of the room before the first one in, so that what is drawn
        // at a point (its volume bar, say) stays whole inside the plot.
        axis.pointStep = static_cast<double>(width) / pointCount;
        const int half = toPixel(axis.pointStep * 0.3) + 1;
        if (half > left)
            axis.offset = left - half;
        return axis;
    }
    if (zoom > 1.0) {
        // Zoomed in: the step grows from the one that shows every point, and the points
        // beyond the plot scroll as a long series does.
        const double baseStep = fits ? static_cast<double>(width) / pointCount : SmallestStep;
        axis.pointStep = baseStep * zoom;
        const double fullWidth = pointCount * axis.pointStep + 10.0 * SmallestStep;
        if (fullWidth > static_cast<double>(width))
            axis.offset = toPixel((fullWidth - static_cast<double>(width)) * scrollPosition * 0.01);
        axis.offset = std::max(axis.offset, 0);
        return axis;
    }
    const long long fullWidth = (static_cast<long long>(pointCount) + 10) * SmallestStep;
    if (width < fullWidth)
        axis.offset = toPixel(static_cast<double>(fullWidth - width) * scrollPosition * 0.01);
    if (axis.offset < 0)
        axis.offset = 0;
    return axis;
}

TimeAxis::Window TimeAxis::windowShowing(int left, int rightEdge, int pointCount, int first,
                                         int last, double maximumZoom) {
    Window window;
    const double width = static_cast<double>(rightEdge) - left;
    if (pointCount < 1 || width <= 0.0)
        return window;
    first = std::clamp(first, 0, pointCount - 1);
    last = std::clamp(last, first, pointCount - 1);
    const bool fits = static_cast<double>(pointCount) * SmallestStep <= width;
    const double baseStep = fits ? width / pointCount : SmallestStep;
    // As at zoom 1, the last point of the span stands one step left of the right edge.
    const double step = width / (last - first + 1);
    window.zoom = std::clamp(step / baseStep, 1.0, maximumZoom);
    if (fits && window.zoom <= 1.0)
        return window;
    // The same width compute() scrolls over; the position puts the first point at the left.
    const double zoomedStep = baseStep * window.zoom;
    const double excess = pointCount * zoomedStep + 10.0 * SmallestStep - width;
    if (excess <= 0.0)
        return window;
    window.scrollPosition = std::clamp(100.0 * first * zoomedStep / excess, 0.0, 100.0);
    return window;
}

int TimeAxis::pointAt(int x) const {
    // With left 50, step 4 and no offset, x = 61 gives 2.75 and so point 3.
    return toPixel(std::floor((x - left + offset) / pointStep + 0.5));
}

std::vector<int> TimeAxis::ticksAfter(int lastPoint) const {
    std::vector<int> ticks;
    int x = xOf(lastPoint + 1);
    if (x < 0)
        x -= (x / SmallestStep) * SmallestStep; // skip what lies left of the view
    for (; x < rightEdge; x += SmallestStep)
        ticks.push_back(x);
    return ticks;
}

} // namespace winnow

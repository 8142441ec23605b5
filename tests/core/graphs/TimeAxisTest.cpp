// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/TimeAxis.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

// A plot 400 pixels wide (x 4 to 404) over 100 points: at zoom 1 every point shows, 4 pixels
// apart; zoomed, the step grows and the scroll position says which part shows.
TEST(TimeAxisTest, ZoomWidensTheStepAndTheScrollPans) {
    struct Case {
        double zoom;
        int scrollPosition;
        double step;
        int offset;
        int firstPointShown; // the point nearest the plot's left edge
    };
    const Case cases[] = {
        {1.0, 100, 4.0, 0, 0},    // every point fits
        {2.0, 100, 8.0, 440, 55}, // full width 800 + 40 - 400 scrolled off
        {2.0, 0, 8.0, 0, 0},      // the oldest half
        {4.0, 50, 16.0, 620, 39}, // (1600 + 40 - 400) x 50 %
    };
    for (const Case &c : cases) {
        const TimeAxis axis = TimeAxis::compute(4, 404, 100, c.scrollPosition, c.zoom);
        EXPECT_DOUBLE_EQ(axis.pointStep, c.step) << c.zoom << " " << c.scrollPosition;
        EXPECT_EQ(axis.offset, c.offset) << c.zoom << " " << c.scrollPosition;
        EXPECT_EQ(axis.pointAt(4), c.firstPointShown) << c.zoom << " " << c.scrollPosition;
    }
    // A long series zooms from the smallest step.
    EXPECT_DOUBLE_EQ(TimeAxis::compute(4, 404, 500, 100, 2.0).pointStep,
                     2.0 * TimeAxis::SmallestStep);
}

// The window a drag across the time axis asks for puts its first point at the plot's left
// edge. The plot is again x 4 to 404; the zoom is the step that spreads the span over the 400
// pixels against the step at zoom 1.
TEST(TimeAxisTest, AWindowShowsItsFirstPointAtTheLeftEdge) {
    struct Case {
        int points;
        int first;
        int last;
        double zoom;
        double scrollPosition;
    };
    const Case cases[] = {
        {100, 0, 99, 1.0, 100.0},              // every point of a fitting series: no zoom
        {100, 20, 59, 2.5, 100.0 * 200 / 640}, // step 10: 200 of 1000 + 40 - 400 pixels
        {100, 90, 99, 10.0, 100.0 * 3600 / 3640},
        {100, 50, 50, 32.0, 100.0 * 6400 / 12440}, // one point: no further than the largest
        {500, 100, 199, 1.0, 100.0 * 400 / 1640},  // a long series at the smallest step
        {100, 70, 30, 32.0, 100.0 * 8960 / 12440}, // last before first: the first point alone
    };
    for (const Case &c : cases) {
        const TimeAxis::Window window =
            TimeAxis::windowShowing(4, 404, c.points, c.first, c.last, 32.0);
        EXPECT_DOUBLE_EQ(window.zoom, c.zoom) << c.first << "-" << c.last;
        EXPECT_NEAR(window.scrollPosition, c.scrollPosition, 1e-9) << c.first << "-" << c.last;
        const TimeAxis axis =
            TimeAxis::compute(4, 404, c.points, window.scrollPosition, window.zoom);
        EXPECT_EQ(axis.pointAt(4), c.first) << c.first << "-" << c.last;
    }
    // Nothing to show keeps every point.
    EXPECT_DOUBLE_EQ(TimeAxis::windowShowing(4, 404, 0, 0, 0, 32.0).zoom, 1.0);
}

} // namespace
} // namespace winnow

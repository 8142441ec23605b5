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

} // namespace
} // namespace winnow

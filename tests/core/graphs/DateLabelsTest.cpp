// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/DateLabels.h"

#include "graphs/RecordingCanvas.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

// Dates of eight characters on a canvas whose characters are 8 pixels wide: each label is 64
// pixels, centred on its point, and the next must start 8 pixels or more after it. The axis
// ends at 400.
TEST(DateLabelsTest, TheFirstDateInViewIsMovedInsideTheLeftEdge) {
    struct Case {
        const char *what;
        std::vector<int> xs;
        std::vector<int> points; // the points labelled
        std::vector<int> lefts;  // where their texts start
    };
    const Case cases[] = {
        {"first point near the edge, moved in", {10, 200}, {0, 1}, {0, 168}},
        {"first point far enough in, centred", {40, 200}, {0, 1}, {8, 168}},
        {"a point left of the view gets no label", {-5, 40, 200}, {1, 2}, {8, 168}},
        {"the moved label keeps its neighbour away", {10, 60, 200}, {0, 2}, {0, 168}},
        {"the first point in view is moved in", {-5, 10, 200}, {1, 2}, {0, 168}},
        {"the right edge still drops a label", {40, 380}, {0}, {8}},
    };
    RecordingCanvas canvas{8, 16};
    for (const Case &test : cases) {
        const std::vector<std::string> dates(test.xs.size(), "96-01-02");
        std::vector<int> points;
        std::vector<int> lefts;
        for (const DateLabel &label : placeDateLabels(canvas, test.xs, dates, 400)) {
            points.push_back(label.point);
            lefts.push_back(label.left);
            EXPECT_EQ(label.x, test.xs[static_cast<std::size_t>(label.point)]) << test.what;
        }
        EXPECT_EQ(points, test.points) << test.what;
        EXPECT_EQ(lefts, test.lefts) << test.what;
    }
}

} // namespace
} // namespace winnow

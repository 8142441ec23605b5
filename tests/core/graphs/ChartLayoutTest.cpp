// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChartFixtures.h"
#include "graphs/GraphSession.h"
#include "graphs/GraphView.h"
#include "graphs/RecordingCanvas.h"
#include "support/ScriptedUserInteraction.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

using Kind = CanvasOperation::Kind;
using testing::TextBox;

// Every graph type with the data of a real run: 150 trading days, 35 return pairs, 49 rows,
// and names long enough to need cutting at the smallest size.
std::vector<ChartData> everyGraph() {
    std::vector<ChartData> charts;
    charts.push_back(testing::priceVolumeData(testing::tradingBars(150)));
    charts.push_back(testing::alphaBetaData(testing::ratioSteps(145)));
    std::vector<std::pair<float, float>> pairs;
    for (int i = 0; i < 35; ++i) {
        // Runs from -3.1 to 3.0 in 11 steps, so the returns fall on both sides of zero.
        const float u = static_cast<float>(i % 11) * 0.61f - 3.1f;
        // The points lie 0 to 1.6 above a line with nearly the slope and intercept passed to
        // scatterData, so the cloud and its fitted line share the plot.
        pairs.emplace_back(u, 1.84f * u - 0.28f + static_cast<float>(i % 5) * 0.4f);
    }
    charts.push_back(testing::scatterData(pairs, -0.281f, 1.839f));
    std::vector<std::string> values;
    // The fixture takes result texts, not numbers. The values cycle through 17 levels from -1.1 to
    // about 1.09, so both signs occur and levels repeat.
    for (int i = 0; i < 49; ++i)
        values.push_back(std::to_string(static_cast<float>(i % 17) * 0.137f - 1.1f));
    charts.push_back(testing::histogramData(values));
    charts.push_back(testing::histogramData(values, "BetaHistogram"));
    // By reference, since the long names must replace the fixtures' short ones in the charts that
    // are returned.
    for (ChartData &chart : charts) {
        chart.graph.IssueName = "CONSOLIDATED WIDGET HOLDINGS INTERNATIONAL";
        chart.graph.IndexName = "MARKET INDEX OF ALL LISTED COMPANIES";
    }
    return charts;
}

// Whether a drawn line or rectangle passes through a text's box. Lines are tested by the
// points along them.
bool crosses(const CanvasOperation &shape, const TextBox &box) {
    // The corners may come in either order, and overlaps() needs left before right and top before
    // bottom, so they are sorted first. The whole area counts, so a text inside a rectangle is
    // crossed too.
    if (shape.kind == Kind::Rectangle) {
        TextBox area{std::min(shape.x1, shape.x2),
                     std::min(shape.y1, shape.y2),
                     std::max(shape.x1, shape.x2),
                     std::max(shape.y1, shape.y2),
                     {}};
        return area.overlaps(box);
    }
    // The longer of the two extents, so neighbouring points are at most one pixel apart on either
    // axis and no box is stepped over. The 1 avoids dividing by zero for a line that is a single
    // point.
    const int steps = std::max({std::abs(shape.x2 - shape.x1), std::abs(shape.y2 - shape.y1), 1});
    for (int i = 0; i <= steps; ++i) {
        // Multiplying before dividing keeps the slope in whole numbers: a rise of 4 over 10 steps
        // is 2 at step 5, while 4 / 10 first would give 0 throughout.
        const int x = shape.x1 + (shape.x2 - shape.x1) * i / steps;
        const int y = shape.y1 + (shape.y2 - shape.y1) * i / steps;
        if (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
            return true;
    }
    return false;
}

// Five charts at six sizes in three fonts make 90 paintings, and a failure names its own through
// the text in where.
TEST(ChartLayoutTest, NoTextIsClippedOrDrawnOverAnotherAtAnySize) {
    struct Size {
        const char *what;
        int width;
        int height;
    };
    const Size sizes[] = {
        {"the smallest", GraphView::MinimumWidth, GraphView::MinimumHeight},
        {"the opening size at 1280 by 900", 756, 480},
        {"the command line's default", 800, 500},
        {"a tall narrow one", GraphView::MinimumWidth, 900},
        {"a wide flat one", 1600, GraphView::MinimumHeight},
        {"full screen", 1900, 1000},
    };
    // The SVG font model, and desktop fonts of 8 and 10 points.
    const TextSize fonts[] = {{7, 14}, {8, 16}, {9, 19}};
    for (const ChartData &chart : everyGraph()) {
        for (const Size &size : sizes) {
            for (const TextSize font : fonts) {
                const std::string where = chart.graph.GraphName + " at " + size.what + ", font " +
                                          std::to_string(font.height);
                // A new session, view and canvas for each combination, so nothing from an earlier
                // size or font affects the layout.
                GraphSession session;
                testing::ScriptedUserInteraction user;
                GraphView view(chart, session, user);
                RecordingCanvas canvas(font.width, font.height);
                view.paint(canvas, size.width, size.height);

                // Only the texts that are not opaque; the read-outs are opaque and are checked
                // separately further down. The boxes own their strings, so they stay valid after
                // the canvas is cleared.
                const std::vector<TextBox> texts = testing::textBoxes(canvas);
                // Without a minimum, a view that painted no text would pass the loops below
                // unnoticed.
                ASSERT_GE(texts.size(), 4u) << where;
                for (std::size_t i = 0; i < texts.size(); ++i) {
                    const TextBox &text = texts[i];
                    // Right and bottom are exclusive, so a text may end exactly at the width or
                    // height.
                    EXPECT_TRUE(text.left >= 0 && text.right <= size.width && text.top >= 0 &&
                                text.bottom <= size.height)
                        << where << ": \"" << text.text << "\" is clipped";
                    // Starting after i checks each pair once and keeps a text from being compared
                    // with itself.
                    for (std::size_t j = i + 1; j < texts.size(); ++j) {
                        EXPECT_FALSE(text.overlaps(texts[j]))
                            << where << ": \"" << text.text << "\" on \"" << texts[j].text << "\"";
                    }
                    for (const CanvasOperation &shape : canvas.operations()) {
                        // Texts against texts are covered by the loop above; here lines and
                        // rectangles are left.
                        if (shape.kind != Kind::Text) {
                            EXPECT_FALSE(crosses(shape, text))
                                << where << ": a line through \"" << text.text << "\" from ("
                                << shape.x1 << ", " << shape.y1 << ") to (" << shape.x2 << ", "
                                << shape.y2 << ")";
                        }
                    }
                }

                // The read-outs under the mouse fit too, over the labels of their own lines
                // only.
                canvas.clear();
                // The canvas is not cleared between moves, so the read-outs of all positions are
                // collected: at width 756 that is 21 of them, from x 0 to 740.
                for (int x = 0; x < size.width; x += 37)
                    view.mouseMove(canvas, x, size.height / 2);
                for (const TextBox &readOut : testing::textBoxes(canvas, true)) {
                    EXPECT_LE(readOut.right, size.width) << where << ": " << readOut.text;
                    for (const TextBox &text : texts) {
                        // A read-out may cover labels that start at its own top, as it is opaque
                        // and replaces that line; labels at another height must stay readable.
                        if (text.top != readOut.top) {
                            EXPECT_FALSE(readOut.overlaps(text)) << where << ": \"" << readOut.text
                                                                 << "\" on \"" << text.text << "\"";
                        }
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace winnow

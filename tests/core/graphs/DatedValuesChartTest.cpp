// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/DatedValuesChart.h"

#include "graphs/RecordingCanvas.h"
#include "graphs/SvgCanvas.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace winnow {
namespace {

using Kind = CanvasOperation::Kind;

// Consecutive days from 1 March 2021.
std::vector<CalendarDate> days(int count) {
    std::vector<CalendarDate> dates;
    for (int i = 0; i < count; ++i)
        dates.push_back(dateOfDayNumber(dayNumber({2021, 3, 1}) + i));
    return dates;
}

DatedValuesChart barsOf(const std::vector<std::optional<double>> &values) {
    DatedValuesChart chart;
    chart.title = "Picks per date";
    chart.style = DatedValuesStyle::Bars;
    chart.dates = days(static_cast<int>(values.size()));
    chart.decimals = 0;
    chart.series.push_back({"Picks", CanvasPen::Volume, values});
    return chart;
}

DatedValuesChart twoLines() {
    DatedValuesChart chart;
    chart.title = "Compounded return";
    chart.dates = days(5);
    chart.unit = "%";
    chart.series.push_back({"Picks", CanvasPen::Price, {0.0, 10.0, std::nullopt, -5.0, 6.0}});
    chart.series.push_back({"Index", CanvasPen::Index, {1.0, 2.0, 3.0, 4.0, 5.0}});
    return chart;
}

std::vector<CanvasOperation> linesIn(const RecordingCanvas &canvas, CanvasPen pen) {
    std::vector<CanvasOperation> lines;
    for (const CanvasOperation &line : canvas.operationsOf(Kind::Line)) {
        if (line.pen == pen)
            lines.push_back(line);
    }
    return lines;
}

// A bar per date from the zero line, as high as its value on the scale; a zero draws none.
TEST(DatedValuesChart, BarsGrowFromZeroInProportion) {
    RecordingCanvas canvas;
    const DatedValuesPlot plot = drawDatedValuesChart(canvas, 480, 300, barsOf({2.0, 0.0, 4.0}));
    ASSERT_EQ(plot.xs.size(), 3u);
    std::vector<CanvasOperation> bars;
    for (const CanvasOperation &rectangle : canvas.operationsOf(Kind::Rectangle)) {
        if (rectangle.brush == CanvasBrush::Bar)
            bars.push_back(rectangle);
    }
    ASSERT_EQ(bars.size(), 2u);
    // The scale runs 0 to 4 in whole steps; the bars end on the baseline.
    for (const char *label : {"0", "1", "2", "3", "4"})
        EXPECT_TRUE(canvas.findText(label)) << label;
    EXPECT_EQ(bars[0].y2, plot.bottom + 1);
    EXPECT_EQ(bars[1].y2, plot.bottom + 1);
    EXPECT_NEAR(plot.bottom - bars[1].y1, 2 * (plot.bottom - bars[0].y1), 1);
    EXPECT_EQ(bars[1].y1, plot.top);
    // Each bar lies in its date's slot, around the date's place.
    EXPECT_LT(bars[0].x1, plot.xs[0]);
    EXPECT_GT(bars[0].x2, plot.xs[0]);
    EXPECT_LT(bars[1].x1, plot.xs[2]);
    EXPECT_GT(bars[1].x2, plot.xs[2]);
    for (const char *text : {"Picks per date", "Picks", "2021-03-01", "2021-03-02", "2021-03-03"})
        EXPECT_TRUE(canvas.findText(text)) << text;
}

// Each series is a line of its pen, broken where it has no value; the scale takes in the
// lowest value and zero has a line of its own.
TEST(DatedValuesChart, LinesBreakAtMissingValues) {
    RecordingCanvas canvas;
    const DatedValuesPlot plot = drawDatedValuesChart(canvas, 480, 300, twoLines());
    const std::vector<CanvasOperation> picks = linesIn(canvas, CanvasPen::Price);
    const std::vector<CanvasOperation> index = linesIn(canvas, CanvasPen::Index);
    // The legend's stroke, then 0 to 10 and -5 to 6.
    ASSERT_EQ(picks.size(), 3u);
    ASSERT_EQ(index.size(), 5u);
    EXPECT_EQ(picks[1].x1, plot.xs[0]);
    EXPECT_EQ(picks[1].x2, plot.xs[1]);
    EXPECT_EQ(picks[2].x1, plot.xs[3]);
    EXPECT_EQ(picks[2].x2, plot.xs[4]);
    // Ten is the top of a scale from -5 (or below) to 10.
    EXPECT_EQ(picks[1].y2, plot.top);
    EXPECT_EQ(picks[2].y1, plot.bottom);
    EXPECT_TRUE(canvas.findText("-5"));
    const int zeroY = picks[1].y1;
    const auto frame = linesIn(canvas, CanvasPen::Frame);
    EXPECT_TRUE(std::any_of(frame.begin(), frame.end(), [&](const CanvasOperation &line) {
        return line.y1 == zeroY && line.y2 == zeroY && line.x1 == plot.left;
    }));
}

// The cursor: the date nearest the mouse, a vertical line there and the read-out of every
// series' value at it, "-" where one has none.
TEST(DatedValuesChart, CursorReadsOutTheValuesUnderIt) {
    RecordingCanvas layout;
    const DatedValuesChart chart = twoLines();
    const DatedValuesPlot plot = drawDatedValuesChart(layout, 480, 300, chart);
    struct Case {
        const char *where;
        int x;
        int point;
    };
    const Case cases[] = {
        {"on the second date", plot.xs[1], 1},
        {"just right of the third", plot.xs[2] + 3, 2},
        {"left of the plot", plot.left - 1, -1},
        {"right of the plot", plot.right + 1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(plot.pointAt(c.x), c.point);
    }
    EXPECT_EQ(datedValuesReadOut(layout, chart, 1), "2021-03-02  Picks 10.00%  Index 2.00%");
    EXPECT_EQ(datedValuesReadOut(layout, chart, 2), "2021-03-03  Picks -  Index 3.00%");
    EXPECT_EQ(datedValuesReadOut(layout, chart, 5), "");
    EXPECT_EQ(datedValuesReadOut(layout, barsOf({3.0}), 0), "2021-03-01  Picks 3");

    RecordingCanvas canvas;
    drawDatedValuesChart(canvas, 480, 300, chart, 1);
    const CanvasOperation *readOut = canvas.findText("2021-03-02  Picks");
    ASSERT_TRUE(readOut);
    EXPECT_TRUE(readOut->opaque);
    const std::vector<CanvasOperation> cursor = linesIn(canvas, CanvasPen::Grey1);
    ASSERT_EQ(cursor.size(), 1u);
    EXPECT_EQ(cursor[0].x1, plot.xs[1]);
    EXPECT_EQ(cursor[0].x2, plot.xs[1]);
    EXPECT_EQ(cursor[0].y1, plot.top);
    EXPECT_EQ(cursor[0].y2, plot.bottom);
    // No cursor outside the dates.
    RecordingCanvas none;
    drawDatedValuesChart(none, 480, 300, chart, 7);
    EXPECT_TRUE(linesIn(none, CanvasPen::Grey1).empty());
}

// Two thousand dates in a narrow window: every bar at least a pixel wide, inside the plot,
// and the date labels apart from each other.
TEST(DatedValuesChart, ManyDatesInANarrowWindow) {
    std::vector<std::optional<double>> values(2000, 3.0);
    RecordingCanvas canvas;
    const DatedValuesPlot plot = drawDatedValuesChart(canvas, 300, 200, barsOf(values));
    int bars = 0;
    for (const CanvasOperation &rectangle : canvas.operationsOf(Kind::Rectangle)) {
        ++bars;
        EXPECT_GT(rectangle.x2, rectangle.x1);
        EXPECT_GE(rectangle.x1, plot.left);
        EXPECT_LE(rectangle.x2, plot.right + 1);
    }
    EXPECT_EQ(bars, 2000);
    int lastEnd = -1;
    for (const CanvasOperation &text : canvas.operationsOf(Kind::Text)) {
        if (text.y1 <= plot.bottom)
            continue;
        EXPECT_GT(text.x1, lastEnd);
        lastEnd = text.x1 + canvas.textSize(text.text).width;
    }
    EXPECT_LE(lastEnd, 300);
}

// A chart without dates, or without room, says so and draws no plot.
TEST(DatedValuesChart, NothingToPlot) {
    struct Case {
        const char *where;
        DatedValuesChart chart;
        int width, height;
        const char *message;
    };
    const Case cases[] = {
        {"no dates", barsOf({}), 480, 300, "No dates to chart."},
        {"a sliver", twoLines(), 40, 300, "The window is too small."},
        {"no size at all", twoLines(), 0, 0, "The window is too small."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        RecordingCanvas canvas;
        const DatedValuesPlot plot = drawDatedValuesChart(canvas, c.width, c.height, c.chart, 0);
        EXPECT_TRUE(canvas.findText(c.message));
        EXPECT_TRUE(plot.xs.empty());
        EXPECT_EQ(plot.pointAt(plot.left), -1);
        EXPECT_TRUE(canvas.operationsOf(Kind::Rectangle).empty());
    }
}

// The same drawing on the SVG canvas, as a saved picture has it.
TEST(DatedValuesChart, DrawsOnTheSvgCanvas) {
    SvgCanvas canvas(480, 300);
    drawDatedValuesChart(canvas, 480, 300, twoLines(), 1);
    const std::string document = canvas.document();
    EXPECT_NE(document.find("<svg"), std::string::npos);
    EXPECT_NE(document.find("Compounded return"), std::string::npos);
    EXPECT_NE(document.find("2021-03-02  Picks 10.00%"), std::string::npos);
}

} // namespace
} // namespace winnow

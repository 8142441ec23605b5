// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/AlphaBetaPlot.h"

#include "ChartFixtures.h"
#include "graphs/PanelScale.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <vector>

namespace winnow {
namespace {

using Kind = CanvasOperation::Kind;
using testing::alphaBetaData;

// Keeps the recorded canvas together with the layout and panels it was drawn from, so a test can
// compare recorded coordinates with computed ones.
struct Drawn {
    RecordingCanvas canvas{8, 16};
    GraphLayout layout;
    AlphaBetaPanels panels;
    TimeSeriesDrawing drawing;
};

// The canvas and the layout must be given the same 8 and 16. The tests add 8 to a text's top to
// reach its middle, half of that 16. The panels are computed here from the same layout that the
// drawing receives, so they describe the picture on the canvas.
Drawn draw(const ChartData &chart, int width = 800, int height = 500) {
    Drawn drawn;
    drawn.layout = GraphLayout::compute(GraphType::AlphaBetaPlot, width, height, {8, 16});
    drawn.panels = AlphaBetaPanels::compute(drawn.layout);
    drawn.drawing = drawAlphaBetaPlot(drawn.canvas, drawn.layout, chart, 100);
    return drawn;
}

// Checks the panels by their relations, not by fixed pixels: each lower frame starts one gap below
// the line above it, and one height serves all three mappings.
TEST(AlphaBetaPlotTest, ThreePanelsShareOneMappingHeightWithBandsBetween) {
    const Drawn drawn = draw(alphaBetaData(testing::ratioSteps(10)));
    const AlphaBetaPanels &p = drawn.panels;
    const int gap = drawn.layout.panelGap();
    const int pad = drawn.layout.panelPad();
    EXPECT_EQ(p.issueTop, drawn.layout.plotTop + pad);
    EXPECT_EQ(p.indexFrame, p.issueLine + gap);
    EXPECT_EQ(p.ratioFrame, p.indexLine + gap);
    EXPECT_EQ(p.indexLine - p.indexFrame, p.issueLine - drawn.layout.plotTop);
    EXPECT_EQ(p.indexTop + p.height + pad, p.indexLine);
    // The lowest panel is held to an upper limit only, because its line is fixed by the axis band
    // at the bottom, as the next check shows; the mapping may end above it.
    EXPECT_LE(p.ratioTop + p.height, p.ratioLine);
    EXPECT_EQ(p.ratioLine, 500 - drawn.layout.axisBand());
    EXPECT_EQ(drawn.drawing.geometry,
              (PlotGeometry{p.issueLine, p.indexLine, p.ratioLine, p.issueTop, p.height,
                            drawn.drawing.axis.offset, drawn.drawing.axis.rightEdge}));

    const CanvasOperation *index = drawn.canvas.findText("Index File=INDEX");
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->y1, p.issueLine + 5);
    EXPECT_NE(drawn.canvas.findText("Issue File=ACME"), nullptr);
}

// Finds the legend by its position in the band under the index panel, then looks for a line in the
// matching pen just left of each name.
TEST(AlphaBetaPlotTest, ALegendNamesTheAlphaAndBetaLinesAndGivesBetasRange) {
    // Betas 0.6 to 1.8 in the steps of the fixture.
    const Drawn drawn = draw(alphaBetaData(testing::ratioSteps(13)));
    const int band = drawn.panels.indexLine + 5;
    std::map<std::string, int> legend; // name and where it starts
    // Collects whatever text starts at the band's height, so the size check below also proves that
    // nothing else is written there.
    for (const CanvasOperation &text : drawn.canvas.operationsOf(Kind::Text)) {
        if (text.y1 == band)
            legend[text.text] = text.x1;
    }
    ASSERT_EQ(legend.size(), 2u);
    // Each name follows a short line of its series' pen.
    for (const auto &[name, pen] : {std::pair{std::string("Alpha"), CanvasPen::Alpha},
                                    {std::string("Beta 0.6000 to 1.8000"), CanvasPen::Beta}}) {
        // The name must be known to exist before legend[name] is used, since operator[] would
        // insert a missing name at 0 and compare the lines with that.
        ASSERT_TRUE(legend.count(name)) << name;
        bool swatch = false;
        for (const CanvasOperation &line : drawn.canvas.operationsOf(Kind::Line)) {
            // A legend line is level, runs at the middle of the text (band + 8) and ends less than
            // 8 to the left of the name. The series' own lines lie outside this band.
            swatch = swatch || (line.pen == pen && line.y1 == band + 8 && line.y2 == band + 8 &&
                                line.x2 < legend[name] && line.x2 > legend[name] - 8);
        }
        EXPECT_TRUE(swatch) << name;
    }

    // Without any regression there is no range to give.
    ChartData early = alphaBetaData({{960101, 100, 20, 0, 0}, {960102, 101, 21, 0, 0}});
    // A maximum below the minimum marks bounds that no regression has filled. They are set by hand
    // after the chart data is built, replacing what the fixture put there.
    early.graph.MaxBeta = -1e8f;
    early.graph.MinBeta = 1e8f;
    const Drawn without = draw(early);
    const CanvasOperation *beta = without.canvas.findText("Beta");
    ASSERT_NE(beta, nullptr);
    // The full comparison makes sure that no range follows the name.
    EXPECT_EQ(beta->text, "Beta");
}

// Checks each scale's three labels against the panel's own value mapping, then counts the segments
// of each series by pen.
TEST(AlphaBetaPlotTest, SeriesHaveTheirOwnPensAndScalesTheirMiddles) {
    // Index closes 100 to 102, issue closes all 20 (widened to 20..21), alpha 0 to 1, beta 1.
    const ChartData chart = alphaBetaData(
        {{960101, 100, 20, 0.0f, 1}, {960102, 102, 20, 0.5f, 1}, {960103, 101, 20, 1.0f, 1}});
    const Drawn drawn = draw(chart);
    const AlphaBetaPanels &p = drawn.panels;
    struct Scale {
        PanelBounds bounds;
        int top;
        std::vector<std::string> texts;
    };
    // Bounds are given as maximum, then minimum, and the middle label is their mean: (102 + 100) /
    // 2 = 101.
    const Scale scales[] = {
        {{21, 20}, p.issueTop, {"21.0000", "20.5000", "20.0000"}},
        {{102, 100}, p.indexTop, {"102.0000", "101.0000", "100.0000"}},
        {{1, 0}, p.ratioTop, {"1.0000", "0.5000", "0.0000"}}, // alpha's; beta has none
    };
    for (const Scale &scale : scales) {
        for (const std::string &label : scale.texts) {
            std::optional<CanvasOperation> text;
            for (const CanvasOperation &candidate : drawn.canvas.operationsOf(Kind::Text)) {
                // The same text could stand elsewhere on the canvas, so a label counts only to the
                // right of the axis and with its middle inside this panel, give or take one pixel.
                if (candidate.text == label && candidate.x1 > drawn.drawing.axis.rightEdge &&
                    candidate.y1 + 8 >= scale.top - 1 &&
                    candidate.y1 + 8 <= scale.top + p.height + 1)
                    text = candidate;
            }
            ASSERT_TRUE(text) << label;
            const float value = std::strtof(label.c_str(), nullptr);
            // The label is read back as a number and must sit within one pixel of where the panel
            // would draw that value, so the scale and the series agree.
            EXPECT_NEAR(text->y1 + 8, scale.bounds.yOf(value, scale.top, p.height), 1) << label;
        }
    }

    // The series' segments, not the legend's lines in the band above the alpha-beta panel.
    const int legendLine = p.indexLine + 5 + 8;
    // Three points give two segments per series. Vertical lines are skipped by their equal x, and
    // the legend's lines by their height. A pen that drew nothing reads as 0 from the map and
    // fails the check.
    std::map<CanvasPen, int> segments;
    for (const CanvasOperation &line : drawn.canvas.operationsOf(Kind::Line)) {
        if (line.x1 != line.x2 && line.y1 != legendLine)
            ++segments[line.pen];
    }
    for (CanvasPen pen : {CanvasPen::Price, CanvasPen::Index, CanvasPen::Alpha, CanvasPen::Beta})
        EXPECT_EQ(segments[pen], 2) << static_cast<int>(pen);
    // Equal betas widened to 1..2 lie on the bottom of the alpha-beta panel.
    for (const CanvasOperation &line : drawn.canvas.operationsOf(Kind::Line)) {
        if (line.pen == CanvasPen::Beta && line.x1 != line.x2 && line.y1 != legendLine) {
            EXPECT_EQ(line.y1, p.ratioTop + p.height);
        }
    }
}

TEST(AlphaBetaPlotTest, AlphaAndBetaAreDrawnOnlyWhereTheRegressionHadReturns) {
    // The first two points hold the 0 and 0 of a regression without enough returns, which
    // lie outside the bounds of the computed ones.
    const ChartData chart = alphaBetaData({{960101, 100, 20, 0, 0},
                                           {960102, 101, 21, 0, 0},
                                           {960103, 102, 22, 0.4f, 1.2f},
                                           {960104, 101, 21, 0.5f, 1.4f},
                                           {960105, 103, 23, 0.45f, 1.3f}});
    const Drawn drawn = draw(chart);
    const int legendLine = drawn.panels.indexLine + 5 + 8;
    int alphaSegments = 0;
    int closeSegments = 0;
    for (const CanvasOperation &line : drawn.canvas.operationsOf(Kind::Line)) {
        if (line.x1 == line.x2 || line.y1 == legendLine)
            continue;
        // Alpha and beta are counted together, and both ends of each segment must stay inside the
        // panel, which would catch a line leading in from a skipped point.
        if (line.pen == CanvasPen::Alpha || line.pen == CanvasPen::Beta) {
            ++alphaSegments;
            EXPECT_GE(std::min(line.y1, line.y2), drawn.panels.ratioTop);
            EXPECT_LE(std::max(line.y1, line.y2), drawn.panels.ratioTop + drawn.panels.height);
        }
        closeSegments += line.pen == CanvasPen::Price ? 1 : 0;
    }
    // Three computed points give two segments for alpha and two for beta, while the closes of all
    // five points give four.
    EXPECT_EQ(alphaSegments, 2 * 2);
    EXPECT_EQ(closeSegments, 4);
}

// A point takes six tokens and the added text holds three, so the series ends partway through a
// point.
TEST(AlphaBetaPlotTest, ReadingStopsAtAnIncompletePoint) {
    ChartData chart = alphaBetaData({{960101, 100, 20, 0, 1}, {960102, 102, 21, 0, 1}});
    readGraphSeries("960103\t101.0000\t960103\t", chart.graph); // a third point lacks 3 tokens
    // PointCount claims three points on purpose: the drawing has to stop where the tokens run out,
    // not trust the count.
    chart.PointCount = 3;
    const Drawn drawn = draw(chart);
    // Two dots of each close series.
    EXPECT_EQ(drawn.canvas.operationsOf(Kind::Rectangle).size(), 4u);
}

} // namespace
} // namespace winnow

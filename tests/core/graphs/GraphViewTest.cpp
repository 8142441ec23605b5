// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/GraphView.h"

#include "graphs/GraphSeriesText.h"
#include "graphs/GraphSession.h"
#include "graphs/RecordingCanvas.h"
#include "support/ScriptedUserInteraction.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace winnow {
namespace {

using Kind = CanvasOperation::Kind;

ChartData priceVolumeChart(int points) {
    ChartData chart;
    chart.graph.GraphName = "PriceVolume";
    chart.graph.IssueName = "ACME";
    for (int i = 0; i < points; ++i)
        chart.graph.addPoint(PriceVolumePoint{static_cast<float>(960101 + i),
                                              static_cast<float>(10 + i % 3),
                                              static_cast<float>(1000 + i)});
    chart.graph.MaxA = 12;
    chart.graph.MinA = 10;
    chart.graph.MaxB = 1000.0f + points - 1;
    chart.graph.MinB = 1000;
    chart.PointCount = points;
    return chart;
}

ChartData alphaBetaChart() {
    ChartData chart;
    chart.graph.GraphName = "AlphaPlot";
    chart.graph.IssueName = "ACME";
    chart.graph.IndexName = "INDEX";
    readGraphSeries("960101\t100.0000\t960101\t20.0000\t0.0000\t0.0000\t"
                    "960102\t101.0000\t960102\t21.0000\t0.1234\t1.2345\t",
                    chart.graph);
    chart.PointCount = 2;
    return chart;
}

ChartData histogramChart(const std::string &series, int rows) {
    ChartData chart;
    chart.graph.GraphName = "AlphaHistogram";
    readGraphSeries(series, chart.graph);
    chart.graph.MaxHistogram = 0.5f;
    chart.graph.MinHistogram = -0.5f;
    chart.PointCount = rows;
    return chart;
}

// One open chart of 400 by 300 pixels with an 8 by 16 font, painted once. The price-volume
// chart's lines there: yp1 212, yv1 276, plot top yp0 38 and height hp 166.
struct ViewFixture : ::testing::Test {
    // chartOpened comes first because the session refuses commands while no chart is open, and
    // cursorOff sends one. The paint lays out the geometry that tests read, and clearing the
    // canvas afterwards leaves its record to the test.
    void open(ChartData chart, int width = 400, int height = 300) {
        session.chartOpened();
        view = std::make_unique<GraphView>(std::move(chart), session, user);
        view->paint(canvas, width, height);
        canvas.clear();
    }
    // This toggles the mode, so a second call in the same test would switch the cursor on again.
    // Tests that compare the inverted shapes of lines call it to keep the cursor's own lines out
    // of the list.
    void cursorOff() { session.runVerticalCursorCommand(user); }
    void drag(int x1, int y1, int x2, int y2) {
        view->mousePress(canvas, x1, y1);
        view->mouseMove(canvas, x2, y2);
        view->mouseRelease(canvas, x2, y2);
    }
    // The inverted shapes left visible, as {x1, y1, x2, y2} each.
    std::vector<std::vector<int>> visible() const {
        std::vector<std::vector<int>> shapes;
        for (const CanvasOperation &shape : canvas.visibleInverted())
            shapes.push_back({shape.x1, shape.y1, shape.x2, shape.y2});
        return shapes;
    }

    GraphSession session;
    testing::ScriptedUserInteraction user;
    RecordingCanvas canvas{8, 16};
    std::unique_ptr<GraphView> view;
};

using GraphLineTest = ViewFixture;

TEST_F(GraphLineTest, DragDrawsASelectedLineWithLargeHandles) {
    open(priceVolumeChart(20));
    cursorOff();
    view->mousePress(canvas, 100, 100);
    EXPECT_TRUE(view->dragging());
    view->mouseMove(canvas, 120, 110);
    view->mouseMove(canvas, 150, 120);
    view->mouseRelease(canvas, 150, 120);
    EXPECT_FALSE(view->dragging());
    EXPECT_EQ(view->selectedLine(), 0);
    EXPECT_EQ(view->lines()[0], (DrawnLine::between(100, 100, 150, 120)));
    // The intermediate line was erased by drawing it again; the handles are 6 by 6.
    EXPECT_EQ(visible(), (std::vector<std::vector<int>>{
                             {100, 100, 150, 120}, {97, 97, 103, 103}, {147, 117, 153, 123}}));

    // A press elsewhere turns the large handles into small ones and starts the next line.
    view->mousePress(canvas, 300, 50);
    EXPECT_EQ(view->selectedLine(), 1);
    // The press at (300, 50) has taken slot 1, but its line has no length yet and shows nothing,
    // so only the first line and its handles are listed.
    EXPECT_EQ(visible(), (std::vector<std::vector<int>>{
                             {100, 100, 150, 120}, {98, 98, 102, 102}, {148, 118, 152, 122}}));
}

TEST_F(GraphLineTest, PressAndReleaseWithinFivePixelsLeavesNoLine) {
    open(priceVolumeChart(20));
    cursorOff();
    struct Case {
        int releaseX;
        int releaseY;
        bool kept;
    };
    // Each direction is measured on its own: (105, 105) is 5 away in both and is dropped, though
    // the straight distance is about 7, while 6 in either direction is enough to keep the line.
    const Case cases[] = {{105, 105, false}, {95, 96, false}, {106, 100, true}, {100, 94, true}};
    for (const Case &test : cases) {
        drag(100, 100, test.releaseX, test.releaseY);
        bool kept = view->lines()[0].inUse();
        EXPECT_EQ(kept, test.kept) << test.releaseX << "," << test.releaseY;
        if (kept) {
            // The slot is emptied for the next case, whose press at (100, 100) would otherwise
            // grab this line's start.
            view->keyPress(canvas, GraphKey::Delete);
        } else {
            EXPECT_EQ(view->selectedLine(), -1);
        }
        EXPECT_TRUE(visible().empty());
    }
}

TEST_F(GraphLineTest, AnEleventhLineCannotStart) {
    open(priceVolumeChart(20));
    // The starts lie 10 pixels apart, so no press grabs an earlier line and the ten drags fill
    // slots 0 to 9.
    for (int i = 0; i < 10; ++i)
        drag(10, 40 + 10 * i, 200, 40 + 10 * i);
    for (const DrawnLine &line : view->lines())
        EXPECT_TRUE(line.inUse());
    auto before = view->lines();
    view->mousePress(canvas, 300, 250);
    EXPECT_EQ(view->selectedLine(), -1);
    view->mouseMove(canvas, 350, 260);
    view->mouseRelease(canvas, 350, 260);
    EXPECT_EQ(view->lines(), before);
    EXPECT_EQ(view->selectedLine(), -1);
}

TEST_F(GraphLineTest, PressingAnEndOrAStartGrabsTheLine) {
    open(priceVolumeChart(20));
    cursorOff();
    drag(100, 100, 150, 120); // slot 0
    drag(200, 60, 151, 122);  // slot 1 ends next to slot 0's end
    ASSERT_EQ(view->selectedLine(), 1);

    // Less than 3 pixels from both ends: the lowest slot wins, and its end moves.
    view->mousePress(canvas, 150, 121);
    // The press is 1 pixel below slot 0's end (150, 120) and 1 pixel in each direction from slot
    // 1's end (151, 122), so both lines are within reach.
    EXPECT_EQ(view->selectedLine(), 0);
    view->mouseMove(canvas, 160, 130);
    view->mouseRelease(canvas, 160, 130);
    EXPECT_EQ(view->lines()[0], (DrawnLine::between(100, 100, 160, 130)));
    EXPECT_EQ(view->lines()[1], (DrawnLine::between(200, 60, 151, 122)));

    // Pressing slot 1's start swaps its points, so the start is the moving end.
    view->mousePress(canvas, 199, 61);
    EXPECT_EQ(view->selectedLine(), 1);
    EXPECT_EQ(view->lines()[1], (DrawnLine::between(151, 122, 200, 60)));
    view->mouseMove(canvas, 140, 200);
    view->mouseRelease(canvas, 140, 200);
    EXPECT_EQ(view->lines()[1], (DrawnLine::between(151, 122, 140, 200)));

    // Three pixels away is not near enough: a new line starts in slot 2.
    view->mousePress(canvas, 163, 130);
    EXPECT_EQ(view->selectedLine(), 2);
    view->mouseRelease(canvas, 163, 130);

    // What is left on the screen: the two lines with small handles (the last press turned
    // slot 1's large ones small, and the short line it started is gone).
    EXPECT_EQ(visible(), (std::vector<std::vector<int>>{{100, 100, 160, 130},
                                                        {98, 98, 102, 102},
                                                        {158, 128, 162, 132},
                                                        {151, 122, 140, 200},
                                                        {149, 120, 153, 124},
                                                        {138, 198, 142, 202}}));
}

TEST_F(GraphLineTest, ResetClearsTheLinesSoAPressStartsANewLine) {
    open(priceVolumeChart(20));
    drag(100, 100, 150, 120);
    ASSERT_EQ(session.runResetCommand(user), view.get());
    view->paint(canvas, 400, 300);
    for (const DrawnLine &line : view->lines())
        EXPECT_FALSE(line.inUse());
    EXPECT_EQ(view->selectedLine(), -1);

    // The old line ended at (150, 120). Had it survived the reset, this press would have grabbed
    // it and slot 0 would still start at (100, 100).
    view->mousePress(canvas, 150, 120);
    EXPECT_EQ(view->selectedLine(), 0);
    EXPECT_EQ(view->lines()[0], (DrawnLine::between(150, 120, 150, 120)));
}

TEST_F(GraphLineTest, DeleteAndArrowKeysActOnTheSelectedLineOnly) {
    open(priceVolumeChart(20));
    cursorOff();
    view->keyPress(canvas, GraphKey::Delete);
    view->keyRelease(canvas, GraphKey::Left);
    // With nothing selected the keys are silent and draw nothing, so a beep in this test stands
    // for an action that was carried out.
    EXPECT_EQ(user.beeps, 0);
    EXPECT_TRUE(canvas.operations().empty());

    drag(100, 100, 150, 120);
    struct Case {
        GraphKey key;
        DrawnLine moved;
    };
    // The moves add up, one pixel per key: left and down, then right and up, which brings the line
    // back to where it was drawn.
    const Case cases[] = {
        {GraphKey::Left, DrawnLine::between(99, 100, 149, 120)},
        {GraphKey::Down, DrawnLine::between(99, 101, 149, 121)},
        {GraphKey::Right, DrawnLine::between(100, 101, 150, 121)},
        {GraphKey::Up, DrawnLine::between(100, 100, 150, 120)},
    };
    int beeps = 0;
    for (const Case &test : cases) {
        view->keyPress(canvas, test.key); // arrows move on release
        view->keyRelease(canvas, test.key);
        EXPECT_EQ(view->lines()[0], test.moved);
        EXPECT_EQ(user.beeps, ++beeps);
        const DrawnLine &line = test.moved;
        EXPECT_EQ(visible(), (std::vector<std::vector<int>>{
                                 {line.x1, line.y1, line.x2, line.y2},
                                 {line.x1 - 3, line.y1 - 3, line.x1 + 3, line.y1 + 3},
                                 {line.x2 - 3, line.y2 - 3, line.x2 + 3, line.y2 + 3}}));
    }

    view->keyPress(canvas, GraphKey::Delete);
    EXPECT_EQ(user.beeps, beeps + 1);
    EXPECT_FALSE(view->lines()[0].inUse());
    EXPECT_EQ(view->selectedLine(), -1);
    EXPECT_TRUE(visible().empty());
}

TEST_F(GraphLineTest, DoubleClickDrawsAVerticalLineDownToTheLowestLine) {
    struct Case {
        const char *what;
        ChartData chart;
        int PlotGeometry::*lowestLine;
    };
    // The name alone turns this into a scatter graph. It needs no points, since only the plot's
    // lines matter here.
    ChartData scatter = histogramChart("", 0);
    scatter.graph.GraphName = "ScatterGraph";
    // The volume line of the price-volume chart, the alpha-beta panel's line, the bottom of
    // the scatter plot and the histogram's baseline.
    const Case cases[] = {
        {"price-volume", priceVolumeChart(20), &PlotGeometry::secondLine},
        {"alpha-beta", alphaBetaChart(), &PlotGeometry::thirdLine},
        {"scatter", scatter, &PlotGeometry::upperLine},
        {"histogram", histogramChart("0.1\t", 1), &PlotGeometry::upperLine},
    };
    for (const Case &test : cases) {
        GraphSession fresh;
        GraphView graph(test.chart, fresh, user);
        graph.paint(canvas, 400, 300);
        canvas.clear();
        // The calls follow a real double click: press, release, double click, release. The first
        // pair must leave slot 0 empty, or the vertical line would not be found there.
        graph.mousePress(canvas, 59, 150);
        graph.mouseRelease(canvas, 59, 150); // within 5 pixels: the press line goes
        graph.doubleClick(canvas, 59, 150);
        const int lowest = graph.geometry().*test.lowestLine;
        EXPECT_EQ(lowest, graph.geometry().lowestLine()) << test.what;
        EXPECT_EQ(graph.lines()[0], (DrawnLine::between(60, graph.layout().plotTop, 60, lowest)))
            << test.what;
        EXPECT_EQ(graph.selectedLine(), 0);
        graph.mouseRelease(canvas, 59, 150); // far from the top: large handles
        EXPECT_EQ(graph.selectedLine(), 0) << test.what;
    }
}

TEST_F(GraphLineTest, LineDrawingModeOffOnlyActivates) {
    open(priceVolumeChart(20));
    cursorOff();
    session.runLineDrawingCommand(user);
    ASSERT_FALSE(session.lineDrawingMode());
    // Building the view has already made it active, so that is undone to show that the mouse
    // activates it even with line drawing off.
    session.setActiveGraph(nullptr);
    drag(100, 100, 150, 120);
    view->doubleClick(canvas, 100, 100);
    EXPECT_EQ(session.activeGraph(), view.get());
    EXPECT_FALSE(view->lines()[0].inUse());
    EXPECT_TRUE(visible().empty());
}

TEST_F(GraphLineTest, LinesKeepTheirPlaceAfterAResizeOrAScroll) {
    open(priceVolumeChart(300), 400, 300);
    cursorOff();
    // 300 points do not fit: the smallest step, scrolled to the end.
    const int width = view->geometry().rightEdge - view->timeAxis().left;
    const int offset = view->scrollOffset();
    // The 300 points and a margin of 10 more take 4 pixels each, 1240 in all. The part that does
    // not fit in the width is the offset, since a new chart opens scrolled to its end.
    EXPECT_EQ(offset, (300 + 10) * 4 - width);
    const PlotGeometry before = view->geometry();
    drag(100, before.plotTop, 200, before.plotTop + before.plotHeight / 2);

    // Twice the height: the line's ends keep their place on the plot's height.
    view->paint(canvas, 400, 600);
    const PlotGeometry taller = view->geometry();
    EXPECT_GT(taller.plotHeight, 2 * before.plotHeight);
    // The end is expected at the same share of the new plot height. With a height of 166 the
    // integer half is 83, a share of 0.5, so y is the new top plus half the new height, with 0.4
    // added before the fraction is cut off.
    const double half = static_cast<double>(before.plotHeight / 2) / before.plotHeight;
    const int middle = static_cast<int>(half * taller.plotHeight + taller.plotTop + 0.4);
    EXPECT_EQ(view->lines()[0], (DrawnLine::between(100, taller.plotTop, 200, middle)));

    // Scrolling left by 8 per cent shifts the graph, and the line, right.
    ASSERT_TRUE(view->scroll(ScrollRequest::PageLeft));
    view->paint(canvas, 400, 600);
    const int shift = offset - view->scrollOffset();
    // The position goes from 100 to 92 and the offset follows in whole pixels: an offset of 900
    // would become 828, a shift of 72.
    EXPECT_EQ(shift, offset - offset * 92 / 100);
    EXPECT_EQ(view->lines()[0],
              (DrawnLine::between(100 + shift, taller.plotTop, 200 + shift, middle)));
}

TEST_F(GraphLineTest, APictureShowsTheLinesWithoutHandlesNoticeOrCursor) {
    open(priceVolumeChart(20));
    const PlotGeometry shown = view->geometry();
    drag(100, shown.plotTop, 200, shown.plotTop + 83);
    drag(120, 200, 220, 220); // the selected line
    view->mouseMove(canvas, 120, 50);
    const auto lines = view->lines();

    // The picture has its own canvas and a different height, and the view on the screen must not
    // change because of it, so its lines and geometry were copied beforehand for the comparison.
    RecordingCanvas picture(8, 16);
    view->render(picture, 400, 600);
    EXPECT_EQ(view->lines(), lines);
    EXPECT_EQ(view->cursorPosition(), 120);
    EXPECT_EQ(view->geometry(), shown);
    EXPECT_EQ(picture.findText(GraphView::noticeText()), nullptr);
    // In a picture the lines are drawn with an ordinary black pen instead of being inverted, so
    // they are looked for among the plain line operations below.
    EXPECT_TRUE(picture.visibleInverted().empty());
    int drawnLines = 0;
    for (const CanvasOperation &line : picture.operationsOf(Kind::Line)) {
        if (line.x1 == 100 && line.x2 == 200) {
            ++drawnLines;
            EXPECT_EQ(line.pen, CanvasPen::Black1);
            EXPECT_GT(line.y2, shown.plotTop + 83); // moved to the taller plot
        }
        drawnLines += line.x1 == 120 && line.x2 == 220 ? 1 : 0;
    }
    EXPECT_EQ(drawnLines, 2);
    // No handle squares: every rectangle is a dot or a bar of the series.
    for (const CanvasOperation &rectangle : picture.operationsOf(Kind::Rectangle))
        EXPECT_NE(rectangle.x2 - rectangle.x1, 6);
}

TEST_F(GraphLineTest, ALineFarLeftOfTheViewIsStillALine) {
    open(priceVolumeChart(300));
    cursorOff();
    const int offset = view->scrollOffset();
    // The end dragged out of the window to the left, then the line picked up by its start,
    // which makes the far point its start.
    drag(100, 100, -1500, 120);
    view->mousePress(canvas, 100, 100);
    // Grabbing the start swaps the points, which puts the negative x first. Whether a slot is in
    // use can therefore not be read off the sign of x1.
    ASSERT_EQ(view->lines()[0], DrawnLine::between(-1500, 120, 100, 100));
    view->mouseRelease(canvas, 100, 100); // within 5 pixels of the far start: kept
    EXPECT_TRUE(view->lines()[0].inUse());

    // A new press must not reuse its slot, and scrolling keeps it.
    view->mousePress(canvas, 300, 50);
    EXPECT_EQ(view->selectedLine(), 1);
    view->mouseRelease(canvas, 300, 50);
    ASSERT_TRUE(view->scroll(ScrollRequest::Leftmost));
    view->paint(canvas, 400, 300);
    EXPECT_TRUE(view->lines()[0].inUse());
    EXPECT_EQ(view->geometry().horizontalOrigin, 0);
    // The offset is 1240 less the plot's width, so x1 stays below -260 even at the leftmost
    // position, and the line must still count as one.
    EXPECT_EQ(view->lines()[0].x1, -1500 + offset);
}

using GraphCursorTest = ViewFixture;

TEST_F(GraphCursorTest, TheCursorFollowsTheMouseThroughEveryPanel) {
    open(alphaBetaChart());
    const PlotGeometry &lines = view->geometry();
    const int top = view->layout().plotTop;
    const int gap = view->layout().panelGap();
    // The cursor at 50 is erased by drawing it again when the mouse goes to 60, so only the pieces
    // at 60 remain. The mouse's height plays no part: y is 200 first and 10 after that.
    view->mouseMove(canvas, 50, 200);
    EXPECT_EQ(view->cursorPosition(), 50);
    view->mouseMove(canvas, 60, 10);
    EXPECT_EQ(view->cursorPosition(), 60);
    // There is one piece per panel, and the second and third start a gap below the line above
    // them, which leaves the bands between the panels free.
    EXPECT_EQ(visible(),
              (std::vector<std::vector<int>>{{60, top, 60, lines.upperLine},
                                             {60, lines.upperLine + gap, 60, lines.secondLine},
                                             {60, lines.secondLine + gap, 60, lines.thirdLine}}));

    // A paint forgets the cursor: the next move does not erase the old one.
    view->paint(canvas, 400, 300);
    EXPECT_EQ(view->cursorPosition(), -1);
    canvas.clear();
    view->mouseMove(canvas, 70, 10);
    // The paint has already covered the old cursor. Inverting it once more would draw it anew, and
    // six pieces would be left instead of three.
    EXPECT_EQ(visible().size(), 3u);

    // Without the cursor mode nothing is drawn in inverting mode.
    cursorOff();
    canvas.clear();
    view->mouseMove(canvas, 80, 10);
    EXPECT_TRUE(visible().empty());
}

TEST_F(GraphCursorTest, ReadOutsShowThePointUnderTheMouse) {
    // The point nearest the mouse, its dates written as dates; lines where the labels are:
    // the header, and the bands under the panels.
    struct Case {
        const char *what;
        ChartData chart;
        int point; // -1: right of the last point
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"price-volume, point 1",
         priceVolumeChart(3),
         1,
         {"Issue File=ACME Date=1996-01-02 Close=11.0000   ", "Date=1996-01-02 Volume=1001   "}},
        {"price-volume, beyond the last point",
         priceVolumeChart(3),
         -1,
         {"Issue File=ACME Date=1996-01-03 Close=12.0000   ", "Date=1996-01-03 Volume=1002   "}},
        {"alpha-beta, point 1",
         alphaBetaChart(),
         1,
         {"Issue File=ACME, at 1996-01-02=21.0000   ", "Index File=INDEX,at 1996-01-02=101.0000   ",
          "Alpha at 1996-01-02=0.1234, Beta at 1996-01-02=1.2345    "}},
        {"histogram: no read-out", histogramChart("0.1\t", 1), 0, {}},
    };
    for (const Case &test : cases) {
        GraphSession fresh;
        GraphView graph(test.chart, fresh, user);
        graph.paint(canvas, 400, 300);
        canvas.clear();
        // Two pixels beside the point shows that the nearest one is taken. An x of 390 lies near
        // the right edge of the 400 pixel window, beyond the last point, and the read-outs then
        // show that last point.
        const int x = test.point < 0 ? 390 : graph.timeAxis().xOf(test.point) + 2;
        graph.mouseMove(canvas, x, 100);
        const PlotGeometry &lines = graph.geometry();
        // The places are in drawing order, and texts.size() counts the texts already met, so the
        // first read-out belongs in the header row, the second under the upper line and the third
        // under the second line.
        const std::vector<int> places = {graph.layout().headerLine(1), lines.upperLine + 5,
                                         lines.secondLine + 5};
        std::vector<std::string> texts;
        for (const CanvasOperation &text : canvas.operationsOf(Kind::Text)) {
            EXPECT_EQ(text.x1, 1);
            EXPECT_EQ(text.y1, places[texts.size()]) << text.text;
            // Read-outs replace what is under them instead of inverting it, so they need no second
            // drawing to be erased.
            EXPECT_TRUE(text.opaque);
            EXPECT_FALSE(text.inverting);
            texts.push_back(text.text);
        }
        EXPECT_EQ(texts, test.texts) << test.what;
        EXPECT_EQ(graph.cursorPosition(), x) << test.what;
    }
}

using GraphViewPaintTest = ViewFixture;

TEST_F(GraphViewPaintTest, EveryPaintStartsWithTheNoticeLine) {
    open(priceVolumeChart(3));
    view->paint(canvas, 400, 300);
    const CanvasOperation &notice = canvas.operations()[0];
    EXPECT_EQ(notice.kind, Kind::Text);
    EXPECT_EQ(notice.x1, 2);
    EXPECT_EQ(notice.y1, 0);
    const CanvasOperation &rule = canvas.operations()[1];
    EXPECT_EQ((std::vector<int>{rule.x1, rule.y1, rule.x2, rule.y2}),
              (std::vector<int>{0, 16, 400, 16}));
}

TEST_F(GraphViewPaintTest, AnEmptyHistogramSaysSoOncePerChart) {
    // open paints once as well, so this chart is painted three times for a single message. Its
    // series holds words instead of a number, which leaves nothing to draw.
    open(histogramChart("Error-Index file may contain error\t", 1));
    view->paint(canvas, 400, 300);
    view->paint(canvas, 500, 300);
    EXPECT_EQ(user.messages, std::vector<std::string>{"Error-Plotting Histogram."});

    // Another chart says it again.
    GraphView second(histogramChart("", 4), session, user);
    second.paint(canvas, 400, 300);
    EXPECT_EQ(user.messages.size(), 2u);
}

TEST_F(GraphViewPaintTest, ScrollRequestsMoveThePositionWithinZeroToOneHundred) {
    open(priceVolumeChart(300));
    struct Case {
        ScrollRequest request;
        int thumb;
        int position;
        bool changed;
    };
    // Each case starts from the position the one before left, so their order matters. A line moves
    // by 4 and a page by 8, as in 100, 96, 88, 96. ThumbTrack changes nothing, ThumbPosition takes
    // the thumb's value with 250 held at 100, and the result is true only when the position
    // changed.
    const Case cases[] = {
        {ScrollRequest::LineRight, 0, 100, false}, // clamped at 100
        {ScrollRequest::LineLeft, 0, 96, true},         {ScrollRequest::PageLeft, 0, 88, true},
        {ScrollRequest::PageRight, 0, 96, true},        {ScrollRequest::ThumbTrack, 40, 96, false},
        {ScrollRequest::ThumbPosition, 40, 40, true},   {ScrollRequest::EndScroll, 0, 40, false},
        {ScrollRequest::Leftmost, 0, 0, true},          {ScrollRequest::PageLeft, 0, 0, false},
        {ScrollRequest::ThumbPosition, 250, 100, true}, {ScrollRequest::Leftmost, 0, 0, true},
        {ScrollRequest::Rightmost, 0, 100, true},
    };
    for (const Case &test : cases) {
        EXPECT_EQ(view->scroll(test.request, test.thumb), test.changed);
        EXPECT_EQ(view->scrollPosition(), test.position);
    }
}

// A drag across the time axis (under the lowest panel) zooms to the points dragged over, the
// first of them at the plot's left edge; it draws no line, and a click there zooms nothing.
TEST_F(GraphViewPaintTest, ADragAcrossTheTimeAxisZoomsToTheDraggedDates) {
    open(priceVolumeChart(60)); // every point shows at zoom 1
    cursorOff();
    const TimeAxis before = view->timeAxis();
    const int axisY = view->geometry().lowestLine() + 4;
    ASSERT_TRUE(view->onTimeAxis(before.xOf(10), axisY));
    EXPECT_FALSE(view->onTimeAxis(before.xOf(10), view->geometry().lowestLine() - 4));

    // A click on the axis, or a drag of five pixels, leaves the view as it was.
    view->mousePress(canvas, before.xOf(10), axisY);
    EXPECT_FALSE(view->mouseRelease(canvas, before.xOf(10) + 5, axisY));
    EXPECT_DOUBLE_EQ(view->zoom(), 1.0);

    // While dragging, the band over the dragged dates is shown inverted; the release erases it.
    view->mousePress(canvas, before.xOf(39), axisY);
    view->mouseMove(canvas, before.xOf(10), axisY);
    EXPECT_TRUE(view->zoomDragging());
    EXPECT_EQ(visible().size(), 1U);
    EXPECT_TRUE(view->mouseRelease(canvas, before.xOf(10), axisY));
    EXPECT_FALSE(view->zoomDragging());
    EXPECT_TRUE(visible().empty());
    for (const DrawnLine &line : view->lines())
        EXPECT_FALSE(line.inUse());

    view->paint(canvas, 400, 300);
    const TimeAxis after = view->timeAxis();
    EXPECT_DOUBLE_EQ(view->zoom(), 2.0); // 30 of the 60 points over the plot's width
    EXPECT_EQ(after.pointAt(after.left), 10);
    // The last dragged point is the last one drawn, left of the right edge.
    EXPECT_LT(after.xOf(39), after.rightEdge);
    EXPECT_GE(after.xOf(40), after.rightEdge - 1);

    // The scroll bar shows the position in whole per cents; 0 brings every point back.
    EXPECT_GE(view->scrollPosition(), 0);
    EXPECT_LE(view->scrollPosition(), 100);
    EXPECT_TRUE(view->resetZoom());
    EXPECT_DOUBLE_EQ(view->zoom(), 1.0);
}

// Other graphs have no time axis to drag across.
TEST_F(GraphViewPaintTest, AHistogramHasNoTimeAxisToZoom) {
    open(histogramChart("0.1\t0.2\t", 2));
    EXPECT_FALSE(view->onTimeAxis(100, view->geometry().lowestLine() + 4));
    EXPECT_FALSE(view->zoomToPoints(0, 1));
}

} // namespace
} // namespace winnow

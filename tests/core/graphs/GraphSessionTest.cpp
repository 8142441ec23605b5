// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/GraphSession.h"

#include "graphs/GraphView.h"
#include "graphs/RecordingCanvas.h"
#include "support/ScriptedUserInteraction.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

// One point is enough here, since these tests look at the session's state and the drawn lines, not
// at the plot.
ChartData scatterChart() {
    ChartData chart;
    chart.graph.GraphName = "ScatterGraph";
    chart.graph.addPoint(ScatterPoint{0.5f, 0.5f});
    chart.PointCount = 1;
    return chart;
}

TEST(GraphSessionTest, CommandsOnlyBeepWithoutAnOpenChart) {
    GraphSession session;
    testing::ScriptedUserInteraction user;
    EXPECT_FALSE(session.commandsEnabled());
    session.runVerticalCursorCommand(user);
    session.runLineDrawingCommand(user);
    EXPECT_EQ(session.runResetCommand(user), nullptr);
    // Each of the three commands beeped once, and the two mode switches kept their initial on
    // state.
    EXPECT_EQ(user.beeps, 3);
    EXPECT_TRUE(session.verticalCursorMode());
    EXPECT_TRUE(session.lineDrawingMode());

    // chartOpened returns the number of open charts, and from one upwards the mode commands toggle
    // instead of beeping. No GraphView exists yet, so the reset still has no target and adds the
    // fourth beep.
    EXPECT_EQ(session.chartOpened(), 1);
    session.runVerticalCursorCommand(user);
    session.runLineDrawingCommand(user);
    EXPECT_FALSE(session.verticalCursorMode());
    EXPECT_FALSE(session.lineDrawingMode());
    EXPECT_EQ(session.runResetCommand(user), nullptr); // open, but no active graph
    EXPECT_EQ(user.beeps, 4);
}

TEST(GraphSessionTest, ActiveGraphFollowsTheChartsAndClearsWhenTheyClose) {
    GraphSession session;
    testing::ScriptedUserInteraction user;
    RecordingCanvas canvas;

    EXPECT_EQ(session.chartOpened(), 1);
    // Constructing a view makes it the session's active graph, with no separate call to
    // setActiveGraph.
    auto first = std::make_unique<GraphView>(scatterChart(), session, user);
    EXPECT_EQ(session.activeGraph(), first.get());
    EXPECT_EQ(session.chartOpened(), 2);
    auto second = std::make_unique<GraphView>(scatterChart(), session, user);
    EXPECT_EQ(session.activeGraph(), second.get());

    // A mouse press also activates its view, so the older chart takes over from the newer one.
    first->mousePress(canvas, 1, 1);
    EXPECT_EQ(session.activeGraph(), first.get());

    // Closing the active chart leaves no active graph rather than a dangling one.
    session.chartClosed(first.get());
    // The session is told of the closing while the view still exists, then the view is destroyed.
    // The second chart stays open but is not promoted, hence one open chart and no active graph.
    first.reset();
    EXPECT_EQ(session.activeGraph(), nullptr);
    EXPECT_EQ(session.openChartCount(), 1);

    // The second view has to be made active again by hand, so that closing it also tests the
    // clearing of the active pointer.
    session.setActiveGraph(second.get());
    session.chartClosed(second.get());
    second.reset();
    EXPECT_EQ(session.openChartCount(), 0);
    EXPECT_EQ(session.activeGraph(), nullptr);
    // The cascade starts again.
    EXPECT_EQ(session.chartOpened(), 1);
}

TEST(GraphSessionTest, AResetIsForTheActiveGraphOnly) {
    GraphSession session;
    testing::ScriptedUserInteraction user;
    RecordingCanvas canvas(8, 16);
    session.chartOpened();
    GraphView first(scatterChart(), session, user);
    // Each view is painted before any mouse input, as its layout and geometry come from the size
    // given to paint.
    first.paint(canvas, 300, 300);
    session.chartOpened();
    GraphView second(scatterChart(), session, user);
    second.paint(canvas, 300, 300);

    // A 90 pixel horizontal drag is well beyond the five pixel limit under which a line is
    // discarded, so each view ends up with a line in slot 0.
    for (GraphView *view : {&first, &second}) {
        view->mousePress(canvas, 10, 100);
        view->mouseMove(canvas, 100, 100);
        view->mouseRelease(canvas, 100, 100);
    }
    session.setActiveGraph(&second);
    // The command returns the view it is meant for, and the lines are checked only after both
    // views have painted again. The first view's line must survive its own repaint.
    ASSERT_EQ(session.runResetCommand(user), &second);
    first.paint(canvas, 300, 300); // painted first, as an uncovered window may be
    second.paint(canvas, 300, 300);
    EXPECT_TRUE(first.lines()[0].inUse());
    EXPECT_FALSE(second.lines()[0].inUse());
}

} // namespace
} // namespace winnow

namespace winnow {
namespace {

// The charts' As of field: a date, or blank for the latest data; anything else is refused
// with a beep and leaves the date as it was.
TEST(GraphSessionAsOf, TakesADateOrBlankAndRefusesTheRest) {
    GraphSession session;
    testing::ScriptedUserInteraction user;
    // Surrounding spaces are dropped from the stored text. 2024 is a leap year, so 29 February is
    // accepted, while the same day in 2023 is refused with one beep and the earlier date stays.
    EXPECT_TRUE(session.setAsOfText(" 2024-02-29 ", user));
    EXPECT_EQ(session.asOfText(), "2024-02-29");
    EXPECT_EQ(session.asOf(), (CalendarDate{2024, 2, 29}));
    EXPECT_FALSE(session.setAsOfText("2023-02-29", user));
    EXPECT_EQ(user.beeps, 1);
    EXPECT_EQ(session.asOfText(), "2024-02-29");
    // Blank text counts as valid input: it returns true and leaves asOf without a value.
    EXPECT_TRUE(session.setAsOfText("", user));
    EXPECT_FALSE(session.asOf());
}

} // namespace
} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CalendarDate.h"

#include <optional>
#include <string>

namespace winnow {

class GraphView;
class UserInteraction;

// The graph state of the whole program: the two drawing modes, the number of open chart
// windows, the active graph that the main frame's graph commands act on, and the pending
// reset. The application owns one and hands it to every chart.
class GraphSession {
public:
    bool verticalCursorMode() const { return m_verticalCursorMode; }
    bool lineDrawingMode() const { return m_lineDrawingMode; }

    int openChartCount() const { return m_openChartCount; }
    GraphView *activeGraph() const { return m_activeGraph; }
    void setActiveGraph(GraphView *view) { m_activeGraph = view; }

    // A chart window opened: returns the new count n, which places it 18 n pixels up and to
    // the left of where the first chart goes.
    int chartOpened();
    // A chart window closed. When none is left, or the closed one showed the active graph,
    // there is no active graph any more.
    void chartClosed(GraphView *view);

    // Asks the next paint of the view to clear its drawn lines; takeResetRequest answers it
    // once. A request is for one view, so another chart painting first keeps its lines.
    void requestReset(GraphView *view) { m_resetView = view; }
    bool takeResetRequest(const GraphView *view);
    // A view is going away: it can be neither active nor waiting for a reset.
    void forgetView(const GraphView *view);

    // The main frame's commands "Vertical Cursor Line", "Draw Line" and "Reset Graph - Clear
    // All Lines": enabled while a chart is open, the first two checked while their mode is
    // on. Without an open chart (for the reset, without an active graph) they only beep.
    // The reset returns the view the caller must repaint, or nullptr.
    bool commandsEnabled() const { return m_openChartCount >= 1; }
    void runVerticalCursorCommand(UserInteraction &user);
    void runLineDrawingCommand(UserInteraction &user);
    GraphView *runResetCommand(UserInteraction &user);

    // The charts' "As of" field, which every chart window shows: the date the graph commands
    // draw their charts as of (YYYY-MM-DD), empty for the latest data. A text that is no
    // date leaves the date as it was and is refused with a beep.
    const std::string &asOfText() const { return m_asOfText; }
    std::optional<CalendarDate> asOf() const { return m_asOf; }
    bool setAsOfText(const std::string &text, UserInteraction &user);

private:
    bool m_verticalCursorMode = true;
    bool m_lineDrawingMode = true;
    int m_openChartCount = 0;
    GraphView *m_activeGraph = nullptr;
    const GraphView *m_resetView = nullptr;
    std::string m_asOfText;
    std::optional<CalendarDate> m_asOf;
};

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/GraphSession.h"

#include "app/UserInteraction.h"

namespace winnow {

// Keeps the state that all charts share and that the main frame's commands change. The open chart
// count decides whether the commands run at all, and the active view is the one a reset is meant
// for. A reset is stored as a single pending view, which that view's next paint takes and clears;
// a later request for another view replaces it. Views are held as plain pointers, so a view must
// be forgotten before it is destroyed.
int GraphSession::chartOpened() {
    return ++m_openChartCount;
}

void GraphSession::chartClosed(GraphView *view) {
    if (m_openChartCount > 0)
        --m_openChartCount;
    if (m_openChartCount < 1 || m_activeGraph == view)
        m_activeGraph = nullptr;
    if (m_resetView == view)
        m_resetView = nullptr;
}

bool GraphSession::takeResetRequest(const GraphView *view) {
    if (m_resetView == nullptr || m_resetView != view)
        return false;
    m_resetView = nullptr;
    return true;
}

void GraphSession::forgetView(const GraphView *view) {
    if (m_activeGraph == view)
        m_activeGraph = nullptr;
    if (m_resetView == view)
        m_resetView = nullptr;
}

void GraphSession::runVerticalCursorCommand(UserInteraction &user) {
    if (!commandsEnabled()) {
        user.beep();
        return;
    }
    m_verticalCursorMode = !m_verticalCursorMode;
}

void GraphSession::runLineDrawingCommand(UserInteraction &user) {
    if (!commandsEnabled()) {
        user.beep();
        return;
    }
    m_lineDrawingMode = !m_lineDrawingMode;
}

GraphView *GraphSession::runResetCommand(UserInteraction &user) {
    if (!commandsEnabled() || m_activeGraph == nullptr) {
        user.beep();
        return nullptr;
    }
    requestReset(m_activeGraph);
    return m_activeGraph;
}

bool GraphSession::setAsOfText(const std::string &text, UserInteraction &user) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        m_asOfText.clear();
        m_asOf.reset();
        return true;
    }
    const std::size_t last = text.find_last_not_of(" \t");
    const std::optional<CalendarDate> date = parseIsoDate(text.substr(first, last - first + 1));
    if (!date) {
        user.beep();
        return false;
    }
    // The stored text is written anew from the parsed date, so the two agree. For " 2024-01-05 "
    // the blanks at both ends are cut off before parsing.
    m_asOfText = isoDateText(*date);
    m_asOf = date;
    return true;
}

} // namespace winnow

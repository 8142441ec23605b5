// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/ChartData.h"
#include "graphs/ChartUserInteraction.h"
#include "graphs/ChartWindow.h"
#include "graphs/GraphCommand.h"
#include "graphs/GraphSession.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;

namespace winnow::gui {

class ChartPane;
class MainWindow;
class ProgramContext;
class SelectRowDialog;
class WorksheetView;

// The graph commands of the program: the five graphs of the worksheet view, which run their
// operation on the active worksheet and open a chart window, and the main frame's cursor,
// line and reset commands with their enabled and checked states. It owns the graph state of
// the run and the chart pane docked beside the worksheets, whose tabs are the charts; they
// close with it. A chart with "Follow Selection" on is drawn again for each row its
// worksheet selects.
class ChartCommands : public QObject {
    Q_OBJECT

public:
    ChartCommands(MainWindow &window, ProgramContext &context);
    ~ChartCommands() override;

    GraphSession &session() { return m_session; }
    // The chart windows open now, oldest first, and the one opened last.
    QList<ChartWindow *> charts() const;
    ChartWindow *latestChart() const { return m_latest; }

    // A graph command: its operation over the active worksheet, then a new chart window.
    // Returns the window, or nullptr when the operation failed (or no worksheet is active).
    // When the operation asked for the index row, the command goes on by itself, for the
    // same selected row, once the row is chosen in the Select Row dialog it opened.
    ChartWindow *runGraph(GraphCommandKind kind);
    // Opens a chart window on a copy of the data, as a new tab of the chart pane.
    ChartWindow *openChart(const ChartData &chart);
    ChartPane *pane() const { return m_pane; }
    // Window > Close All Charts.
    void closeAllCharts();
    // Turns "Follow Selection" on or off for a chart; on draws it for the row selected now.
    void setFollowSelection(ChartWindow *chart, bool follow);

    void runVerticalCursor();
    void runDrawLine();
    void runReset();

    // Brings the three chart commands' enabled and checked states up to date.
    void updateActions();

private:
    void continueAfterIndexRow(GraphCommandKind kind, WorksheetView &view, SelectRowDialog &dialog);
    // Draws a following chart again when its worksheet selected another issue's row.
    void follow(ChartWindow *chart);

    MainWindow &m_window;
    ProgramContext &m_context;
    GraphSession m_session;
    ChartUserInteraction m_user;
    // The open charts; each is taken out when it is destroyed.
    QList<ChartWindow *> m_charts;
    ChartWindow *m_latest = nullptr;
    ChartPane *m_pane = nullptr;
    // The main window's chart commands, kept from the start: the charts close while the
    // window is being destroyed, when it can no longer be asked for them.
    QPointer<QAction> m_verticalCursorAction;
    QPointer<QAction> m_drawLineAction;
    QPointer<QAction> m_resetAction;
};

} // namespace winnow::gui

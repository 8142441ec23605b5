// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/ChartCommands.h"

#include "CommandId.h"
#include "MainWindow.h"
#include "ProgramContext.h"
#include "SheetGridView.h"
#include "WorksheetView.h"
#include "dialogs/DialogManager.h"
#include "dialogs/SelectRowDialog.h"
#include "graphs/ChartPane.h"
#include "graphs/ChartWindow.h"
#include "graphs/GraphView.h"
#include "graphs/GraphWidget.h"
#include "worksheet/IssueRows.h"

#include <QAction>

namespace winnow::gui {

ChartCommands::ChartCommands(MainWindow &window, ProgramContext &context)
    : m_window(window)
    , m_context(context)
    , m_user(context.user()) {
    for (const GraphCommandInfo &command : graphCommands()) {
        if (QAction *graph = m_window.commandAction(command.commandId())) {
            const GraphCommandKind kind = command.kind;
            connect(graph, &QAction::triggered, this, [this, kind] { runGraph(kind); });
        }
    }
    m_verticalCursorAction = m_window.commandAction(CommandId::VerticalCursor);
    m_drawLineAction = m_window.commandAction(CommandId::DrawLine);
    m_resetAction = m_window.commandAction(CommandId::ResetGraph);
    if (m_verticalCursorAction)
        connect(m_verticalCursorAction, &QAction::triggered, this,
                &ChartCommands::runVerticalCursor);
    if (m_drawLineAction)
        connect(m_drawLineAction, &QAction::triggered, this, &ChartCommands::runDrawLine);
    if (m_resetAction)
        connect(m_resetAction, &QAction::triggered, this, &ChartCommands::runReset);

    // The charts are tabs of one pane at the worksheets' right, below the menu bar and the
    // toolbar; it shows itself with the first chart.
    m_pane = new ChartPane(&m_window);
    m_window.addDockWidget(Qt::RightDockWidgetArea, m_pane);
    m_pane->hide();
    connect(m_pane, &ChartPane::currentChartChanged, this, [this](ChartWindow *chart) {
        if (chart)
            m_session.setActiveGraph(&chart->view());
        updateActions();
    });
    connect(m_pane, &ChartPane::followSelectionToggled, this, &ChartCommands::setFollowSelection);
    updateActions();
}

ChartCommands::~ChartCommands() {
    // The charts reach the session and the user of this object: they go first.
    const QList<ChartWindow *> open = m_charts;
    // Walks the copy, because each deletion emits destroyed, whose handler takes that window out
    // of m_charts.
    qDeleteAll(open);
}

QList<ChartWindow *> ChartCommands::charts() const {
    return m_charts;
}

ChartWindow *ChartCommands::runGraph(GraphCommandKind kind) {
    WorksheetView *view = m_window.activeWorksheetView();
    if (!view)
        return nullptr;
    GraphParameters parameters = GraphParameters::of(m_context.settings());
    parameters.asOf = m_session.asOf();
    GraphCommandResult result =
        graphCommandResult(kind, view->driver(), parameters, view->selection().range().firstRow);
    if (result.navigation == Navigation::NoIssues) {
        m_context.user().openAddIssues();
        return nullptr;
    }
    if (result.navigation == Navigation::NeedsIndexRow) {
        // The graph goes on once the user has chosen the index row in the dialog opened here.
        m_context.user().openSelectIndexRow();
        if (SelectRowDialog *asked = m_window.dialogs().lastSelectRowDialog())
            continueAfterIndexRow(kind, *view, *asked);
        return nullptr;
    }
    if (!result.chart)
        return nullptr;
    const int row = view->selection().range().firstRow;
    ChartWindow *chart = openChart(*result.chart);
    chart->setSource(kind, view, row);
    m_pane->updateTitle(chart);
    // A chart of one issue follows its worksheet's selection once asked to.
    connect(view->grid(), &SheetGridView::sheetSelectionChanged, chart, [this, chart] {
        if (chart->followsSelection())
            follow(chart);
    });
    return chart;
}

void ChartCommands::setFollowSelection(ChartWindow *chart, bool follow) {
    chart->setFollowsSelection(follow);
    if (follow)
        this->follow(chart);
    m_pane->updateTitle(chart);
}

void ChartCommands::follow(ChartWindow *chart) {
    WorksheetView *view = chart->worksheet();
    if (!view)
        return;
    // A row without an issue (a heading, an empty row) leaves the chart as it is, quietly.
    const int row = view->selection().range().firstRow;
    if (row == chart->shownRow() || row < 1 || rowDataType(view->sheet(), row) == DataType::Unknown)
        return;
    GraphCommandResult result = graphCommandResult(chart->kind(), view->driver(),
                                                   GraphParameters::of(m_context.settings()), row);
    if (!result.chart)
        return;
    chart->showChart(std::move(*result.chart), row);
    m_pane->updateTitle(chart);
}

void ChartCommands::closeAllCharts() {
    const QList<ChartWindow *> open = m_charts;
    qDeleteAll(open);
}

void ChartCommands::continueAfterIndexRow(GraphCommandKind kind, WorksheetView &view,
                                          SelectRowDialog &dialog) {
    // The dialog selects row 1 when it labels the index; the graph goes on with the rows the
    // command was given for, when their worksheet is still the active one. Queued: the dialog
    // closes first.
    const SheetSelection asked = view.selection();
    dialog.controller().setIndexRowChosenListener(
        [this, kind, asked, worksheet = QPointer<WorksheetView>(&view)] {
            QMetaObject::invokeMethod(
                this,
                [this, kind, asked, worksheet] {
                    if (!worksheet || worksheet != m_window.activeWorksheetView())
                        return;
                    worksheet->selection() = asked;
                    worksheet->grid()->showSheetSelection();
                    runGraph(kind);
                },
                Qt::QueuedConnection);
        });
}

ChartWindow *ChartCommands::openChart(const ChartData &chart) {
    auto *window = new ChartWindow(chart, m_session, m_user, &m_window);
    m_charts.append(window);
    m_latest = window;
    connect(window, &ChartWindow::activated, this, &ChartCommands::updateActions);
    // Only the address is compared: the window is half destroyed when this runs.
    connect(window, &QObject::destroyed, this, [this, window] {
        m_charts.removeAll(window);
        if (m_latest == window)
            m_latest = nullptr;
        updateActions();
    });
    const bool first = m_pane->isHidden();
    m_pane->addChart(window);
    // The pane takes about half the frame when it appears, the worksheets the rest.
    if (first && !m_pane->isFloating())
        m_window.resizeDocks({m_pane}, {m_window.width() / 2}, Qt::Horizontal);
    m_session.setActiveGraph(&window->view());
    updateActions();
    return window;
}

void ChartCommands::runVerticalCursor() {
    m_session.runVerticalCursorCommand(m_user);
    updateActions();
}

void ChartCommands::runDrawLine() {
    m_session.runLineDrawingCommand(m_user);
    updateActions();
}

void ChartCommands::runReset() {
    // The session returns a view, not a window, so the owner is found by comparing addresses, and
    // only that chart is repainted. Null means there is nothing to repaint.
    GraphView *active = m_session.runResetCommand(m_user);
    if (active) {
        for (ChartWindow *chart : charts()) {
            if (&chart->view() == active)
                chart->graphWidget()->repaintGraph();
        }
    }
    updateActions();
}

// Safe to call from the command handlers: setChecked() does not emit triggered, so copying a mode
// to its action never runs the command again. It also corrects the mark that a click flips on a
// checkable action when the session's mode did not follow.
void ChartCommands::updateActions() {
    const bool enabled = m_session.commandsEnabled();
    if (m_verticalCursorAction) {
        m_verticalCursorAction->setEnabled(enabled);
        // A disabled button does not look pressed; the mode itself stays for the next chart.
        m_verticalCursorAction->setChecked(enabled && m_session.verticalCursorMode());
    }
    if (m_drawLineAction) {
        m_drawLineAction->setEnabled(enabled);
        m_drawLineAction->setChecked(enabled && m_session.lineDrawingMode());
    }
    if (m_resetAction)
        m_resetAction->setEnabled(enabled);
}

} // namespace winnow::gui

#include "graphs/ChartCommands.h"

#include "CommandId.h"
#include "MainWindow.h"
#include "ProgramContext.h"
#include "WorksheetView.h"
#include "graphs/ChartWindow.h"
#include "graphs/GraphView.h"
#include "graphs/GraphWidget.h"

#include <QAction>

namespace winnow::gui {

ChartCommands::ChartCommands(MainWindow &window, ProgramContext &context)
    : QObject(&window)
    , m_window(window)
    , m_context(context)
    , m_user(context.user()) {
    setObjectName(QStringLiteral("chartCommands"));
    for (const GraphCommandInfo &command : graphCommands()) {
        if (QAction *graph = action(command.CommandId)) {
            const GraphCommandKind kind = command.Kind;
            connect(graph, &QAction::triggered, this, [this, kind] { runGraph(kind); });
        }
    }
    if (QAction *cursor = action(CommandId::VerticalCursor))
        connect(cursor, &QAction::triggered, this, &ChartCommands::runVerticalCursor);
    if (QAction *line = action(CommandId::DrawLine))
        connect(line, &QAction::triggered, this, &ChartCommands::runDrawLine);
    if (QAction *reset = action(CommandId::ResetGraph))
        connect(reset, &QAction::triggered, this, &ChartCommands::runReset);
    updateActions();
}

ChartCommands::~ChartCommands() {
    // The charts reach the session and the user of this object: they go first.
    for (const QPointer<ChartWindow> &chart : std::as_const(m_charts))
        delete chart.data();
}

QAction *ChartCommands::action(int commandId) const {
    return m_window.commandAction(commandId);
}

QList<ChartWindow *> ChartCommands::charts() const {
    QList<ChartWindow *> open;
    for (const QPointer<ChartWindow> &chart : m_charts) {
        if (chart)
            open.append(chart.data());
    }
    return open;
}

ChartWindow *ChartCommands::runGraph(GraphCommandKind kind) {
    WorksheetView *view = m_window.activeWorksheetView();
    if (!view)
        return nullptr;
    std::optional<ChartData> chart = runGraphCommand(kind, view->driver());
    if (!chart)
        return nullptr;
    m_context.application().enterProgramDirectory();
    return openChart(*chart);
}

ChartWindow *ChartCommands::openChart(const ChartData &chart) {
    auto *window = new ChartWindow(chart, m_session, m_user, &m_window);
    m_charts.append(window);
    m_latest = window;
    connect(window, &ChartWindow::activated, this, &ChartCommands::updateActions);
    connect(window, &QObject::destroyed, this, [this] {
        m_charts.removeAll(QPointer<ChartWindow>());
        updateActions();
    });
    window->show();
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
    GraphView *active = m_session.runResetCommand(m_user);
    if (active) {
        for (ChartWindow *chart : charts()) {
            if (&chart->view() == active)
                chart->graphWidget()->repaintGraph();
        }
    }
    updateActions();
}

void ChartCommands::updateActions() {
    const bool enabled = m_session.commandsEnabled();
    if (QAction *cursor = action(CommandId::VerticalCursor)) {
        cursor->setEnabled(enabled);
        cursor->setChecked(m_session.verticalCursorMode());
    }
    if (QAction *line = action(CommandId::DrawLine)) {
        line->setEnabled(enabled);
        line->setChecked(m_session.lineDrawingMode());
    }
    if (QAction *reset = action(CommandId::ResetGraph))
        reset->setEnabled(enabled);
}

ChartCommands *connectGraphCommands(MainWindow &window, ProgramContext &context) {
    return new ChartCommands(window, context);
}

} // namespace winnow::gui

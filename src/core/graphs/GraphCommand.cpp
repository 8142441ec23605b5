// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/GraphCommand.h"

#include "app/Settings.h"
#include "app/UserInteraction.h"
#include "engine/RowOperationDriver.h"

#include <string>

namespace winnow {

namespace {

// What a graph of a row whose data cannot be read tells the user: the row and its error text.
std::string unreadableRowMessage(int row, const std::string &errorText) {
    return "row " + std::to_string(row) + ": " + errorText;
}

} // namespace

// The entries stand in the order of GraphCommandKind's enumerators, because graphCommand uses the
// enumerator's value as the index. A new kind needs its entry at the same position and a larger
// array size. The table is built on the first call and lives until the program ends, so references
// to its entries may be kept.
const std::array<GraphCommandInfo, 5> &graphCommands() {
    static const std::array<GraphCommandInfo, 5> Commands = {{
        {GraphCommandKind::PriceVolume, "Price  Volume Chart", Operation::PriceVolume,
         "Plot price/volume graph"},
        {GraphCommandKind::AlphaBetaPlot, "Alpha-Beta Plot", Operation::AlphaPlot,
         "Plot aplha/beta graph"},
        {GraphCommandKind::ScatterGraph, "Alpha-Beta Scatter Graph", Operation::ScatterGraph,
         "Plot scatter graph"},
        {GraphCommandKind::AlphaHistogram, "Alpha Histogram", Operation::AlphaHistogram,
         "Plot alpha histogram"},
        {GraphCommandKind::BetaHistogram, "Beta Histogram", Operation::BetaHistogram,
         "Plot beta histogram"},
    }};
    return Commands;
}

// ScatterGraph, for instance, has the value 2 and gives the third entry. The index is not checked,
// so kind has to be one of the five enumerators.
const GraphCommandInfo &graphCommand(GraphCommandKind kind) {
    return graphCommands()[static_cast<std::size_t>(kind)];
}

// The as-of date is not among the settings and stays empty here; a caller that wants a dated chart
// sets it afterwards.
GraphParameters GraphParameters::of(const Settings &settings) {
    GraphParameters parameters;
    parameters.Alpha = {settings.periods[Settings::Alpha], settings.dataPoints[Settings::Alpha]};
    parameters.Beta = {settings.periods[Settings::Beta], settings.dataPoints[Settings::Beta]};
    parameters.useAdjustedClose = settings.useAdjustedClose;
    return parameters;
}

bool drawsSelectedIssue(GraphCommandKind kind) {
    return kind != GraphCommandKind::AlphaHistogram && kind != GraphCommandKind::BetaHistogram;
}

OperationRequest graphRequest(GraphCommandKind kind, const GraphParameters &parameters,
                              int selectedRow) {
    const GraphCommandInfo &command = graphCommand(kind);
    // Every parameter is set, also those a graph does not read, so that nothing an earlier
    // operation left can reach the chart or raise a parameter question.
    const RegressionParameters &regression =
        kind == GraphCommandKind::BetaHistogram ? parameters.Beta : parameters.Alpha;
    EngineParameters engine;
    engine.Period = regression.Period;
    engine.DataPoints = regression.DataPoints;
    engine.PeriodsAgo = 0;
    engine.GraphPoints = GraphRecordCount;
    engine.useAdjustedClose = parameters.useAdjustedClose;
    OperationRequest request = OperationRequest::of(command.operation, engine);
    request.graphRow = selectedRow;
    request.asOf = parameters.asOf;
    return request;
}

namespace {

// Takes the result by value because the graph name is set in it before the chart data is built.
// That name has to be there first: GraphView picks the kind of chart from it.
GraphCommandResult graphOutcome(GraphCommandKind kind, UserInteraction &user,
                                OperationResult result) {
    const GraphCommandInfo &command = graphCommand(kind);
    result.graph.GraphName = descriptorOf(command.operation).name;

    GraphCommandResult outcome;
    outcome.navigation = result.navigation;
    std::string refusal;
    // A status of 0 leaves both the chart and the refusal empty, so the caller gets nothing but
    // the navigation.
    if (result.status != 0) {
        const bool histogram =
            kind == GraphCommandKind::AlphaHistogram || kind == GraphCommandKind::BetaHistogram;
        // A single issue's graph without points but with the row's error text: its data
        // could not be read, and there is nothing to chart.
        if (!histogram && result.PointCount == 0 && !result.ResultText.empty())
            refusal = unreadableRowMessage(result.graphRow, result.ResultText);
        else
            outcome.chart =
                ChartData{result.graph, histogram ? result.rowCount : result.PointCount};
    }
    // The wait cursor ends before the message is shown, so that the user does not answer the
    // message under a wait cursor.
    user.setWaitCursor(false);
    if (!refusal.empty())
        user.showMessage(refusal);
    return outcome;
}

} // namespace

// The cursor is set before scheduling, since the inline poster ends the run, and so turns the
// cursor off again, before scheduleOperation returns. The callback keeps a reference to the
// driver's user object, which must therefore outlive the run.
void scheduleGraphCommand(GraphCommandKind kind, RowOperationDriver &driver,
                          const GraphParameters &parameters, int selectedRow,
                          const TaskPoster &poster, std::function<void(GraphCommandResult)> done) {
    UserInteraction &user = driver.user();
    user.setWaitCursor(true);
    scheduleOperation(driver, graphRequest(kind, parameters, selectedRow), poster,
                      [kind, &user, done = std::move(done)](const OperationResult &result) {
                          done(graphOutcome(kind, user, result));
                      });
}

GraphCommandResult graphCommandResult(GraphCommandKind kind, RowOperationDriver &driver,
                                      const GraphParameters &parameters, int selectedRow) {
    GraphCommandResult outcome;
    // The callback writes to a local variable through a reference. This holds only with the inline
    // poster, which calls it before this function returns; a poster that ran later would write to
    // a variable that is gone.
    scheduleGraphCommand(kind, driver, parameters, selectedRow, TaskPoster::inlinePoster(),
                         [&outcome](GraphCommandResult ended) { outcome = std::move(ended); });
    return outcome;
}

} // namespace winnow

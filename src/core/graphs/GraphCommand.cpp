#include "graphs/GraphCommand.h"

#include "app/Settings.h"
#include "app/UserInteraction.h"
#include "engine/EngineState.h"
#include "engine/RowOperationDriver.h"

namespace winnow {

const std::array<GraphCommandInfo, 5> &graphCommands() {
    static const std::array<GraphCommandInfo, 5> commands = {{
        {GraphCommandKind::PriceVolume, 32854, "Price  Volume Chart", "PriceVolume",
         "Plot price/volume graph"},
        {GraphCommandKind::AlphaBetaPlot, 32841, "Alpha-Beta Plot", "AlphaPlot",
         "Plot aplha/beta graph"},
        {GraphCommandKind::ScatterGraph, 32840, "Alpha-Beta Scatter Graph", "ScatterGraph",
         "Plot scatter graph"},
        {GraphCommandKind::AlphaHistogram, 32843, "Alpha Histogram", "AlphaHistogram",
         "Plot alpha histogram"},
        {GraphCommandKind::BetaHistogram, 32844, "Beta Histogram", "BetaHistogram",
         "Plot beta histogram"},
    }};
    return commands;
}

const GraphCommandInfo &graphCommand(GraphCommandKind kind) {
    return graphCommands()[static_cast<std::size_t>(kind)];
}

GraphParameters GraphParameters::of(const Settings &settings) {
    GraphParameters parameters;
    parameters.Alpha = {settings.periods[Settings::Alpha], settings.dataPoints[Settings::Alpha]};
    parameters.Beta = {settings.periods[Settings::Beta], settings.dataPoints[Settings::Beta]};
    return parameters;
}

std::optional<ChartData> runGraphCommand(GraphCommandKind kind, RowOperationDriver &driver,
                                         const GraphParameters &parameters) {
    UserInteraction &user = driver.user();
    EngineState &state = driver.state();
    const GraphCommandInfo &command = graphCommand(kind);

    user.setWaitCursor(true);
    state.Graph.GraphName = command.OperationName;
    // Every parameter is set, also those a graph does not read, so that nothing an earlier
    // operation left can reach the chart or raise a parameter question.
    const RegressionParameters &regression =
        kind == GraphCommandKind::BetaHistogram ? parameters.Beta : parameters.Alpha;
    state.Period = regression.Period;
    state.DataPoints = regression.DataPoints;
    state.PeriodsAgo = 0;
    state.GraphPoints = GraphRecordCount;

    std::optional<ChartData> chart;
    if (driver.RunRowOperation(command.OperationName) != 0) {
        const bool histogram =
            kind == GraphCommandKind::AlphaHistogram || kind == GraphCommandKind::BetaHistogram;
        chart = ChartData{state.Graph, histogram ? driver.RowCount : state.PointCount};
    }
    user.setWaitCursor(false);
    return chart;
}

} // namespace winnow

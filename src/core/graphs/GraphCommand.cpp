#include "graphs/GraphCommand.h"

#include "app/Settings.h"
#include "app/UserInteraction.h"
#include "engine/EngineState.h"
#include "engine/RowOperationDriver.h"

#include <string>

namespace winnow {

namespace {

// What a graph of a row whose data cannot be read tells the user: the row and its error text.
std::string unreadableRowMessage(int row, const std::string &errorText) {
    return "row " + std::to_string(row) + ": " + errorText;
}

} // namespace

const std::array<GraphCommandInfo, 5> &graphCommands() {
    static const std::array<GraphCommandInfo, 5> Commands = {{
        {GraphCommandKind::PriceVolume, 32854, "Price  Volume Chart", Operation::PriceVolume,
         "Plot price/volume graph"},
        {GraphCommandKind::AlphaBetaPlot, 32841, "Alpha-Beta Plot", Operation::AlphaPlot,
         "Plot aplha/beta graph"},
        {GraphCommandKind::ScatterGraph, 32840, "Alpha-Beta Scatter Graph", Operation::ScatterGraph,
         "Plot scatter graph"},
        {GraphCommandKind::AlphaHistogram, 32843, "Alpha Histogram", Operation::AlphaHistogram,
         "Plot alpha histogram"},
        {GraphCommandKind::BetaHistogram, 32844, "Beta Histogram", Operation::BetaHistogram,
         "Plot beta histogram"},
    }};
    return Commands;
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
                                         const GraphParameters &parameters, int selectedRow) {
    UserInteraction &user = driver.user();
    EngineState &state = driver.state();
    const GraphCommandInfo &command = graphCommand(kind);

    user.setWaitCursor(true);
    state.graph.GraphName = descriptorOf(command.operation).name;
    // Every parameter is set, also those a graph does not read, so that nothing an earlier
    // operation left can reach the chart or raise a parameter question.
    const RegressionParameters &regression =
        kind == GraphCommandKind::BetaHistogram ? parameters.Beta : parameters.Alpha;
    state.Period = regression.Period;
    state.DataPoints = regression.DataPoints;
    state.PeriodsAgo = 0;
    state.GraphPoints = GraphRecordCount;

    driver.setGraphRow(selectedRow);

    std::optional<ChartData> chart;
    std::string refusal;
    if (driver.RunRowOperation(command.operation) != 0) {
        const bool histogram =
            kind == GraphCommandKind::AlphaHistogram || kind == GraphCommandKind::BetaHistogram;
        // A single issue's graph without points but with the row's error text: its data
        // could not be read, and there is nothing to chart.
        if (!histogram && state.PointCount == 0 && !state.ResultText.empty())
            refusal = unreadableRowMessage(driver.GraphRow(), state.ResultText);
        else
            chart = ChartData{state.graph, histogram ? driver.RowCount() : state.PointCount};
    }
    user.setWaitCursor(false);
    if (!refusal.empty())
        user.showMessage(refusal);
    return chart;
}

} // namespace winnow

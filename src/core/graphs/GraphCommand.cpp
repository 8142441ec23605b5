#include "graphs/GraphCommand.h"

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

std::optional<ChartData> runGraphCommand(GraphCommandKind kind, RowOperationDriver &driver) {
    UserInteraction &user = driver.user();
    EngineState &state = driver.state();
    const GraphCommandInfo &command = graphCommand(kind);

    user.setWaitCursor(true);
    state.Graph.GraphName = command.OperationName;
    switch (kind) {
    case GraphCommandKind::PriceVolume:
        state.GraphPoints = 150;
        break;
    case GraphCommandKind::AlphaBetaPlot:
        state.GraphPoints = 150;
        state.Period = 5;
        break;
    case GraphCommandKind::ScatterGraph:
        state.PeriodsAgo = 0;
        state.Period = 5;
        break;
    case GraphCommandKind::AlphaHistogram:
    case GraphCommandKind::BetaHistogram:
        state.Period = 5;
        break;
    }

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

#pragma once

#include "graphs/ChartData.h"

#include <array>
#include <optional>

namespace winnow {

class RowOperationDriver;

enum class GraphCommandKind {
    PriceVolume,
    AlphaBetaPlot,
    ScatterGraph,
    AlphaHistogram,
    BetaHistogram
};

// One of the five graph commands of the worksheet view.
struct GraphCommandInfo {
    GraphCommandKind Kind;
    int CommandId;
    const char *MenuText;
    const char *OperationName;
    const char *StatusPrompt;
};

// The five commands in the order of the Graphs menu.
const std::array<GraphCommandInfo, 5> &graphCommands();
const GraphCommandInfo &graphCommand(GraphCommandKind kind);

// Runs a graph command's operation over the driver's worksheet: shows the wait cursor, sets
// the operation name and the command's engine settings (the graph point count of 150 for the
// time series, a Period of 5 against the index, a PeriodsAgo of 0 for the scatter graph; every
// other setting keeps the value the user gave it) and runs the driver. Returns the data the
// chart copies, with the point count it reads (the worksheet's issue rows for a histogram,
// the engine's point counter otherwise), or nothing when the driver failed or was stopped; it
// has then told the user why.
std::optional<ChartData> runGraphCommand(GraphCommandKind kind, RowOperationDriver &driver);

} // namespace winnow

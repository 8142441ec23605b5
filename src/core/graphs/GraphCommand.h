// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/OperationCatalog.h"
#include "engine/OperationRequest.h"
#include "engine/RunScheduler.h"
#include "graphs/ChartData.h"

#include <array>
#include <functional>
#include <optional>

namespace winnow {

class RowOperationDriver;
class Settings;

enum class GraphCommandKind {
    PriceVolume,
    AlphaBetaPlot,
    ScatterGraph,
    AlphaHistogram,
    BetaHistogram
};

// The number a graph command is known by: the desktop program's Graphs menu and toolbar
// carry it (gui/CommandId.h takes the numbers from here, so they are written once).
constexpr int graphCommandId(GraphCommandKind kind) {
    switch (kind) {
    case GraphCommandKind::PriceVolume:
        return 32854;
    case GraphCommandKind::AlphaBetaPlot:
        return 32841;
    case GraphCommandKind::ScatterGraph:
        return 32840;
    case GraphCommandKind::AlphaHistogram:
        return 32843;
    case GraphCommandKind::BetaHistogram:
        return 32844;
    }
    return 0;
}

// One of the five graph commands of the worksheet view.
struct GraphCommandInfo {
    GraphCommandKind kind;
    const char *menuText;
    Operation operation;
    const char *statusPrompt;

    int commandId() const { return graphCommandId(kind); }
};

// The five commands in the order of the Graphs menu.
const std::array<GraphCommandInfo, 5> &graphCommands();
const GraphCommandInfo &graphCommand(GraphCommandKind kind);

// Whether a graph draws the selected row's issue alone, so that a chart of it can follow the
// worksheet's selection ("Follow Selection"): every graph but the two histograms, which count
// every row.
bool drawsSelectedIssue(GraphCommandKind kind);

// The period and data points of one regression against the index.
struct RegressionParameters {
    int Period = 5;
    int DataPoints = 40;

    bool operator==(const RegressionParameters &) const = default;
};

// What the graphs against the index compute with: the periods and data points the user last
// gave the Alpha and Beta signals in the Signals dialog, so that a chart shows the numbers of
// the worksheet's Alpha and Beta columns.
struct GraphParameters {
    RegressionParameters Alpha;
    RegressionParameters Beta;
    // CSV issues are read on their adjusted close.
    bool useAdjustedClose = false;
    // The chart as of a date: its series end at the issue's (and the index's) last record on
    // or before it; nothing for the latest data.
    std::optional<CalendarDate> asOf = std::nullopt;

    // The remembered Alpha and Beta values of the settings, and their choice of close.
    static GraphParameters of(const Settings &settings);

    bool operator==(const GraphParameters &) const = default;
};

// The most recent records the price-volume chart and the alpha-beta plot read.
inline constexpr int GraphRecordCount = 150;

// What a graph command did: the chart data, or nothing, and where the command sends the user
// when it could not run (no index row for a graph against the index).
struct GraphCommandResult {
    std::optional<ChartData> chart;
    Navigation navigation = Navigation::None;
};

// The request a graph command runs: its operation, every parameter set as said above, and
// the row of the graph.
OperationRequest graphRequest(GraphCommandKind kind, const GraphParameters &parameters,
                              int selectedRow);

// Runs a graph command's operation over the driver's worksheet, for a single issue's graph of
// the selected row (the first row of what the view has selected): shows the wait cursor and
// runs graphRequest's request, its run taken in steps through the scheduler with the inline
// poster (done when this returns). The parameters never come from what an earlier filter,
// ranking or signal run ran with: the time series read the last 150 records; the alpha-beta
// plot, the scatter graph and the alpha histogram regress with the Alpha period and data
// points, the beta histogram with the Beta ones, all on the current values (0 periods ago).
// Gives the data the chart copies, with the point count it reads (the worksheet's issue rows
// for a histogram, the result's point counter otherwise), or nothing when the driver failed
// or was stopped; it has then told the user why, and the result's navigation says where to
// send the user, for the caller to act on. A graph of one issue whose data cannot be read
// (no points, the row's error text in the result) opens no chart either: the user is told
// "row N: " and the row's error text.
GraphCommandResult graphCommandResult(GraphCommandKind kind, RowOperationDriver &driver,
                                      const GraphParameters &parameters, int selectedRow);

// graphCommandResult with the graph's rows scheduled through the given poster: done hears of
// the result once the run has ended (with the inline poster, before this returns). The wait
// cursor shows meanwhile.
void scheduleGraphCommand(GraphCommandKind kind, RowOperationDriver &driver,
                          const GraphParameters &parameters, int selectedRow,
                          const TaskPoster &poster, std::function<void(GraphCommandResult)> done);

} // namespace winnow

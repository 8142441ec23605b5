// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/GraphType.h"

#include "engine/OperationCatalog.h"

namespace winnow {

// Leads from a graph's name to its operation, from there through the operation's descriptor to the
// type of chart, and from the type to a window title. Both switches leave the scatter graph for
// the return after them, so that each function gives a usable value on every path.
GraphType graphTypeOf(std::string_view operationName) {
    return graphTypeOf(operationOf(operationName));
}

GraphType graphTypeOf(Operation operation) {
    switch (descriptorOf(operation).chart) {
    case OperationChart::AlphaBetaPlot:
        return GraphType::AlphaBetaPlot;
    case OperationChart::PriceVolume:
        return GraphType::PriceVolume;
    case OperationChart::AlphaHistogram:
        return GraphType::AlphaHistogram;
    case OperationChart::BetaHistogram:
        return GraphType::BetaHistogram;
    case OperationChart::ScatterGraph:
    case OperationChart::None:
        break;
    }
    return GraphType::ScatterGraph;
}

std::string chartTitleOf(GraphType type) {
    // The switch names every type and has no default, so a compiler can warn when a new type is
    // added without a title.
    switch (type) {
    case GraphType::AlphaBetaPlot:
        return "Alpha-Beta Plot";
    case GraphType::PriceVolume:
        return "Price-Volume Plot";
    case GraphType::AlphaHistogram:
        return "Alpha Histogram";
    case GraphType::BetaHistogram:
        return "Beta Histogram";
    case GraphType::ScatterGraph:
        break;
    }
    return "Scatter Graph";
}

} // namespace winnow

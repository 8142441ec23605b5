// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/OperationCatalog.h"

#include <string>
#include <string_view>

namespace winnow {

enum class GraphType { PriceVolume, AlphaBetaPlot, ScatterGraph, AlphaHistogram, BetaHistogram };

// The graph an operation draws: the chart its descriptor names, and a scatter graph for an
// operation without one.
GraphType graphTypeOf(Operation operation);
// The same for the operation a graph's name (as the graph data keeps it) gives.
GraphType graphTypeOf(std::string_view operationName);

// The chart window's title: "Alpha-Beta Plot", "Price-Volume Plot", "Alpha Histogram",
// "Beta Histogram" or "Scatter Graph".
std::string chartTitleOf(GraphType type);

inline bool isTimeSeries(GraphType type) {
    return type == GraphType::PriceVolume || type == GraphType::AlphaBetaPlot;
}

inline bool isHistogram(GraphType type) {
    return type == GraphType::AlphaHistogram || type == GraphType::BetaHistogram;
}

} // namespace winnow

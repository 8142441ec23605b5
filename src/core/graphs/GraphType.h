#pragma once

#include <string>
#include <string_view>

namespace winnow {

enum class GraphType { PriceVolume, AlphaBetaPlot, ScatterGraph, AlphaHistogram, BetaHistogram };

// The graph an operation name draws, by its leading characters without regard to case:
// "alphap" (6), "PriceVol" (8), "alphahis" (8), "betahist" (8); anything else is drawn as a
// scatter graph.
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

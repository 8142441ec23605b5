/*
 * Maps an operation name to the graph it draws, and the graph to its window title. The tested
 * beginnings exclude one another, since "alphap" and "alphahis" part at the sixth letter, so the
 * order of the tests does not matter. "ScatterGraph" has no test of its own and arrives at the
 * final return.
 */
#include "graphs/GraphType.h"

#include "engine/OperationName.h"

namespace winnow {

GraphType graphTypeOf(std::string_view operationName) {
    if (nameBeginsWith(operationName, "alphap"))
        return GraphType::AlphaBetaPlot;
    if (nameBeginsWith(operationName, "PriceVol"))
        return GraphType::PriceVolume;
    if (nameBeginsWith(operationName, "alphahis"))
        return GraphType::AlphaHistogram;
    if (nameBeginsWith(operationName, "betahist"))
        return GraphType::BetaHistogram;
    return GraphType::ScatterGraph;
}

std::string chartTitleOf(GraphType type) {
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/GraphSeriesText.h"

#include "engine/NumberText.h"
#include "graphs/GraphType.h"
#include "graphs/SeriesTokenizer.h"

#include <array>
#include <optional>
#include <string>

namespace winnow {

namespace {

// The next count tokens, or nothing when the series ends first.
template <std::size_t Count>
std::optional<std::array<std::string_view, Count>> nextGroup(SeriesTokenizer &tokens) {
    // The tokens of a group that stays incomplete are used up all the same: seven tokens read in
    // threes give two groups, and the seventh is dropped.
    std::array<std::string_view, Count> group;
    for (std::string_view &token : group) {
        const std::optional<std::string_view> next = tokens.next();
        if (!next)
            return std::nullopt;
        token = *next;
    }
    return group;
}

// The digits after the decimal point of a number token.
int decimalsOf(std::string_view token) {
    const std::size_t point = token.find('.');
    if (point == std::string_view::npos)
        return 0;
    // Counting stops at the first character that is no digit, so "12.50" gives 2, "3.25x" gives 2,
    // and "7." gives 0.
    int decimals = 0;
    for (std::size_t i = point + 1; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
        ++decimals;
    return decimals;
}

// Takes one token per entry until the text ends, so a token without a number still takes its place
// in the row order.
void readHistogram(SeriesTokenizer &tokens, GraphData &graph) {
    while (const std::optional<std::string_view> token = tokens.next()) {
        HistogramEntry entry;
        if (const std::optional<float> value = leadingFloat(*token)) {
            entry.value = *value;
            entry.decimals = decimalsOf(*token);
        } else {
            entry.isError = true;
            // The entry gets its own copy of the text, because the token is only a view and the
            // entry outlives this loop.
            entry.errorText = std::string(*token);
        }
        graph.histogramEntries.push_back(entry);
    }
}

} // namespace

// The graph's name decides how the tokens are grouped, so it must be set before the call. A name
// whose operation has no chart is read as pairs for a scatter graph.
void readGraphSeries(std::string_view series, GraphData &graph) {
    SeriesTokenizer tokens(series);
    switch (graphTypeOf(graph.GraphName)) {
    case GraphType::PriceVolume:
        while (const auto group = nextGroup<3>(tokens)) {
            const auto &[date, close, volume] = *group;
            graph.priceVolumePoints.push_back(
                {tokenValue(date), tokenValue(close), tokenValue(volume)});
        }
        return;
    case GraphType::AlphaBetaPlot:
        while (const auto group = nextGroup<6>(tokens)) {
            const auto &[indexDate, indexClose, issueDate, issueClose, alpha, beta] = *group;
            // The first index date alone decides the alignment, by whether it begins with a blank.
            // The test has to come before the point is added, while the list is still empty; a
            // graph that already holds points keeps its flag.
            if (graph.alphaBetaPoints.empty())
                graph.alphaBetaDatesRightAligned = indexDate.starts_with(' ');
            graph.alphaBetaPoints.push_back({tokenValue(indexDate), tokenValue(indexClose),
                                             tokenValue(issueDate), tokenValue(issueClose),
                                             tokenValue(alpha), tokenValue(beta)});
        }
        return;
    case GraphType::ScatterGraph:
        while (const auto group = nextGroup<2>(tokens)) {
            const auto &[indexReturn, issueReturn] = *group;
            graph.scatterPoints.push_back({tokenValue(indexReturn), tokenValue(issueReturn)});
        }
        return;
    case GraphType::AlphaHistogram:
    case GraphType::BetaHistogram:
        readHistogram(tokens, graph);
        return;
    }
}

} // namespace winnow

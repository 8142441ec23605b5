// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/GraphData.h"

#include <string_view>

namespace winnow {

// Reads a series text, as GraphData::GraphSeries writes it, into the points of the chart that
// the graph's name draws, after those it holds: groups of three tokens for the price-volume
// chart, six for the alpha-beta plot, two for the scatter graph and one per histogram row. A
// group that the text ends before is left out. Each number is what a chart drew from its
// token: the number the token starts with, or 0. A histogram token that starts with no
// number is an error entry. For building charts from text, as tests and the chart fuzzer do.
void readGraphSeries(std::string_view series, GraphData &graph);

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/DatedValuesChart.h"
#include "sweep/SweepStatistics.h"

#include <string>
#include <vector>

namespace winnow {

// The two charts of a sweep's result window, on the chart canvas as the graphs are: the
// number of picks per as-of date as bars, and the compounded return of the picks against the
// index's as two lines (compoundedReturns), both over the sweep's dates. The titles name the
// screen; the compounded chart's names its rebalancing period.
DatedValuesChart sweepPicksChart(const std::vector<SweepDate> &dates,
                                 const std::string &screenName);
DatedValuesChart sweepCompoundedChart(const std::vector<SweepDate> &dates,
                                      const std::string &screenName, int every);

} // namespace winnow

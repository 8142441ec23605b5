// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/SweepCharts.h"

namespace winnow {

namespace {

// Turns a sweep's dates into two chart descriptions, one with bars of pick counts and one with two
// percentage lines. Both copy their date axis from the input in its own order, and each series
// gets one value per date, so entry i of a series belongs to entry i of the dates. The compounded
// lines come ready from compoundedReturns.
std::vector<CalendarDate> datesOf(const std::vector<SweepDate> &dates) {
    std::vector<CalendarDate> result;
    result.reserve(dates.size());
    for (const SweepDate &date : dates)
        result.push_back(date.date);
    return result;
}

} // namespace

DatedValuesChart sweepPicksChart(const std::vector<SweepDate> &dates,
                                 const std::string &screenName) {
    DatedValuesChart chart;
    chart.title = "Picks per date - " + screenName;
    chart.style = DatedValuesStyle::Bars;
    chart.dates = datesOf(dates);
    chart.decimals = 0;
    DatedValues picks{"Picks", CanvasPen::Volume, {}};
    picks.values.reserve(dates.size());
    // A date without picks still adds a 0, which keeps the values level with the dates.
    for (const SweepDate &date : dates)
        picks.values.emplace_back(static_cast<double>(date.picks.size()));
    chart.series.push_back(std::move(picks));
    return chart;
}

DatedValuesChart sweepCompoundedChart(const std::vector<SweepDate> &dates,
                                      const std::string &screenName, int every) {
    CompoundedReturns compounded = compoundedReturns(dates);
    DatedValuesChart chart;
    chart.title = "Compounded return in %, rebalanced every " + std::to_string(every) +
                  (every == 1 ? " record" : " records") + " - " + screenName;
    chart.style = DatedValuesStyle::Lines;
    chart.dates = datesOf(dates);
    chart.decimals = 2;
    chart.unit = "%";
    // Dates without period returns stay in as empty values, so both lines keep the length of the
    // date axis.
    chart.series.push_back({"Picks", CanvasPen::Price, std::move(compounded.picks)});
    chart.series.push_back({"Index", CanvasPen::Index, std::move(compounded.index)});
    return chart;
}

} // namespace winnow

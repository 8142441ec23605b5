// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/SweepReport.h"

#include "engine/NumberText.h"

#include <sstream>

namespace winnow {

namespace {

// Builds a report from a finished sweep, with one table row per as-of date and two date series,
// picks per date and compounded returns. One pass over the sweep's dates fills the table together
// with the dates and passed lists, so the same position means the same date in all three. Both
// charts share those dates and go through seriesChart, which stores the title in the chart and in
// its series. The sweep section is assembled on its own and moved into the report last.
std::string percentCell(const std::optional<double> &value) {
    return value ? formatFixed(*value, 2) : std::string();
}

ReportChart seriesChart(std::string title, std::string description, DateSeries series) {
    ReportChart chart;
    chart.kind = ReportChartKind::DateSeries;
    // The title is needed twice, so it is copied here and moved only at its second use below.
    chart.title = title;
    chart.description = std::move(description);
    series.title = std::move(title);
    chart.series = std::move(series);
    return chart;
}

} // namespace

Report buildSweepReport(const Screen &screen, const SweepResult &sweep,
                        const SweepReportRequest &request) {
    Report report;
    report.name = screen.name.empty() ? std::string("Screen") : screen.name;
    report.description = screen.description;
    report.source = request.source;
    report.programVersion = request.programVersion;
    report.ranAt = request.ranAt;
    for (std::size_t step = 0; step < screen.steps.size(); ++step)
        report.steps.push_back(stepCommandLine(screen.steps[step], step == 0));
    // A sweep without dates leaves the as-of, first and last dates empty; front and back may not
    // be called on an empty list. The first and last entries are taken as the range without
    // sorting.
    if (!sweep.dates.empty()) {
        report.asOf = isoDateText(sweep.dates.back().date);
        report.data.firstDate = isoDateText(sweep.dates.front().date);
        report.data.lastDate = report.asOf;
    }
    // With every 5 and hold 1 this reads "every 5 index records" and "each pick held 1 record".
    report.data.basis = "the sweep's as-of dates (every " + std::to_string(request.every) +
                        (request.every == 1 ? " index record" : " index records") +
                        "), each pick held " + std::to_string(request.hold) +
                        (request.hold == 1 ? " record" : " records");

    ReportTable &table = report.table;
    // The headings, the numeric flags and the cells filled in the loop below go by position: a
    // column added to one must be added at the same place in the others.
    table.headings = {"Date", "Passed", "MeanReturn", "IndexReturn", "Excess", "HitRate"};
    table.numeric = {false, true, true, true, true, true};
    std::vector<std::string> dates;
    std::vector<std::optional<double>> passed;
    for (const SweepDate &date : sweep.dates) {
        const SweepRow row = sweepRowOf(date);
        ReportRow reportRow;
        // The size is read before the row is added, so the headings count from 1.
        reportRow.heading = std::to_string(table.rows.size() + 1);
        reportRow.cells = {isoDateText(row.date),       std::to_string(row.passed),
                           percentCell(row.meanReturn), percentCell(row.indexReturn),
                           percentCell(row.excess),     percentCell(row.hitRate)};
        table.rows.push_back(std::move(reportRow));
        dates.push_back(isoDateText(date.date));
        passed.emplace_back(row.passed);
    }
    report.rankedHeading.clear();
    report.picksNote = "A sweep's picks change from date to date: the table holds their number "
                       "and returns, and the sweep's charts below follow them.";
    report.notes.push_back("A sweep has no one result to scatter or rank: see the sweep's charts.");

    ReportSweep section;
    DateSeries picks;
    picks.caption = "Picks";
    picks.dates = dates;
    picks.bars = true;
    picks.lines = {{"Picks", CanvasPen::Price, passed}};
    section.charts.push_back(
        seriesChart("Picks per date",
                    "The number of issues the screen picked as of each of the " +
                        std::to_string(dates.size()) + " dates.",
                    std::move(picks)));

    const auto [picksGrowth, indexGrowth] = compoundedReturns(sweep.dates);
    DateSeries growth;
    growth.caption = "Compounded return, %";
    growth.dates = dates;
    growth.lines = {{"Picks", CanvasPen::Price, picksGrowth},
                    {"Index", CanvasPen::Index, indexGrowth}};
    // Finds the last date that has a value, since the final entries may be empty: 1.5, 4.25, empty
    // gives "4.25%". A series with no value at all gives "-".
    const auto lastOf = [](const std::vector<std::optional<double>> &values) {
        for (auto value = values.rbegin(); value != values.rend(); ++value) {
            if (*value)
                return formatFixed(**value, 2) + "%";
        }
        return std::string("-");
    };
    section.charts.push_back(
        seriesChart("Compounded return of the picks and of the index",
                    "The picks held with equal weights until the next date, against the index: " +
                        lastOf(picksGrowth) + " against " + lastOf(indexGrowth) + " at the end.",
                    std::move(growth)));

    // The summary arrives as one text; it is cut into lines here and blank lines are dropped, so
    // the section holds only lines with content.
    std::istringstream summary(sweepSummaryText(sweep.summary, request.hold, request.every));
    for (std::string line; std::getline(summary, line);) {
        if (!line.empty())
            section.summary.push_back(line);
    }
    if (sweep.survivorshipWarning)
        section.warning = SurvivorshipWarning;
    report.sweep = std::move(section);
    return report;
}

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/ChartData.h"
#include "graphs/DateSeriesChart.h"
#include "graphs/RowScatterChart.h"
#include "graphs/ValueHistogramChart.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace winnow {

// The kinds of chart a report holds.
enum class ReportChartKind {
    // A pick's price-volume chart with the index over its closes.
    PickPrice,
    // Alpha up, beta across, one point per row, the picks marked.
    RowScatter,
    // The distribution of the ranked column's values.
    RankedHistogram,
    // Values over a sweep's dates: the picks per date, the compounded returns.
    DateSeries,
};

// One chart of a report, as plain values: what it draws, its title and the text that stands
// for it where it cannot be seen.
struct ReportChart {
    ReportChartKind kind = ReportChartKind::PickPrice;
    std::string title;
    std::string description;
    int width = 720;
    int height = 360;
    // PickPrice: the issue's chart and the index's, when there is one.
    ChartData issue;
    std::optional<ChartData> index;
    RowScatter scatter;
    ValueHistogram histogram;
    DateSeries series;
};

// The data a result was computed from.
struct ReportDataSummary {
    int issueCount = 0;
    std::string firstDate;
    std::string lastDate;
    std::string fingerprint;
    // Where the dates and the fingerprint were taken from, in a few words.
    std::string basis;
};

struct ReportRow {
    std::string heading;
    std::vector<std::string> cells;
    bool pick = false;
    bool index = false;
};

// The result table in rank order: every column with its heading and the cells as the
// worksheet shows them.
struct ReportTable {
    std::vector<std::string> headings;
    // Whether a column holds numbers, which sort by value and are set flush right.
    std::vector<bool> numeric;
    std::vector<ReportRow> rows;
    // The folder every issue's data file lies in, which the Directory cells leave out (empty
    // when the files lie in different places): a long path on every row would drown the
    // table on a narrow screen and most of a large page's bytes.
    std::string directoryPrefix;
};

// One issue that came, stayed or went between two runs of a screen.
struct ReportChange {
    std::string symbol;
    std::string name;
    // Kept picks: the number of runs in a row that picked it, this one included.
    int streak = 0;
};

// What changed since the screen's previous run, from the journal.
struct ReportJournal {
    std::string previousRun;
    std::vector<ReportChange> added;
    std::vector<ReportChange> kept;
    std::vector<ReportChange> dropped;
};

// A sweep of the screen over history: its charts, its summary's lines and the warning it
// gives, if any.
struct ReportSweep {
    std::vector<ReportChart> charts;
    std::vector<std::string> summary;
    std::string warning;
};

// The name of a section in the order a report holds them, and its heading.
enum class ReportSection { Screen, Steps, Result, Picks, Overview, Changes, Sweep };
const char *sectionHeading(ReportSection section);

// Everything a report shows, in the order it shows it. The writers take it as it is; they
// compute nothing but the layout.
struct Report {
    std::string name;
    std::string description;
    std::string asOf;
    std::string ranAt;
    std::string programVersion;
    std::string source;
    ReportDataSummary data;

    // The steps as the command lines that reproduce the result, or a note where they are
    // not known.
    std::vector<std::string> steps;
    std::string stepsNote;

    ReportTable table;
    std::string rankedHeading;

    std::vector<ReportChart> pickCharts;
    std::vector<ReportChart> overviewCharts;
    std::optional<ReportJournal> journal;
    std::optional<ReportSweep> sweep;
    // Said in the picks' section where there are no pick charts to show, and why.
    std::string picksNote;

    // What could not be drawn or found, for the reader: said once, under the charts.
    std::vector<std::string> notes;

    // The picks' symbols (or names where a row has no symbol), in rank order.
    std::vector<std::string> picks;
};

} // namespace winnow

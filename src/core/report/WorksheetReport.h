// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "graphs/GraphCommand.h"
#include "report/Report.h"

#include <string>

namespace winnow {

class RowOperationDriver;

// The most pick charts a report draws.
inline constexpr int MostPickCharts = 20;

// What a report of a worksheet is made with.
struct WorksheetReportRequest {
    std::string name;
    std::string description;
    // The file the worksheet came from, as the user named it.
    std::string source;
    std::string programVersion;
    // When the report was made, as it is written ("2027-01-04 08:30 UTC").
    std::string ranAt;
    // The day the data is as of; empty: the last record date the charts read.
    std::string asOf;
    // The picks: the first issue rows in rank order, at most MostPickCharts.
    int pickCount = MostPickCharts;
    // The picks' rows, in order, where the caller knows which rows passed (a journal run);
    // empty: the first pickCount issue rows. At most pickCount of them are taken.
    std::vector<int> pickRows;
    // The column the rows are ranked by; 0: found from the rows' order (rankedColumnOf).
    int rankedColumn = 0;
    GraphParameters graphs;
    // The command lines that reproduce the result, when the caller knows them; else those of
    // the steps the worksheet keeps of what made it.
    std::vector<std::string> steps;
};

// The column a worksheet's issue rows are in the order of: of the columns from the eighth on
// that hold numbers (not dates), the first whose values run from the highest down or from the
// lowest up (not all equal, and not the rank-order numbers 1, 2, 3 ... a ranking may add), else the
// last that holds numbers; 0 when none does.
int rankedColumnOf(const Sheet &sheet);

// The number a cell's text holds, if it holds one and nothing else.
std::optional<double> cellNumber(std::string_view text);

// Builds the report of the driver's worksheet as it stands: the table of every issue row and
// column, the picks' price-volume charts with the index, the alpha-beta scatter of every row
// and the histogram of the ranked column. The charts' data comes from the graph commands'
// runs (graphCommandResult), as the chart windows get theirs; a chart whose run gives
// nothing is left out, and the report's notes say so.
Report buildWorksheetReport(const WorksheetReportRequest &request, RowOperationDriver &driver);

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/WorksheetReport.h"

#include "engine/NumberText.h"
#include "engine/RowOperationDriver.h"
#include "graphs/ChartDate.h"
#include "graphs/ChartText.h"
#include "screen/ScreenFile.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"
#include "worksheet/StoredDate.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace winnow {

namespace {

// Turns a ranked worksheet into a Report: its cells become the table, and graph commands run
// through the driver become the charts. buildWorksheetReport sets the order: issue rows and index
// row first, then the table, which also settles the picks, then the charts drawn from those rows.
// The pick rows and report.picks grow side by side and are read by the same position. Charted
// dates are collected while the index and the picks are charted, so the summary's dates and the
// default as-of date come after that. Charts that cannot be made leave a sentence in the notes.
std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Unlike trimmed, this keeps leading blanks. A text of blanks alone has no last character to keep
// and is erased from position 0.
std::string rightTrimmed(std::string text) {
    const std::size_t last = text.find_last_not_of(" \t");
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

// The folder, with its closing separator, that every row's data file lies in; empty when
// there is none or only the root.
std::string commonDirectory(const ReportTable &table) {
    const std::size_t column = IssueColumn::Path - 1;
    if (table.rows.empty())
        return {};
    // Starts from the first row's whole path and shortens it against each row, so the prefix can
    // only shrink.
    std::string prefix = table.rows.front().cells[column];
    for (const ReportRow &row : table.rows) {
        const std::string &path = row.cells[column];
        std::size_t common = 0;
        while (common < prefix.size() && common < path.size() && prefix[common] == path[common])
            ++common;
        prefix.resize(common);
        if (prefix.empty())
            return {};
    }
    // The common text may end inside a file name, so it is cut back to the last separator:
    // "/data/F1" and "/data/F2" share "/data/F", which becomes "/data/".
    const std::size_t separator = prefix.find_last_of("/\\");
    if (separator == std::string::npos || separator == 0)
        return {};
    return prefix.substr(0, separator + 1);
}

// The steps a worksheet keeps of what made it, as the command lines that do the same; a kept
// step that no longer reads as one is left out.
std::vector<std::string> recordedSteps(const Sheet &sheet) {
    std::vector<std::string> lines;
    for (const std::string &text : sheet.worksheetSteps()) {
        // The flag marks the first step kept, not the first one recorded: if the first text cannot
        // be read, the next readable step takes its place as the opening command.
        if (const std::optional<ScreenStep> step = ScreenFile::stepFromText(text))
            lines.push_back(stepCommandLine(*step, lines.empty()));
    }
    return lines;
}

// The issue rows in rank order: every row from 1 to the last issue row with a data type.
std::vector<int> issueRowsOf(const Sheet &sheet) {
    // Rows with a blank data type are skipped, so the result may have gaps, such as 1, 2, 4; a
    // position in this list is not a row number.
    std::vector<int> rows;
    const int last = countIssueRows(sheet);
    for (int row = 1; row <= last; ++row) {
        if (!trimmed(sheet.cellTextView(row, IssueColumn::DataType)).empty())
            rows.push_back(row);
    }
    return rows;
}

std::vector<std::optional<double>> columnNumbers(const Sheet &sheet, const std::vector<int> &rows,
                                                 int column) {
    // Cells that are not numbers stay as empty entries, so entry i belongs to rows[i] and the
    // length equals the number of rows.
    std::vector<std::optional<double>> numbers;
    numbers.reserve(rows.size());
    for (int row : rows)
        numbers.push_back(cellNumber(sheet.displayValue(row, column)));
    return numbers;
}

bool holdsNumbers(const std::vector<std::optional<double>> &numbers) {
    const auto count = std::count_if(numbers.begin(), numbers.end(),
                                     [](const std::optional<double> &n) { return n.has_value(); });
    // At least half of the entries must be numbers: 3 of 6 is enough, 2 of 5 is not. The first
    // test rejects an empty list, which would otherwise pass as 0 >= 0.
    return count > 0 && 2 * count >= static_cast<long>(numbers.size());
}

// True only for exactly 1, 2, 3 and so on from the first entry; one empty or different entry makes
// it false. Such a column merely numbers the rows.
bool isRankOrder(const std::vector<std::optional<double>> &numbers) {
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        if (!numbers[i] || *numbers[i] != static_cast<double>(i + 1))
            return false;
    }
    return !numbers.empty();
}

// Tells whether the numbers run one way, skipping empty entries and allowing ties: 5, 5, 3, 1
// passes, while 3, 1, 2 fails at the last step.
bool isMonotonic(const std::vector<std::optional<double>> &numbers) {
    int direction = 0;
    std::optional<double> previous;
    for (const std::optional<double> &number : numbers) {
        if (!number)
            continue;
        if (previous && *number != *previous) {
            const int step = *number > *previous ? 1 : -1;
            if (direction != 0 && step != direction)
                return false;
            direction = step;
        }
        previous = number;
    }
    // Direction is still 0 when no two values differed, so a constant column, a single number or
    // none at all does not count as sorted.
    return direction != 0;
}

// Falls back from the symbol to the name and then to "row N", so a pick or a plotted point always
// has a label that is not empty.
std::string symbolOf(const Sheet &sheet, int row) {
    std::string symbol = trimmed(sheet.cellTextView(row, IssueColumn::Symbol));
    if (symbol.empty())
        symbol = trimmed(sheet.cellTextView(row, IssueColumn::Name));
    if (symbol.empty())
        symbol = "row " + std::to_string(row);
    return symbol;
}

// A 64-bit FNV-1a hash of the issue rows' identifying cells, in row order.
std::string rowsFingerprint(const Sheet &sheet, const std::vector<int> &rows) {
    std::uint64_t hash = 14695981039346656037ULL;
    const auto add = [&hash](std::string_view text) {
        for (char character : text) {
            hash ^= static_cast<unsigned char>(character);
            hash *= 1099511628211ULL;
        }
        // A separator is mixed in after every cell, so that moving text across a cell border
        // changes what is hashed: "AB", "C" and "A", "BC" would otherwise feed in the same bytes.
        hash ^= 0x1f;
        hash *= 1099511628211ULL;
    };
    for (int row : rows) {
        for (int column = IssueColumn::DataType; column <= IssueColumn::Name; ++column)
            add(sheet.cellTextView(row, column));
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Goes through the date's whole-number text because calendarDateOf reads text; a number it does
// not accept as a date is shown as that plain number.
std::string dateTextOf(float date) {
    std::string token = formatFixed(date, 0);
    if (const std::optional<CalendarDate> calendar = calendarDateOf(token))
        return isoDateText(*calendar);
    return token;
}

// The earliest and latest dates over all charts passed to include. Both ends stay empty until a
// usable point is met, so a caller must test them before reading.
struct DateRange {
    std::optional<float> first;
    std::optional<float> last;

    void include(const ChartData &chart) {
        for (const PriceVolumePoint &point : chart.graph.priceVolumePoints) {
            // Dates that are not finite, zero or negative are passed over; a zero would otherwise
            // become the first date of the range.
            if (!std::isfinite(point.date) || point.date <= 0.0f)
                continue;
            if (!first || point.date < *first)
                first = point.date;
            if (!last || point.date > *last)
                last = point.date;
        }
    }
};

std::string priceDescription(const std::string &symbol, const ChartData &chart, bool withIndex) {
    const std::vector<PriceVolumePoint> &points = chart.graph.priceVolumePoints;
    // The text covers the first count points, not necessarily the whole list, so last close, low
    // and high all stop at count. The early return for zero also keeps front() and count - 1 from
    // being used on an empty list.
    const std::size_t count = drawnCount(points, chart.PointCount);
    if (count == 0)
        return "No records of " + symbol + ".";
    float low = drawnValue(points.front().close);
    float high = low;
    for (std::size_t i = 0; i < count; ++i) {
        low = std::min(low, drawnValue(points[i].close));
        high = std::max(high, drawnValue(points[i].close));
    }
    std::string text = "Closing prices and volumes of " + symbol + " over " +
                       std::to_string(count) + " records from " + dateTextOf(points.front().date) +
                       " to " + dateTextOf(points[count - 1].date) + ": first close " +
                       formatFixed(drawnValue(points.front().close), 2) + ", last " +
                       formatFixed(drawnValue(points[count - 1].close), 2) + ", low " +
                       formatFixed(low, 2) + ", high " + formatFixed(high, 2) + ".";
    if (withIndex)
        text += " The index is drawn over it, rebased to the first close.";
    return text;
}

// The alpha or beta of every issue row, from a histogram run: one entry per issue row that
// the run computed, in row order.
std::vector<std::optional<double>> histogramValues(const std::optional<ChartData> &chart,
                                                   std::size_t rowCount) {
    std::vector<std::optional<double>> values(rowCount);
    // A missing chart or one of another length gives rowCount empty values, not a shorter list, so
    // callers can index alphas and betas alike up to rowCount.
    if (!chart || chart->graph.histogramEntries.size() != rowCount)
        return values;
    for (std::size_t i = 0; i < rowCount; ++i) {
        const HistogramEntry &entry = chart->graph.histogramEntries[i];
        // Undefined ratios are written as huge numbers; they have no place on the plot.
        if (!entry.isError && std::isfinite(entry.value) && std::fabs(entry.value) < 99999990.0f)
            values[i] = entry.value;
    }
    return values;
}

} // namespace

// Reads a cell as a number only if the whole text is one, apart from blanks around it: " 12.5 "
// gives 12.5, while "12.5%" or "12 a" gives nothing. The words "nan" and "inf", which strtod
// accepts, are refused by the finite test.
std::optional<double> cellNumber(std::string_view text) {
    const std::string value = trimmed(text);
    if (value.empty())
        return std::nullopt;
    char *end = nullptr;
    const double number = std::strtod(value.c_str(), &end);
    if (end != value.c_str() + value.size() || !std::isfinite(number))
        return std::nullopt;
    return number;
}

// Guesses the column the sheet was sorted by: the first column from FirstDate on, dates aside,
// whose numbers run one way down the rows. Without one, the last numeric column that is not a
// plain row count is taken; 0 means none was found.
int rankedColumnOf(const Sheet &sheet) {
    const std::vector<int> allRows = issueRowsOf(sheet);
    const int index = findIndexRow(sheet);
    // The index row is left out because its value need not follow the order of the ranked issues
    // and could make a sorted column look unsorted.
    std::vector<int> rows;
    std::copy_if(allRows.begin(), allRows.end(), std::back_inserter(rows),
                 [index](int row) { return row != index; });
    int lastNumeric = 0;
    for (int column = IssueColumn::FirstDate; column <= sheet.lastUsedColumn(); ++column) {
        if (isDateColumnHeading(sheet.columnHeading(column)))
            continue;
        const std::vector<std::optional<double>> numbers = columnNumbers(sheet, rows, column);
        if (!holdsNumbers(numbers))
            continue;
        // This test must come before the one for sorted values: 1, 2, 3 also runs one way and
        // would be returned as the ranked column.
        if (isRankOrder(numbers))
            continue;
        if (isMonotonic(numbers))
            return column;
        lastNumeric = column;
    }
    return lastNumeric;
}

namespace {

// The table's headings, and which of its columns hold dates and which numbers.
std::vector<bool> addTableColumns(const Sheet &sheet, const std::vector<int> &rows, int lastColumn,
                                  ReportTable &table) {
    std::vector<bool> dateColumns;
    for (int column = 1; column <= lastColumn; ++column) {
        std::string heading = sheet.columnHeading(column);
        table.headings.push_back(heading);
        dateColumns.push_back(isDateColumnHeading(heading));
        // A date column is never numeric, even though its cells may read as numbers. Periodicity,
        // symbol and name are ruled out by position, since a symbol made of digits would pass
        // holdsNumbers.
        const bool numeric = !dateColumns.back() && column >= IssueColumn::RecordLength &&
                             column != IssueColumn::Periodicity && column != IssueColumn::Symbol &&
                             column != IssueColumn::Name &&
                             holdsNumbers(columnNumbers(sheet, rows, column));
        table.numeric.push_back(numeric);
    }
    return dateColumns;
}

std::vector<std::string> reportCellsOf(const Sheet &sheet, int row, int lastColumn,
                                       const std::vector<bool> &dateColumns) {
    std::vector<std::string> cells;
    cells.reserve(static_cast<std::size_t>(lastColumn));
    // The blanks that pad the vendors' names show as nothing and are left out.
    // Date columns as the desktop shows them, as days, written the one way every reader
    // reads alike and that sorts as text.
    for (int column = 1; column <= lastColumn; ++column) {
        std::string text = rightTrimmed(sheet.displayText(row, column));
        // The flags start at 0 and the columns at 1. A cell in a date column that does not read as
        // a date keeps its text as displayed.
        if (dateColumns[static_cast<std::size_t>(column - 1)]) {
            if (const std::optional<CalendarDate> date = calendarDateOf(text))
                text = isoDateText(*date);
        }
        cells.push_back(std::move(text));
    }
    return cells;
}

// Every issue row into the table, the picks among them marked and named in the report;
// returns the picks' rows.
std::vector<int> addTableRows(const WorksheetReportRequest &request, const Sheet &sheet,
                              const std::vector<int> &rows, int indexRow, int lastColumn,
                              const std::vector<bool> &dateColumns, Report &report) {
    // Limits the picks to between 0 and MostPickCharts, whatever number the request asks for,
    // since each one leads to a chart run.
    int picksLeft = std::clamp(request.pickCount, 0, MostPickCharts);
    std::vector<int> pickRows;
    for (int row : rows) {
        ReportRow reportRow;
        reportRow.heading = sheet.rowHeading(row);
        reportRow.index = row == indexRow;
        // An empty list in the request means any row may be a pick, so the top rows are taken. A
        // filled list restricts the picks to its rows, still in rank order and still within the
        // count.
        const bool named = request.pickRows.empty() ||
                           std::find(request.pickRows.begin(), request.pickRows.end(), row) !=
                               request.pickRows.end();
        // The index row is never a pick and uses up no place: with three picks allowed and the
        // index in row 2, issue rows 1, 3 and 4 are picked.
        reportRow.pick = !reportRow.index && named && picksLeft > 0;
        if (reportRow.pick) {
            --picksLeft;
            pickRows.push_back(row);
            report.picks.push_back(symbolOf(sheet, row));
        }
        reportRow.cells = reportCellsOf(sheet, row, lastColumn, dateColumns);
        report.table.rows.push_back(std::move(reportRow));
    }
    return pickRows;
}

// The picks' charts, each with the index's closes; dates grows to every record charted.
void addPickCharts(const WorksheetReportRequest &request, RowOperationDriver &driver,
                   const std::vector<int> &pickRows, const std::optional<ChartData> &index,
                   DateRange &dates, Report &report) {
    const Sheet &sheet = driver.sheet();
    for (std::size_t pick = 0; pick < pickRows.size(); ++pick) {
        const int row = pickRows[pick];
        // Each pick is charted by a run of its own, and a failed run costs only that chart: a note
        // names the symbol and the loop goes on.
        std::optional<ChartData> chart =
            graphCommandResult(GraphCommandKind::PriceVolume, driver, request.graphs, row).chart;
        const std::string &symbol = report.picks[pick];
        if (!chart || chart->graph.priceVolumePoints.empty()) {
            report.notes.push_back("No price chart of " + symbol +
                                   ": its prices could not be read.");
            continue;
        }
        dates.include(*chart);
        ReportChart drawn;
        drawn.kind = ReportChartKind::PickPrice;
        const std::string name = trimmed(sheet.cellTextView(row, IssueColumn::Name));
        // The number is the pick's place among the picks, not among the charts drawn, so if the
        // second pick has no prices the titles go from 1 to 3. The name is left out where it would
        // only repeat the symbol.
        drawn.title = std::to_string(pick + 1) + ". " + symbol +
                      (name.empty() || name == symbol ? std::string() : " - " + name);
        drawn.description = priceDescription(symbol, *chart, index.has_value());
        // The chart is moved here, so the date range and the description have to be taken from it
        // before this step. The index is copied, as every pick needs it.
        drawn.issue = std::move(*chart);
        drawn.index = index;
        report.pickCharts.push_back(std::move(drawn));
    }
}

// Alpha against beta of every row, from the two histograms' runs over the issue rows.
void addAlphaBetaScatter(const WorksheetReportRequest &request, RowOperationDriver &driver,
                         int indexRow, const std::vector<int> &pickRows,
                         const std::optional<ChartData> &index, Report &report) {
    const std::optional<ChartData> alphaChart =
        graphCommandResult(GraphCommandKind::AlphaHistogram, driver, request.graphs, 1).chart;
    const std::optional<ChartData> betaChart =
        graphCommandResult(GraphCommandKind::BetaHistogram, driver, request.graphs, 1).chart;
    // Both runs go over the same issue rows, one entry a row.
    const auto rowCount = static_cast<std::size_t>(alphaChart ? alphaChart->PointCount : 0);
    const std::vector<std::optional<double>> alphas = histogramValues(alphaChart, rowCount);
    const std::vector<std::optional<double>> betas = histogramValues(betaChart, rowCount);
    ReportChart scatter;
    scatter.kind = ReportChartKind::RowScatter;
    scatter.title = "Alpha and beta of every row against " +
                    std::string(nameText(index ? index->graph.IssueName : "the index"));
    scatter.height = 420;
    scatter.scatter.title = scatter.title;
    scatter.scatter.acrossCaption = "Beta";
    scatter.scatter.upCaption = "Alpha";
    int marked = 0;
    for (std::size_t i = 0; i < rowCount && i < alphas.size(); ++i) {
        // Entry i is taken as sheet row i + 1, which is what ties a point to its symbol and to the
        // pick rows.
        const int row = static_cast<int>(i) + 1;
        // A point needs both values; the index row is left out, being what the others are measured
        // against.
        if (row == indexRow || !alphas[i] || !betas[i])
            continue;
        const bool pick = std::find(pickRows.begin(), pickRows.end(), row) != pickRows.end();
        marked += pick ? 1 : 0;
        scatter.scatter.points.push_back(
            {symbolOf(driver.sheet(), row), *betas[i], *alphas[i], pick});
    }
    scatter.description = "Alpha (up) against beta (across) of " +
                          std::to_string(scatter.scatter.points.size()) + " rows; the " +
                          std::to_string(marked) + " picks are marked and labelled.";
    if (scatter.scatter.points.empty())
        report.notes.push_back("No row has both an alpha and a beta to plot.");
    else
        report.overviewCharts.push_back(std::move(scatter));
}

// The histogram of the ranked column over the issue rows but the index.
void addRankedHistogram(const Sheet &sheet, const std::vector<int> &rows, int indexRow, int ranked,
                        Report &report) {
    report.rankedHeading = sheet.columnHeading(ranked);
    // A column without a heading is named by its number, as the name goes into the title, the
    // caption and the description.
    if (report.rankedHeading.empty())
        report.rankedHeading = "Column " + std::to_string(ranked);
    ReportChart histogram;
    histogram.kind = ReportChartKind::RankedHistogram;
    histogram.title = "Distribution of " + report.rankedHeading;
    histogram.histogram.title = histogram.title;
    histogram.histogram.caption = report.rankedHeading;
    for (int row : rows) {
        if (row == indexRow)
            continue;
        if (const std::optional<double> value = cellNumber(sheet.displayValue(row, ranked)))
            histogram.histogram.values.push_back(*value);
    }
    // The bins are counted here for the description's figures, while the chart itself is given the
    // plain values.
    const ValueBins bins = ValueBins::count(histogram.histogram.values);
    histogram.description = "Histogram of " + report.rankedHeading + " over " +
                            std::to_string(bins.total) + " rows, in " +
                            std::to_string(bins.counts.size()) + " bins from " +
                            formatFixed(bins.low, bins.decimals) + " in steps of " +
                            formatFixed(bins.width, bins.decimals) + ".";
    report.overviewCharts.push_back(std::move(histogram));
}

} // namespace

Report buildWorksheetReport(const WorksheetReportRequest &request, RowOperationDriver &driver) {
    const Sheet &sheet = driver.sheet();
    Report report;
    report.name = request.name;
    report.description = request.description;
    report.source = request.source;
    report.programVersion = request.programVersion;
    report.ranAt = request.ranAt;
    // Steps given in the request win over those the sheet recorded. The note is written only when
    // neither source has one.
    report.steps = request.steps.empty() ? recordedSteps(sheet) : request.steps;
    if (report.steps.empty())
        report.stepsNote = "The worksheet does not record the steps that made it.";

    const std::vector<int> rows = issueRowsOf(sheet);
    const int indexRow = findIndexRow(sheet);
    // Tells the driver which row is the index, or -1 for none, before any of the graph commands
    // below run through it.
    driver.setIndexRow(indexRow >= 1 ? indexRow : -1);

    // The table: every used column, every issue row.
    ReportTable &table = report.table;
    // The table reaches at least to the Name column, even where the sheet uses fewer; cells,
    // headings and flags are all made for this same number of columns.
    const int lastColumn = std::max(sheet.lastUsedColumn(), IssueColumn::Name);
    const std::vector<bool> dateColumns = addTableColumns(sheet, rows, lastColumn, table);
    const std::vector<int> pickRows =
        addTableRows(request, sheet, rows, indexRow, lastColumn, dateColumns, report);
    table.directoryPrefix = commonDirectory(table);
    // The prefix is known only once all rows are in the table, so the cells are shortened in a
    // second pass. Prefix and shortened cell together give the full path again.
    if (!table.directoryPrefix.empty()) {
        for (ReportRow &row : table.rows)
            row.cells[IssueColumn::Path - 1].erase(0, table.directoryPrefix.size());
    }

    ReportDataSummary &data = report.data;
    // The index row stands among the issue rows but is not counted as an issue: 51 rows with an
    // index make 50.
    data.issueCount = static_cast<int>(rows.size()) - (indexRow >= 1 ? 1 : 0);
    data.fingerprint = rowsFingerprint(sheet, rows);
    data.basis = "the worksheet's issue rows; dates of the records charted";

    DateRange dates;
    std::optional<ChartData> index;
    // The index is charted before the picks because its closes go into each pick's chart. If it
    // cannot be read, a note says so and the picks are drawn without it.
    if (indexRow >= 1) {
        index = graphCommandResult(GraphCommandKind::PriceVolume, driver, request.graphs, indexRow)
                    .chart;
        if (index)
            dates.include(*index);
        else
            report.notes.push_back("The index row's prices could not be read.");
    }
    addPickCharts(request, driver, pickRows, index, dates, report);
    if (dates.first)
        data.firstDate = dateTextOf(*dates.first);
    if (dates.last)
        data.lastDate = dateTextOf(*dates.last);
    // Without a date in the request the report is as of the last record charted, so this has to
    // follow the index and pick charts. It stays empty if they gave no date.
    report.asOf = request.asOf.empty() ? data.lastDate : request.asOf;

    if (indexRow >= 1 && !rows.empty())
        addAlphaBetaScatter(request, driver, indexRow, pickRows, index, report);
    else
        report.notes.push_back("The worksheet has no index row: no alpha-beta scatter.");

    // A column named in the request is used as it is; otherwise it is worked out from the sheet.
    // The test below also catches a number beyond the table's last column and the 0 that means no
    // column was found.
    const int ranked = request.rankedColumn > 0 ? request.rankedColumn : rankedColumnOf(sheet);
    if (ranked > 0 && ranked <= lastColumn)
        addRankedHistogram(sheet, rows, indexRow, ranked, report);
    else
        report.notes.push_back("No column holds numbers to rank by: no histogram.");
    return report;
}

} // namespace winnow

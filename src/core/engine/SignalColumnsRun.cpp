// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SignalColumnsRun.h"

#include "app/DataType.h"
#include "app/UserInteraction.h"
#include "engine/EngineTexts.h"
#include "engine/OperationCatalog.h"
#include "engine/OperationState.h"
#include "engine/PriceComputation.h"
#include "engine/RerunColumns.h"
#include "engine/RowWorkerPool.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <algorithm>
#include <optional>
#include <string>

namespace winnow {

// Computes a run's rows on worker threads, delivers them one by one into the worksheet or the
// run's state, and then closes the run in steps. computeRows hands each row's outcomes to a sink.
// deliver writes that row and moves rowsDelivered on, which is where a resumed run picks up. Graph
// runs and filter runs branch off inside deliver and beginFinish; a plain column run goes on to
// settle its columns, one for each finishStep. The steps share Data. The finish releases the
// index, so rows have to be computed and delivered before it.
SignalRowCells::SignalRowCells() = default;
SignalRowCells::SignalRowCells(int rowNumber, std::vector<CellOutcome> outcomes)
    : row(rowNumber)
    , cells(std::move(outcomes)) {}
SignalRowCells::~SignalRowCells() = default;
SignalRowCells::SignalRowCells(SignalRowCells &&) noexcept = default;
SignalRowCells &SignalRowCells::operator=(SignalRowCells &&) noexcept = default;

// Everything a run of signal columns carries from its start to its finish.
struct SignalColumnsRun::Data : SignalRunInputs {
    // Not owned: delivering and finishing go through this pointer, so the host has to outlive the
    // run.
    SignalRunHost *host = nullptr;
    // Whether the pre-pass has been done, and the layout it leaves for the driver.
    bool located = false;
    FieldLayout endLayout;
    // Number of the last row delivered, counted from 1, so it is also the count of rows done as
    // long as rows arrive in order.
    int rowsDelivered = 0;
    // Makes a further finishStep return true at once instead of settling or keeping rows twice.
    bool finished = false;
    // The last computation's item count and text, as the column-by-column run leaves them;
    // the passes and graph data of the last column. A filter's run does without them.
    std::vector<std::optional<int>> lastPointCount;
    std::vector<std::optional<std::string>> lastText;
    // Stays unset when no row of a known type was delivered; the state's issue name is then left
    // as it was.
    std::optional<std::string> lastIssueName;
    // A signal filter's run: the rows that passed, kept at its finish.
    std::vector<bool> passed;
    // The finish in steps: the columns still to settle, and what the run returns.
    std::optional<RerunSettling> settling;
    int result = 0;
};

SignalColumnsRun::SignalColumnsRun(SignalRunHost &host, SignalRunInputs inputs)
    : m_data(std::make_unique<Data>()) {
    Data &run = *m_data;
    // Moves the inputs into the base part of Data. The sizes below are therefore read from run, as
    // inputs is already emptied.
    static_cast<SignalRunInputs &>(run) = std::move(inputs);
    run.host = &host;
    run.lastPointCount.resize(run.columns.size());
    run.lastText.resize(run.columns.size());
    // Indexed by the row number itself, so slot 0 goes unused: 3 rows need 4 flags.
    if (run.filter)
        run.passed.assign(static_cast<std::size_t>(std::max(run.rowCount, 0)) + 1, false);
}

SignalColumnsRun::~SignalColumnsRun() = default;

int SignalColumnsRun::rowCount() const {
    return m_data->rowCount;
}

int SignalColumnsRun::rowsDelivered() const {
    return m_data->rowsDelivered;
}

// keepGoing is asked only during the pre-pass; once rows are being computed, a stop comes through
// the sink's answer. Returns true when there was nothing left to compute.
bool SignalColumnsRun::computeRows(int firstRow, int threads,
                                   const std::function<bool()> &keepGoing,
                                   const std::function<bool(SignalRowCells &&)> &sink) {
    Data &run = *m_data;
    // Done once per run. A stopped pre-pass leaves located false, and since it works on a copy of
    // startLayout, the next call repeats it from the same layout.
    if (run.anyPass && !run.located) {
        FieldLayout layout = run.startLayout;
        RunFileLookup lookup = run.lookup;
        lookup.threads = std::max(threads, 1);
        if (!locateRunFiles(run.rows, layout, lookup, keepGoing))
            return false;
        run.endLayout = layout;
        run.located = true;
    }
    const int first = std::max(firstRow, 1);
    // Pool items count from 0 and rows from 1: with 100 rows and firstRow 41, count is 60 and item
    // 0 is row 41. With firstRow 101 it is 0 and no worker is needed.
    const int count = run.rowCount - first + 1;
    if (count <= 0)
        return true;
    const LoadedIndex *index = run.indexNeeded ? run.index.get() : nullptr;
    FileOperations &files = *run.lookup.files;
    bool stopped = false;
    RowWorkerPool::runWithState<std::vector<CellOutcome>>(
        count, threads, [] { return IssueRowBuffers(); },
        [&](IssueRowBuffers &buffers, int i) {
            const int row = first + i;
            const IssueRowInput &input = run.rows[static_cast<std::size_t>(row) - 1];
            // An empty vector is the mark for an unknown data type; the deliver methods test for
            // it before they read a cell.
            if (input.issue.DataType == DataType::Unknown)
                return std::vector<CellOutcome>();
            return computeIssueRow(input, run.requests, index, files, buffers);
        },
        [&](int i, std::vector<CellOutcome> &&cells) {
            if (!sink(SignalRowCells(first + i, std::move(cells)))) {
                // A refusal at the last item does not count as a stop: with count 60, item 10 sets
                // stopped, item 59 leaves it false.
                stopped = i + 1 < count;
                return false;
            }
            return true;
        },
        ComputedRowsPerClaim);
    return !stopped;
}

// Takes rows in ascending order, because rowsDelivered is set to the row's number rather than
// counted up. A graph row leaves before the worksheet is touched.
void SignalColumnsRun::deliver(SignalRowCells &&result) {
    Data &run = *m_data;
    if (run.graph != GraphRunKind::None) {
        deliverGraphRow(std::move(result));
        return;
    }
    Sheet &sheet = run.host->runSheet();
    const int row = result.row;
    // With firstColumn 5 and 3 columns, the cells go into columns 5 to 7, so 7 are reserved.
    const std::size_t columnCount = run.columns.size();
    // Room for the row's cells up to the run's last column at once, rather than growing the
    // row one cell at a time.
    sheet.reserveCells(row, run.firstColumn - 1 + static_cast<int>(columnCount));
    if (run.filter) {
        deliverMargin(std::move(result));
        return;
    }
    if (result.cells.empty()) {
        for (std::size_t k = 0; k < columnCount; ++k)
            sheet.setCellText(row, run.firstColumn + static_cast<int>(k),
                              EngineText::UnknownDataTypeCell);
    } else {
        run.lastIssueName = run.rows[static_cast<std::size_t>(row - 1)].issue.Name;
        for (std::size_t k = 0; k < columnCount; ++k) {
            const CellOutcome &cell = result.cells[k];
            // A cell that did not run clears its text and also sets lastText to empty, while
            // lastPointCount keeps the value of an earlier row.
            const std::string text = cell.ran ? cell.output.ResultText : std::string();
            sheet.setCellText(row, run.firstColumn + static_cast<int>(k), text);
            run.lastText[k] = text;
            if (cell.ran)
                run.lastPointCount[k] = cell.output.PointCount;
        }
        // The state takes the output of the last column alone, as if the columns had been run one
        // after another.
        if (result.cells.back().ran)
            mergeComputationOutput(result.cells.back().output, run.host->runState());
    }
    run.rowsDelivered = row;
}

void SignalColumnsRun::deliverMargin(SignalRowCells &&result) {
    Data &run = *m_data;
    Sheet &sheet = run.host->runSheet();
    OperationState &state = run.host->runState();
    const int row = result.row;
    // Set before the early return below, so a row of unknown type still counts as delivered.
    run.rowsDelivered = row;
    if (result.cells.empty()) {
        sheet.setCellText(row, run.firstColumn, EngineText::UnknownDataTypeCell);
        return;
    }
    state.graph.IssueName = run.rows[static_cast<std::size_t>(row - 1)].issue.Name;
    const CellOutcome &cell = result.cells.front();
    state.ResultText = cell.ran ? cell.output.ResultText : std::string();
    if (cell.ran)
        mergeComputationOutput(cell.output, state);
    sheet.setCellText(row, run.firstColumn, state.ResultText);
    // A row of unknown type returned above and keeps its initial false, so it does not pass.
    run.passed[static_cast<std::size_t>(row)] = cell.ran && cell.output.PassCount > 0;
}

// Writes no cell: the outcome goes into the run's state, and an unknown type is told to the user
// by a message.
void SignalColumnsRun::deliverGraphRow(SignalRowCells &&result) {
    Data &run = *m_data;
    OperationState &state = run.host->runState();
    run.rowsDelivered = result.row;
    if (result.cells.empty()) {
        UserInteraction &user = run.host->runUser();
        user.beep();
        user.showMessage(EngineText::UnknownDataTypeMessage, UserInteraction::Icon::Exclamation);
        return;
    }
    const CellOutcome &cell = result.cells.front();
    if (run.graph == GraphRunKind::Histogram) {
        state.graph.IssueName = run.rows[static_cast<std::size_t>(result.row - 1)].issue.Name;
        state.ResultText = cell.ran ? cell.output.ResultText : std::string();
    }
    if (cell.ran)
        mergeComputationOutput(cell.output, state);
}

// Takes every step in one go, for a caller that need not give other events a turn between columns.
int SignalColumnsRun::finish() {
    while (!finishStep()) {
    }
    return m_data->result;
}

bool SignalColumnsRun::finishStep() {
    Data &run = *m_data;
    if (run.finished)
        return true;
    SignalRunHost &host = *run.host;
    const Sheet::ChangeBatch changes(host.runSheet());
    // The first call only prepares: a column run then has settling set and returns false, while
    // filter and graph runs are already finished.
    if (!run.settling) {
        beginFinish();
        // A filter's run is done once it has kept its passing rows.
        return run.finished;
    }
    // True means a column was settled and another call is needed; the closing work below waits for
    // the call that finds none left.
    if (settleNextRerunColumn(host.runSheet(), *run.settling, host.runColumnParameters()))
        return false;
    run.finished = true;
    host.runUser().setWaitCursor(false);
    run.index.reset();
    run.result = complete() ? 1 : 0;
    return true;
}

void SignalColumnsRun::beginFinish() {
    Data &run = *m_data;
    SignalRunHost &host = *run.host;
    OperationState &state = host.runState();
    const std::size_t columnCount = run.columns.size();
    if (run.located)
        host.keepRunLayout(run.endLayout);
    if (run.filter) {
        run.index.reset();
        run.finished = true;
        run.result = keepFilteredRows();
        return;
    }
    if (run.graph != GraphRunKind::None) {
        run.index.reset();
        run.finished = true;
        if (!complete())
            run.result = 0;
        else
            run.result = run.graph == GraphRunKind::Histogram ? host.finishRunOperation() : 1;
        return;
    }
    // Counts down without the unsigned index wrapping: 3 columns give 2, 1, 0, and none gives no
    // turn. The last column holding a value wins, so counts of 12, 7 and unset leave 7.
    for (std::size_t k = columnCount; k-- > 0;) {
        if (run.lastPointCount[k]) {
            state.PointCount = *run.lastPointCount[k];
            break;
        }
    }
    // An empty text counts as set here, so a last column that did not run leaves an empty
    // ResultText.
    for (std::size_t k = columnCount; k-- > 0;) {
        if (run.lastText[k]) {
            state.ResultText = *run.lastText[k];
            break;
        }
    }
    if (run.lastIssueName)
        state.graph.IssueName = *run.lastIssueName;
    const std::vector<std::size_t> placed = host.placeRunColumns(run.firstColumn, run.headings);
    // A rerun of a signal replaces its earlier column, or says its other parameters.
    std::vector<std::string> placedHeadings;
    // Filled in step with placedHeadings: the same position in both describes the same column.
    std::vector<std::string> placedParameters;
    for (std::size_t k : placed) {
        placedHeadings.push_back(run.headings[k]);
        placedParameters.push_back(parameterText(run.columns[k].period.has_value(),
                                                 run.requests[k].parameters.Period,
                                                 run.requests[k].parameters.DataPoints));
    }
    run.settling = startRerunSettling(host.runSheet(), run.firstColumn, host.runRowCount(),
                                      std::move(placedHeadings), std::move(placedParameters));
}

int SignalColumnsRun::keepFilteredRows() {
    Data &run = *m_data;
    // The flags go over whole, still indexed by row number with slot 0 unused.
    if (complete())
        return run.host->keepRunPassingRows(run.columns.front().operation, run.passed);
    // A run that ended before its last row (its thread failed) does not know which of the
    // rows after the last delivered one pass: every row stays where it is, and the margins
    // written go as an unkept filter column goes.
    run.host->runSheet().clearRange(1, run.firstColumn, Sheet::MaxRows, run.firstColumn);
    return 0;
}

} // namespace winnow

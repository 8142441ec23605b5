#include "engine/SignalColumnsRun.h"

#include "app/DataType.h"
#include "app/UserInteraction.h"
#include "engine/EngineState.h"
#include "engine/EngineTexts.h"
#include "engine/OperationCatalog.h"
#include "engine/ParameterCheck.h"
#include "engine/PriceComputation.h"
#include "engine/RerunColumns.h"
#include "engine/RowWorkerPool.h"
#include "marketdata/PriceFileCache.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <algorithm>
#include <optional>
#include <string>

namespace winnow {

SignalRowCells::SignalRowCells() = default;
SignalRowCells::SignalRowCells(int rowNumber, std::vector<CellOutcome> outcomes)
    : row(rowNumber)
    , cells(std::move(outcomes)) {}
SignalRowCells::~SignalRowCells() = default;
SignalRowCells::SignalRowCells(SignalRowCells &&) noexcept = default;
SignalRowCells &SignalRowCells::operator=(SignalRowCells &&) noexcept = default;

// Everything a run of signal columns carries from its start to its finish.
struct SignalColumnsRun::Data {
    RowOperationDriver *driver = nullptr;
    std::vector<SignalColumn> columns;
    std::vector<std::string> headings;
    std::vector<ColumnRequest> requests;
    std::vector<IssueRowInput> rows;
    // Whether the rows need the pre-pass over their files, and whether it has been done.
    bool anyPass = false;
    bool located = false;
    // The layout the pre-pass starts from, and the one it leaves for the engine.
    FieldLayout startLayout;
    FieldLayout endLayout;
    std::unique_ptr<LoadedIndex> index;
    bool indexNeeded = false;
    RunFileLookup lookup;
    FileOperations *files = nullptr;
    int firstColumn = 0;
    int rowCount = 0;
    int rowsDelivered = 0;
    bool finished = false;
    // The last computation's item count and text, as the column-by-column run leaves them;
    // the passes and graph data of the last column. A filter's run does without them.
    std::vector<std::optional<int>> lastPointCount;
    std::vector<std::optional<std::string>> lastText;
    std::optional<std::string> lastIssueName;
    // A signal filter's run: its one column holds the margins, and the rows that passed are
    // kept at its finish.
    bool filter = false;
    std::string filterName;
    std::vector<bool> passed;
    // The finish in steps: the columns still to settle, and what the run returns.
    std::optional<RerunSettling> settling;
    int result = 0;
};

SignalColumnsRun::SignalColumnsRun(std::unique_ptr<Data> data)
    : m_data(std::move(data)) {}

SignalColumnsRun::~SignalColumnsRun() = default;

int SignalColumnsRun::rowCount() const {
    return m_data->rowCount;
}

int SignalColumnsRun::rowsDelivered() const {
    return m_data->rowsDelivered;
}

bool SignalColumnsRun::computeRows(int firstRow, int threads,
                                   const std::function<bool()> &keepGoing,
                                   const std::function<bool(SignalRowCells &&)> &sink) {
    Data &run = *m_data;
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
    const int count = run.rowCount - first + 1;
    if (count <= 0)
        return true;
    const LoadedIndex *index = run.indexNeeded ? run.index.get() : nullptr;
    FileOperations &files = *run.files;
    bool stopped = false;
    RowWorkerPool::runWithState<std::vector<CellOutcome>>(
        count, threads, [] { return IssueRowBuffers(); },
        [&](IssueRowBuffers &buffers, int i) {
            const int row = first + i;
            const IssueRowInput &input = run.rows[static_cast<std::size_t>(row) - 1];
            if (input.issue.DataType == DataType::Unknown)
                return std::vector<CellOutcome>();
            return computeIssueRow(input, run.requests, index, files, buffers);
        },
        [&](int i, std::vector<CellOutcome> &&cells) {
            if (!sink(SignalRowCells(first + i, std::move(cells)))) {
                stopped = i + 1 < count;
                return false;
            }
            return true;
        },
        ComputedRowsPerClaim);
    return !stopped;
}

void SignalColumnsRun::deliver(SignalRowCells &&result) {
    Data &run = *m_data;
    Sheet &sheet = *run.driver->m_sheet;
    const int row = result.row;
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
            const std::string text = cell.ran ? cell.output.ResultText : std::string();
            sheet.setCellText(row, run.firstColumn + static_cast<int>(k), text);
            run.lastText[k] = text;
            if (cell.ran)
                run.lastPointCount[k] = cell.output.PointCount;
        }
        if (result.cells.back().ran)
            mergeComputationOutput(result.cells.back().output, *run.driver->m_state);
    }
    run.rowsDelivered = row;
}

void SignalColumnsRun::deliverMargin(SignalRowCells &&result) {
    Data &run = *m_data;
    Sheet &sheet = *run.driver->m_sheet;
    EngineState &state = *run.driver->m_state;
    const int row = result.row;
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
    run.passed[static_cast<std::size_t>(row)] = cell.ran && cell.output.PassCount > 0;
}

int SignalColumnsRun::finish() {
    while (!finishStep()) {
    }
    return m_data->result;
}

bool SignalColumnsRun::finishStep() {
    Data &run = *m_data;
    if (run.finished)
        return true;
    RowOperationDriver &driver = *run.driver;
    const Sheet::ChangeBatch changes(*driver.m_sheet);
    if (!run.settling) {
        beginFinish();
        // A filter's run is done once it has kept its passing rows.
        return run.finished;
    }
    if (settleNextRerunColumn(*driver.m_sheet, *run.settling, driver.m_columnParameters))
        return false;
    run.finished = true;
    driver.m_user->setWaitCursor(false);
    run.index.reset();
    run.result = complete() ? 1 : 0;
    return true;
}

void SignalColumnsRun::beginFinish() {
    Data &run = *m_data;
    RowOperationDriver &driver = *run.driver;
    EngineState &state = *driver.m_state;
    const std::size_t columnCount = run.columns.size();
    if (run.located)
        driver.m_issueLayout = run.endLayout;
    if (run.filter) {
        run.index.reset();
        run.finished = true;
        run.result = keepFilteredRows();
        return;
    }
    for (std::size_t k = columnCount; k-- > 0;) {
        if (run.lastPointCount[k]) {
            state.PointCount = *run.lastPointCount[k];
            break;
        }
    }
    for (std::size_t k = columnCount; k-- > 0;) {
        if (run.lastText[k]) {
            state.ResultText = *run.lastText[k];
            break;
        }
    }
    if (run.lastIssueName)
        state.graph.IssueName = *run.lastIssueName;
    const std::vector<std::size_t> placed = driver.placeColumns(run.firstColumn, run.headings);
    // A rerun of a signal replaces its earlier column, or says its other parameters.
    std::vector<std::string> placedHeadings;
    std::vector<std::string> placedParameters;
    for (std::size_t k : placed) {
        placedHeadings.push_back(run.headings[k]);
        placedParameters.push_back(parameterText(run.columns[k].period.has_value(),
                                                 run.requests[k].parameters.Period,
                                                 run.requests[k].parameters.DataPoints));
    }
    run.settling = startRerunSettling(*driver.m_sheet, run.firstColumn, driver.m_rowCount,
                                      std::move(placedHeadings), std::move(placedParameters));
}

void SignalColumnsRun::takeDriverInputs(RowOperationDriver &driver, Data &run) {
    run.driver = &driver;
    run.rows = driver.snapshotRunRows();
    run.startLayout = driver.m_issueLayout;
    run.lookup = driver.runFileLookup();
    run.index = std::move(driver.m_runIndex);
    run.files = &driver.m_fileCache->files();
    run.firstColumn = driver.m_resultColumn;
    run.rowCount = driver.m_rowCount;
}

int SignalColumnsRun::keepFilteredRows() {
    Data &run = *m_data;
    RowOperationDriver &driver = *run.driver;
    if (complete())
        return driver.keepPassingRows(run.filterName, run.passed) ? driver.finish() : 0;
    // A run that ended before its last row (its thread failed) does not know which of the
    // rows after the last delivered one pass: every row stays where it is, and the margins
    // written go as an unkept filter column goes.
    const int filterColumn = driver.m_resultColumn;
    driver.m_sheet->clearRange(1, filterColumn, Sheet::MaxRows, filterColumn, 1);
    return 0;
}

std::unique_ptr<SignalColumnsRun>
RowOperationDriver::prepareColumns(const std::vector<SignalColumn> &columns) {
    EngineState &state = *m_state;
    const std::size_t columnCount = columns.size();
    auto run = std::make_unique<SignalColumnsRun::Data>();
    run->columns = columns;
    run->requests.resize(columnCount);
    for (std::size_t k = 0; k < columnCount; ++k) {
        std::string heading = columns[k].operation;
        if (state.PeriodsAgo > 0)
            heading += "P" + std::to_string(state.PeriodsAgo);
        else if (state.PeriodsAgo < 0)
            heading += "D" + std::to_string(-static_cast<long long>(state.PeriodsAgo));
        run->headings.push_back(heading);
        run->requests[k].operation = operationOf(columns[k].operation);
        run->requests[k].difference = true;
    }

    // Which rows are computed at all decides whether any question is asked.
    const bool computedRows = anyComputedRow();

    // The questions, once per column before any row: each column's parameters as the columns
    // before it left them, corrected where the user says Yes.
    EngineParameters running = state;
    bool anyPass = false;
    for (std::size_t k = 0; k < columnCount; ++k) {
        if (columns[k].period)
            running.Period = *columns[k].period;
        if (columns[k].dataPoints)
            running.DataPoints = *columns[k].dataPoints;
        ColumnRequest &request = run->requests[k];
        if (computedRows && descriptorOf(request.operation).checksParameters)
            request.computed = checkParameters(running, *m_user);
        request.parameters = running;
        request.firstPass = request.computed && !anyPass;
        anyPass = anyPass || request.computed;
    }
    static_cast<EngineParameters &>(state) = running;
    m_lastRunColumns = columns;
    for (std::size_t k = 0; k < columnCount; ++k) {
        if (m_lastRunColumns[k].period)
            m_lastRunColumns[k].period = run->requests[k].parameters.Period;
        if (m_lastRunColumns[k].dataPoints)
            m_lastRunColumns[k].dataPoints = run->requests[k].parameters.DataPoints;
    }

    SignalColumnsRun::takeDriverInputs(*this, *run);
    m_indexLayoutChange.reset();
    run->anyPass = anyPass && computedRows;
    for (const ColumnRequest &request : run->requests)
        run->indexNeeded =
            run->indexNeeded || (request.computed && descriptorOf(request.operation).needsIndex);
    run->lastPointCount.resize(columnCount);
    run->lastText.resize(columnCount);
    m_user->setWaitCursor(true);
    return std::unique_ptr<SignalColumnsRun>(new SignalColumnsRun(std::move(run)));
}

bool RowOperationDriver::isSignalFilter(Operation operation) {
    return descriptorOf(operation).family == OperationFamily::SignalFilter;
}

std::unique_ptr<SignalColumnsRun> RowOperationDriver::startSignalFilter(Operation operation) {
    const Sheet::ChangeBatch changes(*m_sheet);
    const std::string name(descriptorOf(operation).name);
    if (!isSignalFilter(operation) || !beginOperation(name) ||
        !chooseGraphRow(descriptorOf(operation).graphRow))
        return nullptr;
    m_state->graph.resetSeries();
    m_state->PassCount = 0;
    return prepareSignalFilter(operation, name);
}

std::unique_ptr<SignalColumnsRun> RowOperationDriver::prepareSignalFilter(Operation operation,
                                                                          const std::string &name) {
    auto run = std::make_unique<SignalColumnsRun::Data>();
    run->filter = true;
    run->filterName = name;
    run->columns = {SignalColumn{name, std::nullopt, std::nullopt}};
    run->headings = {name};
    const bool computedRows = anyComputedRow();
    const ColumnRequest request = askSingleRequest(operation, computedRows);
    run->requests = {request};
    SignalColumnsRun::takeDriverInputs(*this, *run);
    run->anyPass = request.computed && computedRows;
    run->indexNeeded = descriptorOf(request.operation).needsIndex;
    run->passed.assign(static_cast<std::size_t>(m_rowCount) + 1, false);
    return std::unique_ptr<SignalColumnsRun>(new SignalColumnsRun(std::move(run)));
}

std::unique_ptr<SignalColumnsRun>
RowOperationDriver::startSignalColumns(const std::vector<SignalColumn> &columns) {
    if (columns.empty() || !beginSignalColumns(columns))
        return nullptr;
    return prepareColumns(columns);
}

} // namespace winnow

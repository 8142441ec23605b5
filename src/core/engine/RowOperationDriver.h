// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/OperationCatalog.h"
#include "engine/OperationRequest.h"
#include "engine/OperationState.h"
#include "engine/RerunColumns.h"
#include "engine/RunFiles.h"
#include "engine/SignalRunHost.h"
#include "marketdata/FieldLayout.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace winnow {

struct CellOutcome;
struct ColumnRequest;
struct OperationState;
struct FieldLayout;
struct IssueRowInput;
struct LoadedIndex;
class FileOperations;
class SignalColumnsRun;
struct SignalRunInputs;
class PriceFileCache;
class Sheet;
class UserInteraction;

// Runs one requested operation over the issue rows of a worksheet: signal columns, a filter,
// a histogram or a single-issue graph. Every operation is a run over computeIssueRow: the rows'
// cells copied into IssueRowInputs, one ColumnRequest per column with its parameter questions
// asked before the rows, and the rows' outcomes merged in row order. There is one driver per
// worksheet view; it works on that view's sheet with a working record of its own, reads files
// through the program's file cache, and reaches the user only through the given interaction
// (questions, messages, beeps, the wait cursor); where an operation that cannot start sends
// the user is its result's navigation, for the caller to act on. A run on the calling thread
// lets no event through; start gives a run to take in steps on a thread of its own.
//
// The index row, the graph row and the row count persist between operations. Dialogs read
// and set them: the signals dialog sets IndexRow before Alpha or Beta, the graph commands
// set GraphRow to the row their view has selected before a graph operation and read it and
// RowCount after it. The driver never looks at a view's selection itself.
class RowOperationDriver final : private SignalRunHost {
public:
    RowOperationDriver(Sheet &sheet, PriceFileCache &fileCache, UserInteraction &user);
    ~RowOperationDriver();
    RowOperationDriver(RowOperationDriver &&) noexcept;
    RowOperationDriver &operator=(RowOperationDriver &&) noexcept;

    // Runs the request's operation (or its signal columns in one pass) with the request's
    // parameters, filter options, threads, stop token and progress observer, and gives back
    // what it did. Nothing of the request stays for a later operation, and the driver opens
    // no dialog: an operation that finds no issues or no index row says so in the result's
    // navigation, after its beep and message.
    OperationResult run(const OperationRequest &request);
    // Begins the request's signal columns, or its signal filter, as a run taken in steps: the
    // checks, messages and parameter questions happen here, on the calling thread, and a
    // filter's finish keeps the passing rows; nothing is returned when there is nothing to
    // run over. result tells what the start found: its navigation and the columns with the
    // parameters they will run with. The run keeps the request's parameters and filter
    // options; a stop goes through the run's own thread.
    std::unique_ptr<SignalColumnsRun> start(const OperationRequest &request,
                                            OperationResult &result);

    // Whether the operation is a signal filter, which start takes as a run in steps.
    static bool isSignalFilter(Operation operation);

    // Begins a graph's operation (a single issue's graph or a histogram) as a run taken in
    // steps: its rows add to the driver's graph data as the run delivers them, and its finish
    // returns what run would for the operation. Returns nothing, after what run would have
    // said, when there is nothing to run. Takes the operations whose descriptor isGraph().
    std::unique_ptr<SignalColumnsRun> startGraph(Operation operation);

    // The worker threads that compute rows: 0 (the default) for every core.
    void setThreadCount(int threads) { m_threadCount = threads; }
    int threadCount() const { return m_threadCount; }
    // The threads a run computes its rows on: the count set, or every core for 0.
    int effectiveThreadCount() const;

    // The number of issue rows: the sheet's last used row, less one when column 1 of that row
    // is empty. Keeps it as RowCount and returns it.
    int CountIssueRows();

    Sheet &sheet() const { return *m_sheet; }
    // The driver's record of the operation in progress, or of the last one: the parameters its
    // request gave (as the user's answers corrected them) and the results it built.
    const OperationState &state() const { return m_operation; }
    PriceFileCache &fileCache() const { return *m_fileCache; }
    UserInteraction &user() const { return *m_user; }

    // The index row last found or chosen; -1 when a lookup found none.
    int IndexRow() const { return m_indexRow; }
    void setIndexRow(int row) { m_indexRow = row; }
    // The row a single-issue graph is about: the caller sets the row asked for (the first
    // selected row), the graph operation replaces it by the row it drew.
    int GraphRow() const { return m_graphRow; }
    void setGraphRow(int row) { m_graphRow = row; }
    // The number of issue rows in use, refreshed at the start of every operation.
    int RowCount() const { return m_rowCount; }
    void setRowCount(int rows) { m_rowCount = rows; }

    // The directory that a relative data file path in a row is taken in (the program
    // directory); empty leaves such paths as they are.
    std::filesystem::path relativePathBase;

private:
    // Where an operation that cannot start sends the user, for its result.
    void navigateTo(Navigation navigation) { m_navigation = navigation; }
    // Runs the operation under the catalog's name.
    int runOperation(Operation operation);
    // Runs several signal columns in one pass over the rows: each issue's files are opened
    // once and every column is computed from what was read, the index once per run. The
    // cells are those that one signal-column operation per column, in the given order, would
    // write. Parameter questions are asked once per column before the rows. A stop request
    // is honoured between rows: the rows done keep every column, each column gets its
    // heading, and 0 is returned. Returns 1 when every row was done.
    int runSignalColumns(const std::vector<SignalColumn> &columns);
    // Begins runSignalColumns as a run taken in steps (see SignalColumnsRun): the checks, the
    // messages and the parameter questions happen here, on the calling thread. Returns
    // nothing, after whatever runSignalColumns would have said, when there is nothing to run.
    std::unique_ptr<SignalColumnsRun> startSignalColumns(const std::vector<SignalColumn> &columns);
    // Begins the signal filter (FilterVolatility, FilterClosePriceChange, FilterBuyVolume,
    // FilterSellVolume) as a run taken in steps: its rows' margins are computed as one column
    // and written by deliver; its finish keeps the passing rows and returns the operation's
    // status. The question about the parameters is asked here. Returns nothing, after what the
    // operation would have said, when there is nothing to run over.
    std::unique_ptr<SignalColumnsRun> startSignalFilter(Operation operation);
    bool stopRequested() const { return m_stop.stop_requested(); }
    // Takes the request's parameters, options, threads and observer for one operation, and
    // gives the driver's own back afterwards.
    void beginRequest(const OperationRequest &request);
    void endRequest(OperationResult &result);
    // What the runs this driver starts in steps take from it.
    Sheet &runSheet() override;
    OperationState &runState() override;
    UserInteraction &runUser() override;
    int runRowCount() const override;
    ColumnParameters &runColumnParameters() override;
    void keepRunLayout(const FieldLayout &layout) override;
    std::vector<std::size_t> placeRunColumns(int firstColumn,
                                             const std::vector<std::string> &headings) override;
    int keepRunPassingRows(const std::string &name, const std::vector<bool> &passed) override;
    int finishRunOperation() override;
    std::unique_ptr<SignalColumnsRun> prepareGraphRow(Operation operation);
    std::unique_ptr<SignalColumnsRun> prepareHistogram(Operation operation);
    // The plain values a run taken in steps starts from; the run takes the driver's index.
    void takeRunInputs(SignalRunInputs &run);
    // The inputs of a run of one operation over every row, its question asked once before
    // the rows (a signal filter's margins, a histogram's values).
    SignalRunInputs singleOperationInputs(Operation operation, const std::string &name);
    // Clears a stop request, counts the issue rows and takes the column after the last used
    // one for the results. Returns false, after a beep (and for a worksheet without issues the
    // message and the Add Issues dialog), when there is nothing to run over.
    bool beginOperation(const std::string &name);
    // Runs the operation, name being the text it was given as.
    int runOperation(Operation operation, const std::string &name);
    // The start both ways of running signal columns share: the operation begun, the series
    // cleared and, when a column needs one, the index row found and read.
    bool beginSignalColumns(const std::vector<SignalColumn> &columns);
    bool chooseGraphRow(GraphRowChoice choice);
    std::string dataFilePath(int row) const;
    bool findIndexRow();
    bool readIndexRecordCount();
    void runColumns(const std::vector<SignalColumn> &columns);
    // The first step of runColumns: nothing when the run stopped before its rows.
    std::unique_ptr<SignalColumnsRun> prepareColumns(const std::vector<SignalColumn> &columns);
    // Returns the indices of the columns that were placed (those holding any value).
    std::vector<std::size_t> placeColumns(int firstColumn,
                                          const std::vector<std::string> &headings);
    // A filter computes a margin per row and keeps the passing rows (keepPassingRows). A
    // signal filter, a single issue's graph and a histogram are runs taken in steps, which
    // runSteps takes to their end on the calling thread (0 for no run).
    int runSteps(std::unique_ptr<SignalColumnsRun> run);
    int runComparisonFilter(const std::string &name, Operation operation);
    std::unique_ptr<SignalColumnsRun> prepareSignalFilter(Operation operation,
                                                          const std::string &name);
    // Sorts the rows that passed (passed[row], counted from 1) to the top under the index row,
    // clears the others when asked, and settles the filter column. Returns 0 when no issue
    // passed.
    int keepPassingRows(const std::string &name, const std::vector<bool> &passed);
    void sortKeepingPassingRowsFirst(const std::vector<bool> &passed, bool hasIndexRow,
                                     int filterColumn, int sortKey);
    void moveRowToTop(int row);
    // Computes the rows on the worker threads (a row of a file of unknown data type is not
    // computed) and gives each row's first cell to deliver in row order, rows counted from 1
    // (nullptr for a row not computed).
    void computeRows(const std::vector<IssueRowInput> &rows,
                     const std::vector<ColumnRequest> &requests, Operation operation,
                     const std::function<void(int, const CellOutcome *)> &deliver);
    int finish();
    // Whether any issue row has a known data type, so that a run computes rows at all.
    bool anyComputedRow() const;
    // The request of a run of one operation: its parameter questions asked once, before the
    // rows, when any row is computed.
    ColumnRequest askSingleRequest(Operation operation, bool computedRows);
    // What the rows' computations read of the sheet: each row's file, type and name.
    std::vector<IssueRowInput> snapshotRunRows() const;
    void snapshotRow(int row, IssueRowInput &input) const;
    RunFileLookup runFileLookup() const;

    Sheet *m_sheet;
    PriceFileCache *m_fileCache;
    UserInteraction *m_user;
    int m_indexRow = -1;
    int m_graphRow = 1;
    int m_rowCount = 10;
    int m_resultColumn = 0;
    int m_threadCount = 0;
    // The request's progress observer, filter options and the columns its signal run made
    // (with the parameters each ran with), while it is in progress.
    std::function<void(const RunProgress &)> m_progressObserver;
    std::vector<SignalColumn> m_lastRunColumns;
    FilterOptions m_filterOptions;
    // The stop token of the operation in progress (none outside a typed run), and whether
    // the operation's end has taken its stop into account.
    std::stop_token m_stop;
    bool m_stopReported = false;
    Navigation m_navigation = Navigation::None;
    // The driver's own thread count, kept while a request's is in use.
    int m_savedThreadCount = 0;
    // The working record of the operation in progress: set from each request, the driver's
    // own.
    OperationState m_operation;
    // The parameters of the signal columns this driver made, so a rerun can tell its column.
    ColumnParameters m_columnParameters;
    // The layouts the layout files this driver's runs read leave, for the issues and for the
    // index: a layout file sets only the quantities it names, so the others keep the
    // positions an earlier reading left.
    FieldLayout m_issueLayout;
    FieldLayout m_indexLayout;
    // The index row's file of the operation in progress, and its index, read once when the
    // operation starts.
    IndexFile m_indexFile;
    std::unique_ptr<LoadedIndex> m_runIndex;
    // What the index's layout file gave when the operation read the index, for its own row.
    std::optional<FieldLayoutChange> m_indexLayoutChange;
};

} // namespace winnow

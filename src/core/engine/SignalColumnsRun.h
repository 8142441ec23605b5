// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/IssueRowComputation.h"
#include "engine/RowOperationDriver.h"
#include "engine/RunFiles.h"
#include "engine/SignalRunHost.h"

#include <functional>
#include <memory>
#include <vector>

namespace winnow {

// One issue row's computed cells, one per column of the run, as a run's rows hand them back
// in row order; no cells for a row of unknown data type. Row numbers count from 1.
struct SignalRowCells {
    int row = 0;
    std::vector<CellOutcome> cells;
    SignalRowCells();
    SignalRowCells(int rowNumber, std::vector<CellOutcome> outcomes);
    ~SignalRowCells();
    SignalRowCells(SignalRowCells &&) noexcept;
    SignalRowCells &operator=(SignalRowCells &&) noexcept;
};

// A run that computes graph data rather than cells: a single issue's graph (one row, the
// graph row) or a histogram (every row).
enum class GraphRunKind { None, SingleIssue, Histogram };

// What a run of signal columns starts with, as its driver gives it once the parameter
// questions are asked: the columns, their headings and requests, the rows as the sheet holds
// them, the layout the pre-pass starts from, the index, the file lookup (whose files every
// read of the run goes through) and the first column of the cells. A signal filter's run has
// one column, of margins, named by the filter's name.
struct SignalRunInputs {
    std::vector<SignalColumn> columns;
    std::vector<std::string> headings;
    std::vector<ColumnRequest> requests;
    std::vector<IssueRowInput> rows;
    // Whether the rows need the pre-pass over their files.
    bool anyPass = false;
    FieldLayout startLayout;
    std::unique_ptr<LoadedIndex> index;
    bool indexNeeded = false;
    RunFileLookup lookup;
    int firstColumn = 0;
    int rowCount = 0;
    bool filter = false;
    GraphRunKind graph = GraphRunKind::None;
};

// A run of signal columns taken in steps, so that its rows can be computed on another thread
// while the thread that owns the worksheet writes them (the desktop program's GUI thread):
//  - RowOperationDriver::start, on the owning thread, asks the parameter
//    questions, reads the index and copies what the rows' computations read from the sheet;
//  - computeRows, on any one thread at a time, reads the layout files (once per run) and
//    computes rows from a given row on, on the pool, handing each row's cells in row order
//    to a sink, which can stop it at a row boundary;
//  - deliver, on the owning thread, writes one row's cells into the worksheet, in row order;
//  - finish, on the owning thread, places the columns and their headings and settles the
//    driver's working record as a column-by-column run leaves it.
// A signal filter runs the same way (RowOperationDriver::start with a filter): its one column
// holds the rows' margins, and its finish keeps the passing rows. So does a graph
// (RowOperationDriver::startGraph): its rows add to the driver's graph data and write no cell.
// A run stopped between rows goes on from the next undelivered row with another computeRows;
// its cells then equal an uninterrupted run's. computeRows touches neither the sheet nor the
// driver, only the run's own plain values and the engine's file operations; the run must not
// outlive its driver.
class SignalColumnsRun {
public:
    // The run writes through host, which must outlive it.
    SignalColumnsRun(SignalRunHost &host, SignalRunInputs inputs);
    ~SignalColumnsRun();
    SignalColumnsRun(const SignalColumnsRun &) = delete;
    SignalColumnsRun &operator=(const SignalColumnsRun &) = delete;

    int rowCount() const;
    // Rows written by deliver, which are the rows 1 .. rowsDelivered().
    int rowsDelivered() const;
    bool complete() const { return rowsDelivered() >= rowCount(); }

    // Computes the rows from firstRow (counted from 1) to the last, on `threads` threads, and
    // gives each to sink in row order on the calling thread; sink returns false to stop, and
    // no later row is given. keepGoing is asked every few rows of the layout pre-pass (the
    // first computeRows only); false stops there, and the next computeRows begins it again.
    // Returns true when every row from firstRow was given to sink.
    bool computeRows(int firstRow, int threads, const std::function<bool()> &keepGoing,
                     const std::function<bool(SignalRowCells &&)> &sink);
    // Writes the next row's cells (rows come in order, without gaps) into the worksheet.
    void deliver(SignalRowCells &&cells);
    // Ends the run: the columns and headings, as a run on the calling thread leaves them, or the
    // steps still outstanding of an end begun with finishStep. Returns 1 when every row was
    // delivered, 0 otherwise, also when called again. The run takes no more steps.
    int finish();
    // The same end taken a step at a time, for an owner that lets events through between
    // steps: the first places the columns (a filter's run keeps its passing rows and is done),
    // each later one settles one column where a rerun puts it. Returns true once the run has
    // ended; finish() then gives the run's result.
    bool finishStep();

private:
    struct Data;
    void deliverMargin(SignalRowCells &&cells);
    void deliverGraphRow(SignalRowCells &&cells);
    void beginFinish();
    // A filter's end: the passing rows kept when every row was delivered; 1 when any issue
    // passed.
    int keepFilteredRows();
    std::unique_ptr<Data> m_data;
};

} // namespace winnow

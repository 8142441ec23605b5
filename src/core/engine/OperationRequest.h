// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CalendarDate.h"
#include "engine/OperationCatalog.h"
#include "engine/OperationState.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace winnow {

// One signal column of a multi-column run: the operation name (also the base of the
// heading) and, for the statistical signals, the period and data points it is computed
// with; without them the column takes the request's parameters as the columns before it
// left them.
struct SignalColumn {
    std::string operation;
    std::optional<int> period;
    std::optional<int> dataPoints;
};

// How far a run has come: rows whose every column is written, of the rows in the run, and
// the message that says what the run is computing (empty when the caller has none).
struct RunProgress {
    int rowsDone = 0;
    int rowCount = 0;
    std::string message;
};

// What a filter does with the rows once their margins are written: the sort that brings the
// passing rows to the top, whether the rows that failed are cleared, whether the margin
// column stays, and the column the cell-value comparisons read.
struct FilterOptions {
    bool sortAscending = false;
    bool deleteFailingRows = false;
    bool keepFilterColumn = true;
    int compareColumn = 8;
};

// Where an operation that could not start sends the user: to choose the index row (an
// operation against the index found none), or to add issues (the worksheet has none). The
// caller acts on it; the driver opens no dialog itself.
enum class Navigation { None, NeedsIndexRow, NoIssues };

// Everything one operation of the row operation driver runs with. The parameters are plain
// values the computations read and never change for the caller; nothing of one request
// reaches the next.
struct OperationRequest {
    // The operation, or (with columns) several signal columns in one pass over the rows.
    Operation operation = Operation::NotImplemented;
    // The name the operation was given as (the base of a column heading, the name in the
    // messages); empty for the catalog's name.
    std::string name;
    std::vector<SignalColumn> columns;
    EngineParameters parameters;
    // The date the run is as of: every issue's windows (the index's too) end at its last
    // record dated on or before it, and an issue without a record in the ten days before it
    // gets an error text; nothing for the latest data. It replaces parameters.asOf.
    std::optional<CalendarDate> asOf;
    FilterOptions filter;
    // The index row the caller chose (the driver looks the labelled row up when the operation
    // reads the index), and the row a single-issue graph is about.
    std::optional<int> indexRow;
    std::optional<int> graphRow;
    // Worker threads: 0 for every core; nothing keeps the driver's count.
    std::optional<int> threads;
    // Asked between rows; a stop keeps the rows done.
    std::stop_token stop;
    // Told after each row a run writes, on the calling thread.
    std::function<void(const RunProgress &)> progress;

    // A request for one operation.
    static OperationRequest of(Operation operation, const EngineParameters &parameters = {});
    // A request for signal columns in one pass.
    static OperationRequest ofColumns(std::vector<SignalColumn> columns,
                                      const EngineParameters &parameters = {});
};

// What an operation gives back: whether it ran to its end (1) or was stopped, failed or found
// nothing to do (0), where it sends the user, the last row's text, the items the last
// computation used, the rows a filter kept and the graph data; the first worksheet column the
// operation wrote its cells into; the columns a signal run made with the parameters each ran
// with (a value the user let the engine correct is the corrected one); and the driver's rows
// as the operation left them.
struct OperationResult : EngineResults {
    int status = 0;
    Navigation navigation = Navigation::None;
    // The operation was stopped before it placed anything, and the stop is still to be
    // reported (a run stopped between rows reports it through status 0 instead).
    bool stoppedEarly = false;
    int resultColumn = 0;
    std::vector<SignalColumn> columns;
    int indexRow = -1;
    int graphRow = 1;
    int rowCount = 0;

    bool succeeded() const { return status == 1; }
};

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CalendarDate.h"
#include "app/DataType.h"
#include "engine/GraphData.h"
#include "marketdata/FieldLayout.h"

#include <optional>
#include <string>

namespace winnow {

// Where a computation takes its values from: the issue's data file, or, for the cell-value
// comparisons, the text of a cell of its row (no file is read).
enum class IssueSource { DataFile, CellText };

// One issue's data file, as its worksheet row describes it.
struct IssueFile {
    winnow::DataType DataType = winnow::DataType::Unknown;
    IssueSource source = IssueSource::DataFile;
    // Binary types: the path of the issue's files without extension (".dop" and ".dat" are
    // added), or the path of its ".MWD" price file (see binaryIssueFilesOf). Text types: the
    // full path of the text file.
    std::string Path;
    int RecordLength = 0;
    int FieldCount = 0;
    std::string Name;
};

// The index issue's data file, with the record (or line) count and field layout the driver
// reads once at the start of an index operation.
struct IndexFile : IssueFile {
    int RecordCount = 0;
    FieldLayout IndexLayout;
};

// The parameters of a computation: what an operation's request gives it. A computation
// takes them as they stand; none of them carries over from one operation to the next.
struct EngineParameters {
    int Period = 0;
    int DataPoints = 40;
    int PeriodsAgo = 0;
    int GraphPoints = 150;
    // CSV issues: the Adj Close column is their close, with Open, High and Low scaled alike.
    bool useAdjustedClose = false;
    // A run as of a date: each issue's windows end at its last record dated on or before it
    // (the index's too); nothing for the latest data. Set from the request's asOf.
    std::optional<CalendarDate> asOf;

    // Thresholds of the cell-value filters.
    float GreaterThanValue = 0.0f;
    float LessThanValue = 0.0f;
    float EqualToValue = 0.0f;
};

// What an operation leaves for its caller: the last row's text, the items the last
// computation used, the rows a filter passed, and the graph data. The driver hands them back
// in the operation's result.
struct EngineResults {
    std::string ResultText;
    int PointCount = 0;
    int PassCount = 5;
    GraphData graph;
};

// A row operation driver's own working record of the operation in progress, and nothing
// else: the parameters its request gave (as the parameter questions corrected them) and the
// results it builds. Each driver holds one; every request resets it, so nothing of one
// operation reaches the next and no other object reads or writes it; the driver hands the
// results back in the operation's result. The issue being computed, the index file and the
// layouts a run reads are the run's own, and a computation over one row sees only plain
// copies of the parameters and fills a result of its own, which the driver merges in row
// order. Facts that outlive an operation are no part of it: the file cache (the program, or
// a command, owns one and hands it to the drivers it makes) and the layouts read, which the
// driver keeps beside it.
struct OperationState : EngineParameters, EngineResults {};

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/CompareCellValue.h"
#include "engine/LoadedBinarySeries.h"
#include "engine/LoadedTextSeries.h"
#include "engine/OperationCatalog.h"
#include "engine/OperationState.h"
#include "engine/PriceComputation.h"
#include "marketdata/CsvPriceFile.h"
#include "marketdata/FieldLayout.h"

#include <memory>
#include <string>
#include <vector>

namespace winnow {

// One column of a run: the operation, read once, and the parameters it is computed with.
struct ColumnRequest {
    Operation operation = Operation::NotImplemented;
    EngineParameters parameters;
    // Cleared when a parameter question was answered No: the column's cells stay empty.
    bool computed = true;
    // A signal column with PeriodsAgo = -N is the current value less the value N records
    // back; the other operations compute with PeriodsAgo as it stands.
    bool difference = false;
    // The first computed column of the run reads binary records through the layouts the rows
    // give before the run; the later ones through the layouts a whole pass leaves (a layout
    // file names only some quantities, and the others keep earlier positions).
    bool firstPass = true;
    // The thresholds of a cell-value filter.
    CellComparison comparison;
};

// Rows a worker of a run computes for each claim on the run's pool: fewer meetings at the
// pool's lock, and few rows computed in vain after a stop.
constexpr int ComputedRowsPerClaim = 4;

// One issue row of a run as plain values: its file and, for binary issues, what its layout
// file gave (an error text, or the layouts of the first and the later passes).
struct IssueRowInput {
    IssueFile issue;
    // A row of a cell-value filter (issue.source is CellText): the text compared, which no
    // file is read for.
    std::string cellText;
    // The data file (the binary ".dat" file or the text file) as the run's directory
    // listings found it; empty when there is none.
    std::string dataFile;
    bool layoutFailed = false;
    std::string layoutError;
    // The index's own row, when the run read the index: it is computed from what was read
    // then, without opening the file again.
    bool isIndex = false;
    FieldLayout firstLayout;
    FieldLayout laterLayout;
};

// The index issue's price file, read into memory once for a whole run.
struct LoadedIndex {
    // False for a text index that cannot be read.
    bool found = false;
    // Empty when the file could be read; otherwise what each computation against it gives.
    std::string errorText;
    std::unique_ptr<BinaryRecords> records;
    // A binary index's records decoded through its layout, once for all the rows' windows;
    // nothing when they were too many to hold decoded (the windows then decode their own).
    std::unique_ptr<std::vector<PriceRecord>> decodedRecords;
    std::unique_ptr<TextLines> lines;
    std::unique_ptr<CsvPriceFile> csv;
    // A CSV index's text as read, and how it was read: the index's own row is computed from
    // it without opening the file again.
    std::string csvText;
    bool csvAdjustedClose = false;
    std::unique_ptr<ParsedTextLines> parsedLines;
    std::unique_ptr<PriceSeries> series;
    // As of a date: the whole file's series, which `series` (nothing when the index is not
    // trading then) cuts at the date.
    std::unique_ptr<PriceSeries> fullSeries;
    // Set when the file read as an issue's file would (its header gave a record count, or
    // its text passed the checks): the index's own row is then computed from these records
    // or lines.
    bool readAsIssue = false;
    std::int32_t binaryRecordCount = 0;
};

// Reads the index of a run, with one opening of its file, and sets index.RecordCount: the
// count its binary header gives (0 when it cannot be read), or its number of lines.
// index.IndexLayout must have been read.
// A CSV index is read on its adjusted close when adjustedClose is set.
LoadedIndex loadIndex(IndexFile &index, FileOperations &files, bool adjustedClose = false);
// The same as of a date (nothing for the latest data): every window of the index ends at its
// last record dated on or before it, and an index without a record in the ten days before it
// gives every computation against it EngineText::NoDataAtAsOf. The index's own row is
// computed from what was read as any row is, as of the date.
LoadedIndex loadIndex(IndexFile &index, FileOperations &files, bool adjustedClose,
                      const std::optional<CalendarDate> &asOf);

// One cell of a row: what the computation left, and whether it ran (a cell of a column whose
// question was answered No did not).
struct CellOutcome {
    ComputationOutput output;
    bool ran = false;
};

// What one thread of a run keeps from row to row: the buffers a binary row's records are read
// and decoded into, so that a row does not allocate them anew (nor free on one thread what
// another allocated).
struct IssueRowBuffers {
    std::string recordBytes;
    // A text row's file is read into this.
    std::string textBytes;
    std::vector<PriceRecord> decodedRecords;
};

// Computes every requested column of one issue row from one opening of its files: the binary
// records, or the text lines, that the largest window of any request needs are read once and
// every request is computed from them. A difference request with PeriodsAgo = -N gives the
// current value less the value N records back, formatted "%.2f", or the text of whichever
// gives no number.
// Touches nothing but its arguments, so rows may be computed on any thread.
// Every file is opened through files, which must be safe to share between threads; buffers
// are those of the thread that computes the row.
std::vector<CellOutcome> computeIssueRow(const IssueRowInput &row,
                                         const std::vector<ColumnRequest> &requests,
                                         const LoadedIndex *index, FileOperations &files,
                                         IssueRowBuffers &buffers);

} // namespace winnow

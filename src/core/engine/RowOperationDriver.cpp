// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/RowOperationDriver.h"

#include "app/DataType.h"
#include "app/UserInteraction.h"
#include "engine/EngineTexts.h"
#include "engine/IssueRowComputation.h"
#include "engine/NumberText.h"
#include "engine/OperationCatalog.h"
#include "engine/OperationState.h"
#include "engine/ParameterCheck.h"
#include "engine/RowWorkerPool.h"
#include "engine/SignalColumnsRun.h"
#include "marketdata/BinaryIssueFiles.h"
#include "marketdata/FieldLayout.h"
#include "marketdata/PriceFileCache.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"
#include "worksheet/formula/FormulaValue.h"

#include <algorithm>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace winnow {

namespace {

// Runs one operation over the issue rows of a worksheet, be it a graph, a histogram, a filter or
// signal columns. beginOperation counts the rows and fixes the result column, which the later
// steps rely on; then the graph row and index are settled, the parameter questions asked, and the
// rows' cells copied into the inputs of a SignalColumnsRun. The run methods carry that object to
// its end, while the start methods hand it to the caller to step through. A comparison filter goes
// through computeRows instead, and both kinds of filter end in keepPassingRows.
constexpr char NoEntryFormatStart[] = "Error - No entry in the active document for the ";
constexpr char NoEntryFormatEnd[] =
    " operation. \n\nUse 'Input/Add Issues...' command to add issues to the document.";
constexpr char SelectValidRow[] = "Click to select a valid row and try again.";
using EngineText::UnknownDataTypeMessage;
constexpr char UnknownIndexDataType[] =
    "Error - Unknown data type for index file.  Please check index file data type entry.";
constexpr char IndexDopFileMissing[] = "Error - Cannot find or open the Index dop file.";
constexpr char IndexFileMissing[] = "Error - Cannot find or open the Index file.";
constexpr char IndexFileNotRegular[] =
    "Error - The Index file is not a regular file (a folder, a device or a FIFO).";
constexpr char IndexFileEmpty[] = "Error - Empty Index file or no more issue for processing.";

// The texts the index row's filter cell holds during the sort, so that it sorts with the
// passing rows: the sheet sorts texts after numbers ascending and before them descending.
constexpr char AscendingSentinel[] = "000000";
constexpr char DescendingSentinel[] = "zzzzzz";

// What the user is told of an index whose file could not be read: a path that holds
// something other than a regular file says so, rather than that nothing is there.
const char *unreadableIndexMessage(const IndexFile &index, FileOperations &files) {
    // For a binary type the index path is first turned into the name of its data file, so the
    // check looks at that file. A path that cannot be examined, and a regular file that still
    // could not be loaded, both get the missing-file text.
    const std::string path =
        isBinaryDataType(index.DataType) ? binaryIssueFilesOf(index.Path).dataFile : index.Path;
    struct stat status {};
    if (files.stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode))
        return IndexFileNotRegular;
    return IndexFileMissing;
}

// The saved index cell text is kept to the length of a result text.
constexpr std::size_t SavedTextLength = 200;

} // namespace

RowOperationDriver::RowOperationDriver(Sheet &sheet, PriceFileCache &fileCache,
                                       UserInteraction &user)
    : m_sheet(&sheet)
    , m_fileCache(&fileCache)
    , m_user(&user) {}

RowOperationDriver::~RowOperationDriver() = default;
RowOperationDriver::RowOperationDriver(RowOperationDriver &&) noexcept = default;
RowOperationDriver &RowOperationDriver::operator=(RowOperationDriver &&) noexcept = default;

int RowOperationDriver::CountIssueRows() {
    m_rowCount = countIssueRows(*m_sheet);
    return m_rowCount;
}

// Sets the row count and result column that the rest of the operation works from, so it runs
// before anything is written: with 7 as the last used column, results go to column 8. A sheet
// without issue rows gets a message and a navigation request besides the beep, and false tells the
// caller to do nothing more.
bool RowOperationDriver::beginOperation(const std::string &name) {
    m_stopReported = false;
    CountIssueRows();
    const int lastColumn = m_sheet->lastUsedColumn();
    m_resultColumn = lastColumn + 1;
    if (m_rowCount >= 1 && lastColumn >= 1)
        return true;
    m_user->beep();
    if (m_rowCount < 1) {
        m_user->showMessage(NoEntryFormatStart + name + NoEntryFormatEnd,
                            UserInteraction::Icon::Exclamation);
        navigateTo(Navigation::NoIssues);
    }
    return false;
}

int RowOperationDriver::runOperation(Operation operation) {
    return runOperation(operation, std::string(descriptorOf(operation).name));
}

int RowOperationDriver::runOperation(Operation operation, const std::string &name) {
    // The sheet's observers hear of the run's changes together: after each row of a signal
    // column, and once at the end of the rest.
    const Sheet::ChangeBatch changes(*m_sheet);
    OperationState &state = m_operation;
    const OperationDescriptor &descriptor = descriptorOf(operation);
    if (!beginOperation(name))
        return 0;

    if (!chooseGraphRow(descriptor.graphRow))
        return 0;

    // Series and pass count live in m_operation, which outlasts one operation, so the previous
    // values are dropped before this one computes anything.
    state.graph.resetSeries();
    state.PassCount = 0;

    // The order matters: findIndexRow fills m_indexFile from the sheet, and readIndexRecordCount
    // then opens what it describes. If the first fails, the second is not tried.
    if (descriptor.needsIndex && (!findIndexRow() || !readIndexRecordCount()))
        return 0;

    switch (descriptor.family) {
    case OperationFamily::SingleIssueGraph:
        return runSteps(prepareGraphRow(operation));
    case OperationFamily::Histogram:
        return runSteps(prepareHistogram(operation));
    case OperationFamily::SignalFilter:
        return runSteps(prepareSignalFilter(operation, name));
    case OperationFamily::ComparisonFilter:
        return runComparisonFilter(name, operation);
    case OperationFamily::SignalColumn:
        // runColumns returns nothing, so this case alone leaves the switch and takes its result
        // from finish below. The other cases return the result of their own helper.
        runColumns({SignalColumn{name, std::nullopt, std::nullopt}});
        break;
    }
    return finish();
}

int RowOperationDriver::runSignalColumns(const std::vector<SignalColumn> &columns) {
    if (columns.empty())
        return 0;
    // A single column with no period or data points of its own is an ordinary operation and takes
    // that route, with the column's operation text as its name. A column that sets either value
    // needs the overrides applied in prepareColumns, so it goes on below.
    if (columns.size() == 1 && !columns.front().period && !columns.front().dataPoints)
        return runOperation(operationOf(columns.front().operation), columns.front().operation);
    const Sheet::ChangeBatch changes(*m_sheet);
    if (!beginSignalColumns(columns))
        return 0;
    runColumns(columns);
    return finish();
}

bool RowOperationDriver::beginSignalColumns(const std::vector<SignalColumn> &columns) {
    OperationState &state = m_operation;
    if (!beginOperation(columns.front().operation))
        return false;
    state.graph.resetSeries();
    state.PassCount = 0;
    // The index is loaded once if at least one column needs it, and all columns of the run share
    // it. When none does, a sheet without an index row is no obstacle.
    bool needsIndexRow = false;
    for (const SignalColumn &column : columns)
        needsIndexRow = needsIndexRow || descriptorOf(operationOf(column.operation)).needsIndex;
    return !needsIndexRow || (findIndexRow() && readIndexRecordCount());
}

int RowOperationDriver::effectiveThreadCount() const {
    return RowWorkerPool::threadsFor(m_threadCount);
}

std::vector<IssueRowInput> RowOperationDriver::snapshotRunRows() const {
    std::vector<IssueRowInput> rows(static_cast<std::size_t>(m_rowCount));
    // The rows' cells, read on the calling thread.
    for (int row = 1; row <= m_rowCount; ++row)
        snapshotRow(row, rows[static_cast<std::size_t>(row - 1)]);
    return rows;
}

// Copies one row's cells so that its computation need not read the sheet. For an unknown data type
// only the type is filled in and the other fields keep their defaults, so users of the copy test
// the type first. isIndex depends on m_runIndex being loaded, so the copy has to be taken before
// the index is handed to a run.
void RowOperationDriver::snapshotRow(int row, IssueRowInput &input) const {
    IssueFile &issue = input.issue;
    const DataType dataType = dataTypeOfName(m_sheet->cellTextView(row, IssueColumn::DataType));
    issue.DataType = dataType;
    if (dataType == DataType::Unknown)
        return;
    issue.Path = dataFilePath(row);
    issue.RecordLength = leadingInteger(m_sheet->cellTextView(row, IssueColumn::RecordLength));
    issue.FieldCount = leadingInteger(m_sheet->cellTextView(row, IssueColumn::FieldCount));
    issue.Name = m_sheet->cellText(row, IssueColumn::Name);
    input.isIndex = row == m_indexRow && m_runIndex;
}

RunFileLookup RowOperationDriver::runFileLookup() const {
    RunFileLookup lookup;
    lookup.files = &m_fileCache->files();
    lookup.threads = effectiveThreadCount();
    // The index's layout reading is passed on only when the index is loaded and had a layout file
    // to read. A text or CSV index leaves m_indexLayoutChange empty, and the lookup then names no
    // index row.
    if (m_runIndex && m_indexLayoutChange) {
        lookup.indexRow = m_indexRow;
        lookup.indexLayoutChange = *m_indexLayoutChange;
    }
    return lookup;
}

void RowOperationDriver::runColumns(const std::vector<SignalColumn> &columns) {
    std::unique_ptr<SignalColumnsRun> run = prepareColumns(columns);
    // A run on the calling thread simply runs: it lets no event through (a program that
    // stays responsive takes the run in steps on a thread of its own). The stop token, which
    // the progress observer may ask, stops it between rows.
    const auto keepGoing = [&] { return !stopRequested(); };
    // The early way out needs all three conditions: the computation ended early, no row was
    // delivered, and a stop was asked for. A stop after some rows still reaches run->finish, so
    // the delivered rows are completed as columns. On the early way out the wait cursor set by
    // prepareColumns is switched off here because run->finish is skipped.
    if (!run->computeRows(
            1, effectiveThreadCount(), keepGoing,
            [&](SignalRowCells &&cells) {
                run->deliver(std::move(cells));
                // The callers hold a ChangeBatch, so the row's changes are sent out here, before
                // the progress observer is told that the row is done.
                m_sheet->deliverChanges();
                if (m_progressObserver)
                    m_progressObserver(RunProgress{run->rowsDelivered(), m_rowCount, {}});
                // The stop is asked about after the delivery, so a row already computed still
                // reaches the sheet.
                return !stopRequested();
            }) &&
        run->rowsDelivered() == 0 && stopRequested()) {
        // Stopped in the pre-pass: nothing is placed.
        m_user->setWaitCursor(false);
        return;
    }
    run->finish();
}

// Closes the gaps left by empty columns and returns the indexes of the headings that kept a
// column. With firstColumn 6 and headings A, B and C, where B has no values, A stays at 6, B is
// headed at 7 but does not advance target, and C moves from 8 to 7 and replaces that heading. The
// result is 0 and 2.
std::vector<std::size_t>
RowOperationDriver::placeColumns(int firstColumn, const std::vector<std::string> &headings) {
    std::vector<std::size_t> placed;
    // A column whose every cell stayed empty is not a used column, so in a run of one column
    // after another the next column would have taken its place (and its heading).
    int target = firstColumn;
    for (std::size_t k = 0; k < headings.size(); ++k) {
        const int source = firstColumn + static_cast<int>(k);
        if (source != target) {
            for (int row = 1; row <= m_rowCount; ++row) {
                m_sheet->setCellText(row, target, m_sheet->cellText(row, source));
                m_sheet->setCellText(row, source, "");
            }
        }
        m_sheet->setColumnHeading(target, headings[k]);
        bool used = false;
        for (int row = 1; row <= m_rowCount && !used; ++row)
            used = !m_sheet->cellText(row, target).empty();
        if (used) {
            placed.push_back(k);
            ++target;
        }
    }
    return placed;
}

bool RowOperationDriver::chooseGraphRow(GraphRowChoice choice) {
    const int selectedRow = m_graphRow;
    // A selection outside the rows falls back to row 1, and one that lands on the index row steps
    // aside. With the index in row 1 of 5, a selected row 1 or 9 ends as row 2. If the index is
    // the only row, row 2 lies past the end and the user is asked to select another.
    if (choice == GraphRowChoice::AvoidingIndex) {
        m_graphRow = selectedRow;
        if (m_graphRow < 1 || m_graphRow > m_rowCount)
            m_graphRow = 1;
        if (m_graphRow == m_indexRow)
            m_graphRow = m_indexRow == 1 ? 2 : 1;
        if (m_graphRow < 1 || m_graphRow > m_rowCount || m_graphRow == m_indexRow) {
            m_user->showMessage(SelectValidRow, UserInteraction::Icon::Exclamation);
            return false;
        }
    } else if (choice == GraphRowChoice::Selected) {
        m_graphRow = selectedRow;
        if (m_graphRow < 1 || m_graphRow > m_rowCount)
            m_graphRow = 1;
    }
    return true;
}

// Joins a relative path from the sheet to relativePathBase. An empty cell stays empty, as joining
// it would give the base folder itself.
std::string RowOperationDriver::dataFilePath(int row) const {
    std::string path = m_sheet->cellText(row, IssueColumn::Path);
    // An absolute path begins at the root; a plain test spares parsing every row's path.
    if (relativePathBase.empty() || path.empty() || path.front() == '/')
        return path;
    return (relativePathBase / path).string();
}

bool RowOperationDriver::findIndexRow() {
    m_indexRow = winnow::findIndexRow(*m_sheet, m_rowCount);
    if (m_indexRow < 1) {
        // Any result below 1 is stored as -1, which the range check in keepPassingRows and the
        // comparisons in chooseGraphRow treat as no index row. The user is led on by a navigation
        // request here, not by a message.
        m_indexRow = -1;
        navigateTo(Navigation::NeedsIndexRow);
        return false;
    }
    const DataType dataType = dataTypeOfName(m_sheet->cellText(m_indexRow, IssueColumn::DataType));
    if (dataType == DataType::Unknown) {
        m_user->beep();
        m_user->showMessage(UnknownIndexDataType, UserInteraction::Icon::Exclamation);
        return false;
    }
    IndexFile &index = m_indexFile;
    // Everything known about an earlier index is dropped, except the field layout kept in
    // m_indexLayout. That layout is the starting point to which readIndexRecordCount applies the
    // change read from a binary index's layout file.
    index = IndexFile();
    index.IndexLayout = m_indexLayout;
    index.DataType = dataType;
    index.Path = dataFilePath(m_indexRow);
    index.RecordLength = leadingInteger(m_sheet->cellText(m_indexRow, IssueColumn::RecordLength));
    index.FieldCount = leadingInteger(m_sheet->cellText(m_indexRow, IssueColumn::FieldCount));
    index.Name = m_sheet->cellText(m_indexRow, IssueColumn::Name);
    m_operation.graph.IndexName = index.Name;
    return true;
}

// Loads the index described by m_indexFile and checks that it holds enough records. It needs a
// successful findIndexRow just before it. The count, the loaded index and the layout change are
// cleared first, so that a failure to read the files cannot leave those of an earlier operation in
// use.
bool RowOperationDriver::readIndexRecordCount() {
    IndexFile &index = m_indexFile;
    index.RecordCount = 0;
    m_runIndex.reset();
    m_indexLayoutChange.reset();
    if (isBinaryDataType(index.DataType)) {
        const BinaryIssueFiles files = binaryIssueFilesOf(index.Path);
        std::string errorText;
        FieldLayoutChange change;
        if (!readFieldLayoutChange(index.DataType, files.layoutFile, index.RecordLength,
                                   index.FieldCount, change, errorText, *m_fileCache)) {
            m_user->showMessage(IndexDopFileMissing, UserInteraction::Icon::Exclamation);
            return false;
        }
        change.applyTo(index.IndexLayout);
        // The changed layout is kept in the driver as well, because findIndexRow starts the next
        // index from it.
        m_indexLayout = index.IndexLayout;
        // The index's own row takes this reading rather than opening the file again.
        m_indexLayoutChange = change;
    } else if (!isTextDataType(index.DataType) && index.DataType != DataType::Csv) {
        // Data types that are neither binary, text nor CSV end the operation without a message.
        return false;
    }
    // The index is read once for the whole operation: its count here, its windows by every
    // row's computation.
    m_runIndex = std::make_unique<LoadedIndex>(
        loadIndex(index, m_fileCache->files(), m_operation.useAdjustedClose, m_operation.asOf));
    if (!m_runIndex->found) {
        m_user->showMessage(unreadableIndexMessage(index, m_fileCache->files()),
                            UserInteraction::Icon::Exclamation);
        return false;
    }
    // A file that opened but gave too few records is refused like an empty one: a count of 2 fails
    // and a count of 3 passes.
    if (index.RecordCount < 3) {
        m_user->showMessage(IndexFileEmpty, UserInteraction::Icon::Exclamation);
        return false;
    }
    return true;
}

// Carries a prepared run through all its rows at once. A null run means that the preparation
// refused the operation, which becomes a result of 0. No stop test is passed and the delivery
// returns true each time, so this method does not itself end the run between rows.
int RowOperationDriver::runSteps(std::unique_ptr<SignalColumnsRun> run) {
    if (!run)
        return 0;
    run->computeRows(1, effectiveThreadCount(), {}, [&](SignalRowCells &&cells) {
        run->deliver(std::move(cells));
        return true;
    });
    return run->finish();
}

int RowOperationDriver::runComparisonFilter(const std::string &name, Operation operation) {
    OperationState &state = m_operation;
    const int compareColumn = m_filterOptions.compareColumn;
    const int filterColumn = m_resultColumn;
    // One slot more than there are rows, so that passed is indexed by the sheet's row number; slot
    // 0 is unused. keepPassingRows and the sort read it the same way.
    std::vector<bool> passed(static_cast<std::size_t>(m_rowCount) + 1, false);
    // A formula column is compared by its values (TRUE and FALSE as 1 and 0), all read before
    // the first margin is written: a read after each write would bring the formulas up to
    // date once per row.
    std::vector<IssueRowInput> rows(static_cast<std::size_t>(m_rowCount));
    for (int row = 1; row <= m_rowCount; ++row) {
        IssueRowInput &input = rows[static_cast<std::size_t>(row - 1)];
        input.issue.source = IssueSource::CellText;
        const FormulaValue value = m_sheet->cellValue(row, compareColumn);
        // A logical value is turned into the text of its number, so TRUE is compared as 1. Other
        // cells give their value text.
        input.cellText = value.logical ? FormulaValue::fromNumber(value.number).toText()
                                       : m_sheet->valueText(row, compareColumn);
    }
    const ColumnRequest request = askSingleRequest(operation, true);
    // The rows are marked as CellText, so the test for an unknown data type in computeRows, which
    // delivers a null cell, does not apply to them. A cell that did not run writes an empty margin
    // and counts as failing.
    computeRows(rows, {request}, operation, [&](int row, const CellOutcome *cell) {
        state.ResultText = cell->ran ? cell->output.ResultText : std::string();
        if (cell->ran)
            mergeComputationOutput(cell->output, state);
        m_sheet->setCellText(row, filterColumn, state.ResultText);
        passed[static_cast<std::size_t>(row)] = cell->ran && cell->output.PassCount > 0;
    });
    // When no row passes, the result is 0 and finish is not called, so the closing beep and the
    // stop report are left out as well.
    return keepPassingRows(name, passed) ? finish() : 0;
}

// Sorts the passing rows to the top, optionally clears the others, and returns 1 if an issue
// passed. The index row does not count as a passing issue: with rows 2, 3 and 5 passed and the
// index in row 3, two issues pass and PassCount becomes 3. If only the index row passes, nothing
// is sorted and the result is 0.
int RowOperationDriver::keepPassingRows(const std::string &name, const std::vector<bool> &passed) {
    OperationState &state = m_operation;
    const FilterOptions &options = m_filterOptions;
    const int filterColumn = m_resultColumn;
    const bool hasIndexRow = m_indexRow >= 1 && m_indexRow <= m_rowCount;

    // The index row is kept whatever its own margin, and counted once among the kept rows.
    int passingIssues = 0;
    for (int row = 1; row <= m_rowCount; ++row) {
        if (passed[static_cast<std::size_t>(row)] && !(hasIndexRow && row == m_indexRow))
            ++passingIssues;
    }
    state.PassCount = passingIssues;

    if (passingIssues >= 1) {
        std::string savedIndexText;
        if (hasIndexRow) {
            // The row about to lose the index gets its number back as heading, since the "index"
            // heading goes to row 1 after the sort. Its margin is saved before the sentinel
            // overwrites the cell.
            m_sheet->setRowHeading(m_indexRow, std::to_string(m_indexRow));
            savedIndexText = m_sheet->cellText(m_indexRow, filterColumn).substr(0, SavedTextLength);
            m_sheet->setCellText(m_indexRow, filterColumn,
                                 options.sortAscending ? AscendingSentinel : DescendingSentinel);
            ++state.PassCount;
        }
        // The sign of the key carries the direction: a positive column number sorts ascending, a
        // negative one descending.
        const int sortKey = options.sortAscending ? filterColumn : -filterColumn;
        sortKeepingPassingRowsFirst(passed, hasIndexRow, filterColumn, sortKey);

        if (options.deleteFailingRows) {
            // The kept rows fill 1 to PassCount, so clearing starts just below them: with 3 kept
            // and 10 used, rows 4 to 10 go. When every row is kept, the test avoids a range that
            // would start after its end.
            m_rowCount = m_sheet->lastUsedRow();
            if (state.PassCount < m_rowCount)
                m_sheet->clearRange(state.PassCount + 1, -1, m_rowCount, -1);
        }
        if (hasIndexRow) {
            // This relies on the sort having brought the index row to the top. Its cell still
            // holds the sentinel, which is replaced by the saved margin if the column is to stay.
            m_indexRow = 1;
            m_sheet->setRowHeading(1, "index");
            if (options.keepFilterColumn)
                m_sheet->setCellText(1, filterColumn, savedIndexText);
        }
    }

    // This is done even when no row passed, so a filter without results still removes its margins
    // or heads their column.
    if (!options.keepFilterColumn)
        m_sheet->clearRange(1, filterColumn, Sheet::MaxRows, filterColumn);
    else
        m_sheet->setColumnHeading(filterColumn, name);

    return state.PassCount < 1 ? 0 : 1;
}

// Brings the kept rows to rows 1 to PassCount, sorted by margin. PassCount must already include
// the index row, because the places of the failing rows are worked out from it. On a protected
// sheet only the plain sort is done, without emptying cells or moving the index row.
void RowOperationDriver::sortKeepingPassingRowsFirst(const std::vector<bool> &passed,
                                                     bool hasIndexRow, int filterColumn,
                                                     int sortKey) {
    Sheet &sheet = *m_sheet;
    const int rows = m_rowCount;
    const int kept = m_operation.PassCount;

    // A failing row's margin can equal a passing row's (an unchanged and a falling close both
    // show 0.0000) and an error text sorts before the numbers in a descending sort, so the
    // margins alone do not bring the passing rows to the top. The failing rows' cells are
    // emptied for the sort (empty cells sort last either way, in their order), then given
    // back and sorted among themselves.
    std::vector<std::string> failingTexts;
    const bool canMoveCells = !sheet.protectionEnabled();
    if (canMoveCells) {
        for (int row = 1; row <= rows; ++row) {
            if (passed[static_cast<std::size_t>(row)] || (hasIndexRow && row == m_indexRow))
                continue;
            failingTexts.push_back(sheet.cellText(row, filterColumn));
            sheet.setCellText(row, filterColumn, "");
        }
    }
    sheet.sortRange(1, 1, rows, m_resultColumn, sortKey);
    if (!canMoveCells)
        return;
    // The failing texts were collected from top to bottom and their rows kept that order as empty
    // cells, so text i belongs to row kept + 1 + i. With 3 rows kept, the first text returns to
    // row 4.
    for (std::size_t i = 0; i < failingTexts.size(); ++i)
        sheet.setCellText(kept + 1 + static_cast<int>(i), filterColumn, failingTexts[i]);
    // A single failing row, or none, needs no second sort.
    if (kept + 1 < rows)
        sheet.sortRange(kept + 1, 1, rows, m_resultColumn, sortKey);

    // The index row's sentinel ties with passing margins of 0 in an ascending sort; move the
    // index row to the top, the rows above it one down.
    if (!hasIndexRow)
        return;
    const std::string sentinel =
        m_filterOptions.sortAscending ? AscendingSentinel : DescendingSentinel;
    int indexPosition = 0;
    for (int row = 1; row <= kept; ++row) {
        // The texts are compared exactly, so a margin shown as 0.0000 is not taken for the
        // ascending sentinel even though the two tie in the sort.
        if (sheet.cellText(row, filterColumn) == sentinel) {
            indexPosition = row;
            break;
        }
    }
    if (indexPosition > 1)
        moveRowToTop(indexPosition);
}

// Rotates rows 1 to row by one place, with texts and formats. The moving row is saved first
// because the loop overwrites it. For row 3, row 2 goes to 3, row 1 goes to 2, and the saved row
// goes to 1; working upwards keeps each row intact until it has been copied.
void RowOperationDriver::moveRowToTop(int row) {
    Sheet &sheet = *m_sheet;
    const int columns = m_resultColumn;
    std::vector<std::string> texts;
    std::vector<CellFormat> formats;
    for (int column = 1; column <= columns; ++column) {
        texts.push_back(sheet.cellText(row, column));
        formats.push_back(sheet.cellFormat(row, column));
    }
    // Formulas that move keep their relative references pointing into their own rows.
    for (int target = row; target > 1; --target) {
        for (int column = 1; column <= columns; ++column) {
            sheet.setCellText(target, column,
                              sheet.movedText(sheet.cellText(target - 1, column), target - 1,
                                              column, target, column));
            sheet.setCellFormat(target, column, sheet.cellFormat(target - 1, column));
        }
    }
    for (int column = 1; column <= columns; ++column) {
        sheet.setCellText(
            1, column,
            sheet.movedText(texts[static_cast<std::size_t>(column - 1)], row, column, 1, column));
        sheet.setCellFormat(1, column, formats[static_cast<std::size_t>(column - 1)]);
    }
}

// Computes the given rows on the worker pool and hands each result to deliver with its row number
// counted from 1. Workers read the copied inputs and not the sheet. Only the first cell of a row
// is delivered, so this serves runs with a single request.
void RowOperationDriver::computeRows(const std::vector<IssueRowInput> &rows,
                                     const std::vector<ColumnRequest> &requests,
                                     Operation operation,
                                     const std::function<void(int, const CellOutcome *)> &deliver) {
    // An operation that does not need the index is given none, even if one is loaded.
    const LoadedIndex *index = descriptorOf(operation).needsIndex ? m_runIndex.get() : nullptr;
    FileOperations &files = m_fileCache->files();
    RowWorkerPool::runWithState<std::vector<CellOutcome>>(
        static_cast<int>(rows.size()), effectiveThreadCount(), [] { return IssueRowBuffers(); },
        [&](IssueRowBuffers &buffers, int i) {
            const IssueRowInput &input = rows[static_cast<std::size_t>(i)];
            if (input.issue.source == IssueSource::DataFile &&
                input.issue.DataType == DataType::Unknown)
                return std::vector<CellOutcome>();
            return computeIssueRow(input, requests, index, files, buffers);
        },
        [&](int i, std::vector<CellOutcome> &&cells) {
            // The pointer leads into cells, which belongs to this callback, so deliver has to use
            // it before returning and must not keep it.
            deliver(i + 1, cells.empty() ? nullptr : &cells.front());
            return true;
        },
        ComputedRowsPerClaim);
}

// Lets the callers skip the parameter questions when every row has an unknown data type and
// nothing would be computed.
bool RowOperationDriver::anyComputedRow() const {
    for (int row = 1; row <= m_rowCount; ++row) {
        if (dataTypeOfName(m_sheet->cellText(row, IssueColumn::DataType)) != DataType::Unknown)
            return true;
    }
    return false;
}

ColumnRequest RowOperationDriver::askSingleRequest(Operation operation, bool computedRows) {
    ColumnRequest request;
    request.operation = operation;
    // The questions once, before the rows.
    if (computedRows && descriptorOf(operation).checksParameters)
        request.computed = checkParameters(m_operation, *m_user);
    // The parameters and comparison values are copied after checkParameters, which works on
    // m_operation itself, so the request carries any corrections made there.
    request.parameters = m_operation;
    request.comparison = {m_operation.GreaterThanValue, m_operation.LessThanValue,
                          m_operation.EqualToValue};
    return request;
}

// Ends an operation with the beep and releases the index data. A stopped operation returns 0 like
// a refused one, and m_stopReported is what tells the two apart.
int RowOperationDriver::finish() {
    m_runIndex.reset();
    m_indexLayoutChange.reset();
    m_user->beep();
    if (stopRequested()) {
        m_stopReported = true;
        return 0;
    }
    return 1;
}

std::unique_ptr<SignalColumnsRun>
RowOperationDriver::prepareColumns(const std::vector<SignalColumn> &columns) {
    OperationState &state = m_operation;
    const std::size_t columnCount = columns.size();
    SignalRunInputs run;
    run.columns = columns;
    run.requests.resize(columnCount);
    for (std::size_t k = 0; k < columnCount; ++k) {
        std::string heading = columns[k].operation;
        // A PeriodsAgo of 3 turns "Alpha" into "AlphaP3", and -2 turns it into "AlphaD2". The
        // value is widened before its sign is changed because the lowest int has no positive
        // counterpart.
        if (state.PeriodsAgo > 0)
            heading += "P" + std::to_string(state.PeriodsAgo);
        else if (state.PeriodsAgo < 0)
            heading += "D" + std::to_string(-static_cast<long long>(state.PeriodsAgo));
        run.headings.push_back(heading);
        run.requests[k].operation = operationOf(columns[k].operation);
        run.requests[k].difference = true;
    }

    // Which rows are computed at all decides whether any question is asked.
    const bool computedRows = anyComputedRow();

    // The questions, once per column before any row: each column's parameters as the columns
    // before it left them, corrected where the user says Yes.
    EngineParameters running = state;
    bool anyPass = false;
    for (std::size_t k = 0; k < columnCount; ++k) {
        // A column without its own values inherits those of the column before it: after one with
        // period 20 and 80 data points, a column that sets neither also runs at 20 and 80.
        if (columns[k].period)
            running.Period = *columns[k].period;
        if (columns[k].dataPoints)
            running.DataPoints = *columns[k].dataPoints;
        ColumnRequest &request = run.requests[k];
        if (computedRows && descriptorOf(request.operation).checksParameters)
            request.computed = checkParameters(running, *m_user);
        request.parameters = running;
        // Marks just one request, the first whose column is computed. Columns the user declined
        // before it do not count.
        request.firstPass = request.computed && !anyPass;
        anyPass = anyPass || request.computed;
    }
    // Only the parameter part of the state is replaced; the cast leaves the graph, the pass count
    // and the rest of m_operation alone. Later operations therefore start from the last column's
    // parameters.
    static_cast<EngineParameters &>(state) = running;
    m_lastRunColumns = columns;
    // The remembered columns take the values as corrected by the questions, but only where the
    // column had set one. Values that were inherited stay unset.
    for (std::size_t k = 0; k < columnCount; ++k) {
        if (m_lastRunColumns[k].period)
            m_lastRunColumns[k].period = run.requests[k].parameters.Period;
        if (m_lastRunColumns[k].dataPoints)
            m_lastRunColumns[k].dataPoints = run.requests[k].parameters.DataPoints;
    }

    // The inputs are taken before the layout change is cleared, since runFileLookup copies that
    // change into the run.
    takeRunInputs(run);
    m_indexLayoutChange.reset();
    run.anyPass = anyPass && computedRows;
    for (const ColumnRequest &request : run.requests)
        run.indexNeeded =
            run.indexNeeded || (request.computed && descriptorOf(request.operation).needsIndex);
    m_user->setWaitCursor(true);
    // The run is given this driver as its host, so the driver has to stay in place for as long as
    // the run is in use.
    return std::make_unique<SignalColumnsRun>(static_cast<SignalRunHost &>(*this), std::move(run));
}

bool RowOperationDriver::isSignalFilter(Operation operation) {
    return descriptorOf(operation).family == OperationFamily::SignalFilter;
}

std::unique_ptr<SignalColumnsRun> RowOperationDriver::startSignalFilter(Operation operation) {
    const Sheet::ChangeBatch changes(*m_sheet);
    const std::string name(descriptorOf(operation).name);
    // The family is tested first, so an operation that is not a signal filter returns null without
    // touching the row count, the result column or the screen.
    if (!isSignalFilter(operation) || !beginOperation(name) ||
        !chooseGraphRow(descriptorOf(operation).graphRow))
        return nullptr;
    m_operation.graph.resetSeries();
    m_operation.PassCount = 0;
    return prepareSignalFilter(operation, name);
}

SignalRunInputs RowOperationDriver::singleOperationInputs(Operation operation,
                                                          const std::string &name) {
    SignalRunInputs run;
    run.columns = {SignalColumn{name, std::nullopt, std::nullopt}};
    run.headings = {name};
    const bool computedRows = anyComputedRow();
    const ColumnRequest request = askSingleRequest(operation, computedRows);
    run.requests = {request};
    takeRunInputs(run);
    run.anyPass = request.computed && computedRows;
    run.indexNeeded = descriptorOf(operation).needsIndex;
    return run;
}

std::unique_ptr<SignalColumnsRun> RowOperationDriver::prepareSignalFilter(Operation operation,
                                                                          const std::string &name) {
    SignalRunInputs run = singleOperationInputs(operation, name);
    run.filter = true;
    return std::make_unique<SignalColumnsRun>(static_cast<SignalRunHost &>(*this), std::move(run));
}

std::unique_ptr<SignalColumnsRun>
RowOperationDriver::startSignalColumns(const std::vector<SignalColumn> &columns) {
    // The empty list has to be caught first because beginSignalColumns reads the front column.
    if (columns.empty() || !beginSignalColumns(columns))
        return nullptr;
    return prepareColumns(columns);
}

// Moves what the driver has gathered into the run. The rows and the lookup are taken first because
// both test m_runIndex: once the index is moved out, no row would be marked as the index and its
// layout reading would not be passed on.
void RowOperationDriver::takeRunInputs(SignalRunInputs &run) {
    run.rows = snapshotRunRows();
    run.startLayout = m_issueLayout;
    run.lookup = runFileLookup();
    // The run holds the index from here on.
    run.index = std::move(m_runIndex);
    run.firstColumn = m_resultColumn;
    run.rowCount = m_rowCount;
}

Sheet &RowOperationDriver::runSheet() {
    return *m_sheet;
}

OperationState &RowOperationDriver::runState() {
    return m_operation;
}

UserInteraction &RowOperationDriver::runUser() {
    return *m_user;
}

int RowOperationDriver::runRowCount() const {
    return m_rowCount;
}

ColumnParameters &RowOperationDriver::runColumnParameters() {
    return m_columnParameters;
}

// The layout handed back becomes the startLayout of the next run.
void RowOperationDriver::keepRunLayout(const FieldLayout &layout) {
    m_issueLayout = layout;
}

std::vector<std::size_t>
RowOperationDriver::placeRunColumns(int firstColumn, const std::vector<std::string> &headings) {
    return placeColumns(firstColumn, headings);
}

int RowOperationDriver::keepRunPassingRows(const std::string &name,
                                           const std::vector<bool> &passed) {
    return keepPassingRows(name, passed) ? finish() : 0;
}

int RowOperationDriver::finishRunOperation() {
    return finish();
}

// Makes the same checks in the same order as runOperation but returns the prepared run instead of
// completing it. Null means that the operation is not a graph or that one of the checks refused
// it.
std::unique_ptr<SignalColumnsRun> RowOperationDriver::startGraph(Operation operation) {
    const Sheet::ChangeBatch changes(*m_sheet);
    const OperationDescriptor &descriptor = descriptorOf(operation);
    if (!descriptor.isGraph() || !beginOperation(std::string(descriptor.name)) ||
        !chooseGraphRow(descriptor.graphRow))
        return nullptr;
    m_operation.graph.resetSeries();
    m_operation.PassCount = 0;
    if (descriptor.needsIndex && (!findIndexRow() || !readIndexRecordCount()))
        return nullptr;
    return descriptor.family == OperationFamily::SingleIssueGraph ? prepareGraphRow(operation)
                                                                  : prepareHistogram(operation);
}

std::unique_ptr<SignalColumnsRun> RowOperationDriver::prepareGraphRow(Operation operation) {
    OperationState &state = m_operation;
    const std::string name(descriptorOf(operation).name);
    SignalRunInputs run;
    run.graph = GraphRunKind::SingleIssue;
    run.columns = {SignalColumn{name, std::nullopt, std::nullopt}};
    run.headings = {name};
    // The run sees a single row, so its row 1 stands for sheet row m_graphRow. takeRunInputs is
    // not used for this reason: it would copy all the rows and set the full row count.
    run.rows.resize(1);
    snapshotRow(m_graphRow, run.rows.front());
    if (run.rows.front().issue.DataType == DataType::Unknown) {
        m_user->beep();
        m_user->showMessage(UnknownDataTypeMessage, UserInteraction::Icon::Exclamation);
        return nullptr;
    }
    state.graph.IssueName = run.rows.front().issue.Name;
    const ColumnRequest request = askSingleRequest(operation, true);
    // A row the engine writes nothing for (a CSI or FutureSource row, a question answered
    // No, a file whose header gives no records) leaves no text, not an earlier operation's.
    state.ResultText.clear();
    run.requests = {request};
    run.anyPass = request.computed;
    run.indexNeeded = descriptorOf(operation).needsIndex;
    run.startLayout = m_issueLayout;
    run.lookup = runFileLookup();
    // The graph row is the run's only row: the index's layout reading is its own when it is
    // the index row.
    run.lookup.indexRow = run.lookup.indexRow == m_graphRow ? 1 : 0;
    // The index is moved out last, after snapshotRow and runFileLookup have tested it.
    run.index = std::move(m_runIndex);
    m_indexLayoutChange.reset();
    run.firstColumn = m_resultColumn;
    run.rowCount = 1;
    return std::make_unique<SignalColumnsRun>(static_cast<SignalRunHost &>(*this), std::move(run));
}

std::unique_ptr<SignalColumnsRun> RowOperationDriver::prepareHistogram(Operation operation) {
    SignalRunInputs run =
        singleOperationInputs(operation, std::string(descriptorOf(operation).name));
    run.graph = GraphRunKind::Histogram;
    return std::make_unique<SignalColumnsRun>(static_cast<SignalRunHost &>(*this), std::move(run));
}

} // namespace winnow

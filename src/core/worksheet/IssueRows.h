// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/DataType.h"

#include <array>
#include <string>
#include <string_view>

namespace winnow {

class Sheet;

// The columns of an issue row.
namespace IssueColumn {
constexpr int DataType = 1;     // "Type": the data-type name
constexpr int Path = 2;         // "Directory": the issue's data file
constexpr int RecordLength = 3; // "Byte"
constexpr int FieldCount = 4;   // "Field"
constexpr int Periodicity = 5;  // "Type": "Daily", "Weekly", ...
constexpr int Symbol = 6;       // "Symbol"
constexpr int Name = 7;         // "Issue"
constexpr int FirstDate = 8;    // dates and results from here on
} // namespace IssueColumn

// The texts that describe an issue, columns 1 to 7 of its row, by name.
struct IssueRow {
    std::string dataType; // the data-type name ("MetaStock", "CSV", ...)
    std::string path;     // the issue's data file
    std::string recordLength;
    std::string fieldCount;
    std::string periodicity;
    std::string symbol;
    std::string name;

    bool operator==(const IssueRow &) const = default;
};

// Columns 1 to 7 of a row (empty texts outside the sheet).
IssueRow readIssueRow(const Sheet &sheet, int row);

// Writes columns 1 to 7 of a row, each cell on its own, so that a tab or a line break in a
// text cannot spill into another cell; an empty text leaves its cell empty.
void writeIssueRow(Sheet &sheet, int row, const IssueRow &issue);

// The headings of columns 1 to 7 of a worksheet that was not loaded from a file.
constexpr std::array<std::string_view, 7> StandardHeadings{"Type", "Directory", "Byte", "Field",
                                                           "Type", "Symbol",    "Issue"};

// Widths of columns 1 to 7 of "Restore column width" and "Expand column width", in the
// grid's units.
constexpr std::array<int, 7> RestoredColumnWidths{500, 470, 680, 460, 460, 2200, 2900};
constexpr std::array<int, 7> ExpandedColumnWidths{2300, 8000, 1000, 1000, 2200, 3000, 3800};

// Puts the standard headings into columns 1 to 7.
void putStandardHeadings(Sheet &sheet);

// Gives columns 1 to 7 the widths of one of the width sets.
void setIssueColumnWidths(Sheet &sheet, const std::array<int, 7> &widths);

// Which row headings mark the index row: "index" or "Index" as their first five characters,
// or only "index" (the Signals dialog's own search).
enum class IndexLabelCase { Either, LowerCaseOnly };

bool isIndexLabel(std::string_view heading, IndexLabelCase labelCase = IndexLabelCase::Either);

// The first of rows 1 to lastRow whose heading marks the index row; 0 when none does.
int findIndexRow(const Sheet &sheet, int lastRow,
                 IndexLabelCase labelCase = IndexLabelCase::Either);
// The same over every row that has a heading.
int findIndexRow(const Sheet &sheet);

// The number of issue rows: the last used row, less one when column 1 of that row is empty.
int countIssueRows(const Sheet &sheet);

// The row a new issue goes into: below the issue rows, so an empty last row is reused.
int nextIssueRow(const Sheet &sheet);

// The column an operation that adds a column writes into: the last used column plus one.
int resultColumn(const Sheet &sheet);

// The data-type code of a row, from its column 1.
DataType rowDataType(const Sheet &sheet, int row);

} // namespace winnow

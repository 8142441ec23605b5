// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/IssueRows.h"

#include "app/DataType.h"
#include "worksheet/Sheet.h"

#include <algorithm>
#include <string>

namespace winnow {

void putStandardHeadings(Sheet &sheet) {
    // The array counts from 0 and the sheet's columns from 1. The heading of column 0 is left as
    // it is.
    for (std::size_t index = 0; index < StandardHeadings.size(); ++index)
        sheet.setColumnHeading(static_cast<int>(index) + 1, StandardHeadings[index]);
}

void setIssueColumnWidths(Sheet &sheet, const std::array<int, 7> &widths) {
    for (std::size_t index = 0; index < widths.size(); ++index) {
        const int column = static_cast<int>(index) + 1;
        sheet.setColumnWidth(column, column, widths[index]);
    }
}

// A prefix match: "index", "index 2" and "indexed" all count, while "INDEX" counts in neither
// mode.
bool isIndexLabel(std::string_view heading, IndexLabelCase labelCase) {
    return heading.starts_with("index") ||
           (labelCase == IndexLabelCase::Either && heading.starts_with("Index"));
}

int findIndexRow(const Sheet &sheet, int lastRow, IndexLabelCase labelCase) {
    // Rows below the last heading have none.
    lastRow = std::min(lastRow, sheet.rowHeadingExtent());
    // Runs from the top, so the uppermost index row wins. A lastRow below 1 makes no pass and
    // gives 0.
    for (int row = 1; row <= lastRow; ++row) {
        if (isIndexLabel(sheet.rowHeading(row), labelCase))
            return row;
    }
    return 0;
}

int findIndexRow(const Sheet &sheet) {
    return findIndexRow(sheet, sheet.rowHeadingExtent());
}

IssueRow readIssueRow(const Sheet &sheet, int row) {
    IssueRow issue;
    issue.dataType = sheet.cellText(row, IssueColumn::DataType);
    issue.path = sheet.cellText(row, IssueColumn::Path);
    issue.recordLength = sheet.cellText(row, IssueColumn::RecordLength);
    issue.fieldCount = sheet.cellText(row, IssueColumn::FieldCount);
    issue.periodicity = sheet.cellText(row, IssueColumn::Periodicity);
    issue.symbol = sheet.cellText(row, IssueColumn::Symbol);
    issue.name = sheet.cellText(row, IssueColumn::Name);
    return issue;
}

// setCellText refuses a row outside the sheet, or a locked cell under protection. Its results are
// not passed on, and the remaining cells are still written.
void writeIssueRow(Sheet &sheet, int row, const IssueRow &issue) {
    sheet.setCellText(row, IssueColumn::DataType, issue.dataType);
    sheet.setCellText(row, IssueColumn::Path, issue.path);
    sheet.setCellText(row, IssueColumn::RecordLength, issue.recordLength);
    sheet.setCellText(row, IssueColumn::FieldCount, issue.fieldCount);
    sheet.setCellText(row, IssueColumn::Periodicity, issue.periodicity);
    sheet.setCellText(row, IssueColumn::Symbol, issue.symbol);
    sheet.setCellText(row, IssueColumn::Name, issue.name);
}

// With text in row 12 in column 3 alone, the last used row is 12 and the count 11. Just that one
// row is tested: a row further up with an empty column 1 still counts. An empty sheet gives 0.
int countIssueRows(const Sheet &sheet) {
    const int lastRow = sheet.lastUsedRow();
    if (lastRow > 0 && sheet.cellText(lastRow, IssueColumn::DataType).empty())
        return lastRow - 1;
    return lastRow;
}

int nextIssueRow(const Sheet &sheet) {
    return countIssueRows(sheet) + 1;
}

// 1 for an empty sheet. When the sheet's last column is in use, the result lies one past the
// sheet, and setCellText refuses it.
int resultColumn(const Sheet &sheet) {
    return sheet.lastUsedColumn() + 1;
}

DataType rowDataType(const Sheet &sheet, int row) {
    return dataTypeOfName(sheet.cellText(row, IssueColumn::DataType));
}

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/IssueListSheet.h"

#include "worksheet/Sheet.h"

namespace winnow {

// Turns listed issues into text cells for their data type and writes them into a sheet, one row
// per issue. The writer does not check the row count itself, so this assertion ties the listing
// limit to the sheet's rows: changing either alone stops the build.
static_assert(MaxListedIssues == Sheet::MaxRows, "a listing fills at most every row of the list");

std::vector<std::string> issueListCells(DataType dataType, const ListedIssue &issue) {
    // Tested before the data type, so an unusable file gives two cells whatever it was listed as.
    if (!issue.error.empty())
        return {issue.fileName, issue.error};
    switch (dataType) {
    case DataType::MetaStock:
    case DataType::Computrac:
        return {issue.fileName,
                std::to_string(issue.recordLength),
                std::to_string(issue.fieldCount),
                issue.periodicity,
                issue.symbol,
                issue.name,
                issue.firstDate,
                issue.lastDate};
    case DataType::Csi:
        return {issue.fileName,  issue.periodicity, issue.symbol,
                issue.firstDate, issue.lastDate,    issue.name};
    case DataType::Ascii:
    case DataType::Excel:
        return {issue.fileName, issue.firstDate, issue.lastDate, issue.lineCount};
    case DataType::Csv:
        return {issue.fileName,  issue.firstDate, issue.lastDate,
                issue.lineCount, issue.symbol,    issue.periodicity};
    default:
        return {issue.fileName};
    }
}

void writeIssueList(Sheet &list, DataType dataType, const std::vector<ListedIssue> &issues) {
    int row = 0;
    for (const ListedIssue &issue : issues) {
        // Both counters are raised before use: the third issue's first cell lands in row 3, column
        // 1.
        ++row;
        int column = 0;
        for (const std::string &cell : issueListCells(dataType, issue))
            list.setCellText(row, ++column, cell);
    }
}

} // namespace winnow

#include "worksheet/IssueRows.h"

#include "worksheet/DataType.h"
#include "worksheet/Sheet.h"

#include <string>

namespace winnow {

void putStandardHeadings(Sheet &sheet) {
    for (std::size_t index = 0; index < StandardHeadings.size(); ++index)
        sheet.setColumnHeading(static_cast<int>(index) + 1, StandardHeadings[index]);
}

void setIssueColumnWidths(Sheet &sheet, const std::array<int, 7> &widths) {
    for (std::size_t index = 0; index < widths.size(); ++index) {
        const int column = static_cast<int>(index) + 1;
        sheet.setColumnWidth(column, column, widths[index]);
    }
}

bool isIndexLabel(std::string_view heading) {
    return heading.starts_with("index") || heading.starts_with("Index");
}

int findIndexRow(const Sheet &sheet) {
    const int rows = sheet.rowHeadingExtent();
    for (int row = 1; row <= rows; ++row) {
        if (isIndexLabel(sheet.rowHeading(row)))
            return row;
    }
    return 0;
}

int countIssueRows(const Sheet &sheet) {
    const int lastRow = sheet.lastUsedRow();
    if (lastRow > 0 && sheet.cellText(lastRow, IssueColumn::DataType).empty())
        return lastRow - 1;
    return lastRow;
}

int nextIssueRow(const Sheet &sheet) {
    return countIssueRows(sheet) + 1;
}

int resultColumn(const Sheet &sheet) {
    return sheet.lastUsedColumn() + 1;
}

int rowDataType(const Sheet &sheet, int row) {
    return dataTypeCode(sheet.cellText(row, IssueColumn::DataType));
}

} // namespace winnow

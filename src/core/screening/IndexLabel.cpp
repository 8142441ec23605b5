// SPDX-License-Identifier: GPL-3.0-or-later
#include "screening/IndexLabel.h"

#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <string>

namespace winnow {

// Moves the "index" heading to a chosen row and words the question to put to the user beforehand.
void makeIndexRow(Sheet &sheet, int row, int lastRow) {
    // Each pass gives one labelled row its number back, so the next search gets further: with
    // labels on 2 and 5 and row 7, first 2, then 5 is renumbered.
    for (int other = findIndexRow(sheet, lastRow); other >= 1 && other != row;
         other = findIndexRow(sheet, lastRow))
        sheet.setRowHeading(other, std::to_string(other));
    sheet.setRowHeading(row, "index");
}

std::optional<std::string> indexRowQuestion(const Sheet &sheet, int row, int lastRow) {
    const int current = findIndexRow(sheet, lastRow);
    const std::string number = std::to_string(row);
    // Tested first, so a row without an issue raises the question even if it is the index row
    // already.
    if (rowDataType(sheet, row) == DataType::Unknown)
        return "Row " + number +
               " holds no issue, so Alpha and Beta would have no index to compute against. "
               "Make row " +
               number + " the index row anyway?";
    if (current < 1 || current == row)
        return std::nullopt;
    return "Row " + std::to_string(current) + " is the index row now. Make row " + number +
           " the index row instead? Its heading becomes \"index\", row " + std::to_string(current) +
           " gets its number back, and Alpha and Beta are computed "
           "against row " +
           number + ".";
}

} // namespace winnow

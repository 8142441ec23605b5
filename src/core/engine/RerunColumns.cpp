// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/RerunColumns.h"

#include "worksheet/Sheet.h"

#include <algorithm>
#include <utility>

namespace winnow {

namespace {

// Places the columns a signal run has just written: each either replaces the values of an earlier
// column or stays new and closes up to the left. placeRerunColumn picks the column and heading,
// and settleNextRerunColumn carries that out for one column, keeping its position in
// RerunSettling. settleRerunColumns runs the same steps in a loop. Columns are settled from left
// to right, so that a new column moves into a place that is already its own or already emptied.
int columnHeaded(const Sheet &sheet, int lastColumn, const std::string &heading) {
    for (int column = 1; column <= lastColumn; ++column) {
        if (sheet.columnHeading(column) == heading)
            return column;
    }
    return 0;
}

// Without the early return, a column moved onto itself would be copied cell by cell and then
// emptied.
void moveColumn(Sheet &sheet, int from, int to, int rowCount) {
    if (from == to)
        return;
    for (int row = 1; row <= rowCount; ++row) {
        sheet.setCellText(row, to, sheet.cellText(row, from));
        sheet.setCellText(row, from, "");
    }
    sheet.setColumnHeading(to, sheet.columnHeading(from));
    sheet.setColumnHeading(from, "");
}

} // namespace

std::string parameterText(bool statistical, int period, int dataPoints) {
    if (!statistical)
        return {};
    return std::to_string(period) + "/" + std::to_string(dataPoints);
}

RerunPlacement placeRerunColumn(const Sheet &sheet, int lastColumn, const std::string &heading,
                                const std::string &parameters, const ColumnParameters &known) {
    const int plain = columnHeaded(sheet, lastColumn, heading);
    if (parameters.empty())
        return {plain, heading};
    const std::string withParameters = heading + " " + parameters;
    if (const int earlier = columnHeaded(sheet, lastColumn, withParameters))
        return {earlier, withParameters};
    if (plain == 0)
        return {0, heading};
    // With "Alpha" recorded as "5/40", a rerun at 5/40 reuses that column, while a run at 20/80
    // becomes a new column headed "Alpha 20/80".
    const auto found = known.find(heading);
    if (found != known.end() && found->second == parameters)
        return {plain, heading};
    // The plain heading belongs to other parameters (or to a column whose parameters are not
    // known, from a file): this one says which it is.
    return {0, withParameters};
}

void settleRerunColumns(Sheet &sheet, int firstNew, int rowCount,
                        const std::vector<std::string> &headings,
                        const std::vector<std::string> &parameters, ColumnParameters &known) {
    RerunSettling settling = startRerunSettling(sheet, firstNew, rowCount, headings, parameters);
    while (settleNextRerunColumn(sheet, settling, known)) {
    }
}

RerunSettling startRerunSettling(const Sheet &sheet, int firstNew, int rowCount,
                                 std::vector<std::string> headings,
                                 std::vector<std::string> parameters) {
    RerunSettling settling;
    settling.firstNew = firstNew;
    // Every row a column holds anything in moves with it.
    settling.rowCount = std::max(rowCount, sheet.lastUsedRow());
    settling.headings = std::move(headings);
    settling.parameters = std::move(parameters);
    settling.target = firstNew;
    return settling;
}

bool settleNextRerunColumn(Sheet &sheet, RerunSettling &settling, ColumnParameters &known) {
    const std::size_t k = settling.next;
    if (k >= settling.headings.size())
        return false;
    ++settling.next;
    const int rowCount = settling.rowCount;
    // The source counts from the original position, not from target. With firstNew 6 and three
    // columns of which the second repeats an earlier one, the first stays at 6, the second empties
    // 7, and the third moves from 8 to 7.
    const int source = settling.firstNew + static_cast<int>(k);
    // The search ends at firstNew - 1, so columns of this run still waiting to be settled are not
    // taken for earlier ones.
    const RerunPlacement placement = placeRerunColumn(
        sheet, settling.firstNew - 1, settling.headings[k], settling.parameters[k], known);
    if (placement.column > 0) {
        for (int row = 1; row <= rowCount; ++row)
            sheet.setCellText(row, placement.column, sheet.cellText(row, source));
        for (int row = 1; row <= rowCount; ++row)
            sheet.setCellText(row, source, "");
        sheet.setColumnHeading(source, "");
    } else {
        // The heading is set at the source first because moveColumn carries it along with the
        // cells.
        sheet.setColumnHeading(source, placement.heading);
        moveColumn(sheet, source, settling.target, rowCount);
        ++settling.target;
    }
    known[placement.heading] = settling.parameters[k];
    return true;
}

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "screening/RankService.h"

#include "app/UserInteraction.h"
#include "engine/RowOperationDriver.h"
#include "screening/IndexLabel.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace winnow {

namespace {

void tell(const RankRequest &request, const std::string &text) {
    if (request.status)
        request.status(text);
}

// How the grid's sort orders a cell: as a number, as a text, or as an empty cell.
enum class SortKind { Number, Text, Empty };

SortKind sortKindOf(const Sheet &sheet, int row, int column) {
    const FormulaValue value = sheet.cellValue(row, column);
    if (value.isNumber())
        return SortKind::Number;
    return value.text.empty() ? SortKind::Empty : SortKind::Text;
}

// Sorts rows 1 to rowCount, columns 1 to lastColumn, on `column` as the grid sorts, except
// that the cells without a number (engine error texts among them) rank below every number in
// either direction, above the empty cells: such a cell holds no value to rank, and the
// cell-value filters let none of them pass. The grid puts texts before numbers in a
// descending sort, so those cells are emptied for the sort (empty cells sort last either
// way, in their order), then given back below the numbers and sorted among themselves. The
// index row keeps its sentinel. A protected sheet, whose cells cannot be emptied one by one,
// is sorted as the grid sorts.
void sortNumbersFirst(Sheet &sheet, int rowCount, int lastColumn, int column, bool ascending,
                      int indexRow) {
    const int key = ascending ? column : -column;
    std::map<int, std::string> texts; // by their rows before the sort
    if (!sheet.protectionEnabled()) {
        for (int row = 1; row <= rowCount; ++row) {
            if (row != indexRow && sortKindOf(sheet, row, column) == SortKind::Text)
                texts.emplace(row, sheet.cellText(row, column));
        }
    }
    if (texts.empty()) {
        sheet.sortRange(1, 1, rowCount, lastColumn, key);
        return;
    }
    const Sheet::ChangeBatch changes(sheet);
    for (const auto &[row, text] : texts)
        sheet.setCellText(row, column, "");
    // The rows that now sort last, in their order, which the sort keeps.
    std::vector<int> lastRows;
    for (int row = 1; row <= rowCount; ++row) {
        if (sortKindOf(sheet, row, column) == SortKind::Empty)
            lastRows.push_back(row);
    }
    sheet.sortRange(1, 1, rowCount, lastColumn, key);
    const int firstLast = rowCount - static_cast<int>(lastRows.size()) + 1;
    for (std::size_t i = 0; i < lastRows.size(); ++i) {
        const auto text = texts.find(lastRows[i]);
        if (text == texts.end())
            continue;
        const int target = firstLast + static_cast<int>(i);
        sheet.setCellText(target, column,
                          sheet.movedText(text->second, text->first, column, target, column));
    }
    sheet.sortRange(firstLast, 1, rowCount, lastColumn, key);
}

RankResult refused(int column) {
    RankResult result;
    result.status = RankResult::Status::Refused;
    result.selectedColumn = column;
    return result;
}

// The number of rows the ranking keeps; says why and gives nothing when the request keeps
// none.
std::optional<int> keptRowCount(const RankRequest &request, int rowCount, UserInteraction &user) {
    if (request.keep == RankKeep::TopRows) {
        if (request.topRows < 1) {
            user.beep();
            tell(request, "Error - Re-enter a larger number or use other options.");
            return std::nullopt;
        }
        return request.topRows;
    }
    if (request.keep == RankKeep::TopPercent) {
        const std::int64_t count = std::int64_t{rowCount} * request.topPercent / 100;
        if (count < 1) {
            tell(request, "Error - Re-enter a larger percentage or use other options.");
            user.beep();
            return std::nullopt;
        }
        return count > rowCount ? rowCount : static_cast<int>(count);
    }
    return rowCount;
}

// The rank order of the rows in a new column after the last, headed after the ranked one;
// returns the new column.
int addRankOrderColumn(Sheet &sheet, int column, int lastColumn, int rowCount) {
    // The worksheet's views hear of the numbers together: told of each one over a whole
    // market, they kept events waiting for a good part of a second.
    const Sheet::ChangeBatch changes(sheet);
    const std::string heading = "Rank_" + sheet.columnHeading(column);
    const int rankColumn = lastColumn + 1;
    sheet.setColumnHeading(rankColumn, heading);
    for (int row = 1; row <= rowCount; ++row)
        sheet.setCellText(row, rankColumn, std::to_string(row));
    return rankColumn;
}

} // namespace

RankResult rankRows(const RankRequest &request, const ActiveWorksheet &active,
                    UserInteraction &user) {
    Sheet *sheet = &active.sheet;
    SheetSelection *selection = &active.selection;
    const int lastColumn = sheet->lastUsedColumn();
    int rowCount = sheet->lastUsedRow();
    active.driver.setRowCount(rowCount);
    if (lastColumn <= 0 || rowCount <= 0)
        return RankResult();

    const std::optional<int> kept = keptRowCount(request, rowCount, user);
    if (!kept)
        return refused(request.column);
    const int keptRows = *kept;

    // The column is checked before anything changes, so that a column outside the sheet stops
    // the run without a half-made new worksheet.
    const int column = request.column;
    if (column < 1 || column > Sheet::MaxColumns) {
        user.beep();
        tell(request, "Click to activate a spreadsheet and select a column for ranking.");
        return refused(column);
    }

    tell(request, "Plesae wait - Ranking selected column.");
    user.setWaitCursor(true);

    const int indexRow = findIndexRow(*sheet, rowCount);
    active.driver.setIndexRow(indexRow > 0 ? indexRow : -1);

    RowOperationDriver *driver = &active.driver;
    if (!request.outputToSame) {
        const NewWorksheet target = user.createWorksheet();
        if (!target) {
            user.setWaitCursor(false);
            return refused(column);
        }
        target.sheet->copyAllFrom(*sheet);
        sheet = target.sheet;
        selection = target.selection;
        driver = nullptr; // the new worksheet's view looks the index row up afresh
    }

    std::string keptText;
    if (indexRow > 0) {
        sheet->setRowHeading(indexRow, std::to_string(indexRow));
        keptText = sheet->cellText(indexRow, column);
        // A sentinel that sorts first either way: a number below any signal value ascending,
        // a text (texts come before numbers) descending.
        sheet->setCellText(indexRow, column, request.ascending ? "-99999999" : "zzzzzz");
    }
    sortNumbersFirst(*sheet, rowCount, lastColumn, column, request.ascending, indexRow);
    if (request.keep != RankKeep::AllRows && keptRows + 1 <= rowCount)
        sheet->clearRange(keptRows + 1, 1, rowCount, Sheet::MaxColumns);
    if (indexRow > 0) {
        sheet->setRowHeading(1, "index");
        // The index row's own formula moved up with its row.
        sheet->setCellText(1, column, sheet->movedText(keptText, indexRow, column, 1, column));
        if (driver)
            driver->setIndexRow(1);
    }
    rowCount = sheet->lastUsedRow();
    if (driver)
        driver->setRowCount(rowCount);

    const int selectedColumn = request.includeRankOrder
                                   ? addRankOrderColumn(*sheet, column, lastColumn, rowCount)
                                   : column;
    selection->select(1, selectedColumn, rowCount, selectedColumn);

    user.setWaitCursor(false);
    tell(request, "Done. Click to activate the spreadsheet and select a column for the next "
                  "operation.");
    RankResult result;
    result.status = RankResult::Status::Done;
    result.keptRows = keptRows;
    result.selectedColumn = selectedColumn;
    result.target = sheet;
    return result;
}

} // namespace winnow

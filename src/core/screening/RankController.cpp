#include "screening/RankController.h"

#include "app/UserInteraction.h"
#include "engine/EngineState.h"
#include "engine/RowOperationDriver.h"
#include "screening/FieldText.h"
#include "screening/IndexLabel.h"
#include "screening/ScreeningState.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace winnow {

namespace {

IndicatorColor lit(bool on, IndicatorColor color) {
    return on ? color : IndicatorColor::Grey;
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

} // namespace

RankController::RankController(EngineState &engine, ScreeningState &screening,
                               UserInteraction &user)
    : m_engine(&engine)
    , m_screening(&screening)
    , m_user(&user) {
    m_status = "Click to activate a spreadsheet and select a column for ranking.";
}

void RankController::open(const ActiveWorksheet *active) {
    m_closed = false;
    m_screening->KeepTopPercent = false;
    m_engine->DeleteFailingRows = false;
    m_engine->SortAscending = false;
    if (m_engine->PassCount < 1)
        m_engine->PassCount = 5;
    else if (m_engine->PassCount == 1)
        m_engine->PassCount = 2;
    if (m_screening->TopPercent <= 0)
        m_screening->TopPercent = 5;
    else if (m_screening->TopPercent >= 100)
        m_screening->TopPercent = 10;
    m_engine->OutputToSame = true;
    m_screening->KeepAllRows = true;
    m_topRowsText = std::to_string(m_engine->PassCount);
    m_topPercentText = std::to_string(m_screening->TopPercent);
    m_screening->IncludeRankOrder = false;

    if (!active) {
        m_user->beep();
        return;
    }
    const Sheet &sheet = active->sheet;
    int lastColumn = sheet.lastUsedColumn();
    int rowCount = sheet.lastUsedRow();
    active->driver.setRowCount(rowCount);
    if (lastColumn <= 0 || rowCount <= 0)
        return;
    // Only the fields propose smaller values; the settings stay.
    if (m_engine->PassCount > rowCount)
        m_topRowsText = std::to_string(rowCount);
    if (m_screening->TopPercent < 100 / rowCount)
        m_topPercentText = std::to_string(100 / rowCount);

    // Columns 1 to 7 describe the issue; ranking starts at the first date or signal column.
    int column = active->selection.range().firstColumn;
    if (column < IssueColumn::FirstDate)
        column = IssueColumn::FirstDate;
    if (column > lastColumn)
        column = lastColumn;
    m_engine->CompareColumn = column;
    active->selection.select(1, column, rowCount, column);
    showColumn(sheet, column);
}

void RankController::columnClicked(const Sheet &sheet, const SheetSelection &selection) {
    int column = selection.range().firstColumn;
    m_engine->CompareColumn = column;
    showColumn(sheet, column);
}

void RankController::showColumn(const Sheet &sheet, int column) {
    m_columnText = std::to_string(column);
    m_label = sheet.columnHeading(column);
}

void RankController::descending() {
    m_engine->SortAscending = false;
}

void RankController::ascending() {
    m_engine->SortAscending = true;
}

void RankController::allRows() {
    setKeep(Keep::AllRows);
    m_engine->OutputToSame = true;
}

void RankController::topRows() {
    setKeep(Keep::TopRows);
    m_engine->OutputToSame = false;
}

void RankController::topPercent() {
    setKeep(Keep::TopPercent);
    m_engine->OutputToSame = false;
}

void RankController::setKeep(Keep keep) {
    m_screening->KeepAllRows = keep == Keep::AllRows;
    m_engine->DeleteFailingRows = keep == Keep::TopRows;
    m_screening->KeepTopPercent = keep == Keep::TopPercent;
}

// The Keep choice is the dialog's own: the filter dialog also sets DeleteFailingRows (to 1
// for every run), and taking that for "Top Rows" would cut the worksheet although All Rows
// is shown.
RankController::Keep RankController::keep() const {
    if (m_screening->KeepTopPercent)
        return Keep::TopPercent;
    if (m_screening->KeepAllRows)
        return Keep::AllRows;
    return Keep::TopRows;
}

void RankController::same() {
    m_engine->OutputToSame = true;
}

void RankController::newSpreadsheet() {
    m_engine->OutputToSame = false;
}

void RankController::toggleIncludeRankOrder() {
    m_screening->IncludeRankOrder = !m_screening->IncludeRankOrder;
}

void RankController::setDefaults() {
    m_engine->PassCount = 5;
    m_screening->TopPercent = 10;
    m_topRowsText = "5";
    m_topPercentText = "10";
    m_engine->OutputToSame = true;
    setKeep(Keep::AllRows);
    m_engine->SortAscending = false;
}

void RankController::rank(const ActiveWorksheet *active) {
    if (!active) {
        m_user->beep();
        return;
    }
    Sheet *sheet = &active->sheet;
    SheetSelection *selection = &active->selection;
    const int lastColumn = sheet->lastUsedColumn();
    int rowCount = sheet->lastUsedRow();
    active->driver.setRowCount(rowCount);
    if (lastColumn <= 0 || rowCount <= 0)
        return;

    const Keep choice = keep();
    // A field without a number stops the ranking before anything changes, naming the field.
    std::optional<std::string> invalid;
    if (choice == Keep::TopRows)
        invalid = checkIntegerField(m_topRowsText, "Top Rows");
    else if (choice == Keep::TopPercent)
        invalid = checkIntegerField(m_topPercentText, "Top Percent");
    if (!invalid && m_columnText.find_first_not_of(" \t") != std::string::npos)
        invalid = checkIntegerField(m_columnText, "Column", 1, Sheet::MaxColumns);
    if (invalid) {
        m_user->beep();
        setStatus(*invalid);
        return;
    }
    int keptRows = rowCount;
    if (choice == Keep::TopRows) {
        if (std::optional<int> count = readFieldInteger(m_topRowsText))
            m_engine->PassCount = *count;
        if (m_engine->PassCount < 1) {
            m_user->beep();
            setStatus("Error - Re-enter a larger number or use other options.");
            return;
        }
        keptRows = m_engine->PassCount;
    } else if (choice == Keep::TopPercent) {
        if (std::optional<int> percent = readFieldInteger(m_topPercentText))
            m_screening->TopPercent = *percent;
        std::int64_t count = std::int64_t{rowCount} * m_screening->TopPercent / 100;
        if (count < 1) {
            setStatus("Error - Re-enter a larger percentage or use other options.");
            m_user->beep();
            return;
        }
        keptRows = count > rowCount ? rowCount : static_cast<int>(count);
        m_engine->PassCount = keptRows;
    } else {
        m_screening->KeepAllRows = true;
    }

    // The column is read before anything changes, so that a column outside the sheet stops
    // the run without a half-made new worksheet.
    if (std::optional<int> column = readFieldInteger(m_columnText))
        m_engine->CompareColumn = *column;
    const int column = m_engine->CompareColumn;
    if (column < 1 || column > Sheet::MaxColumns) {
        m_user->beep();
        setStatus("Click to activate a spreadsheet and select a column for ranking.");
        return;
    }

    setStatus("Plesae wait - Ranking selected column.");
    m_user->setWaitCursor(true);

    const int indexRow = findIndexRow(*sheet, rowCount);
    active->driver.setIndexRow(indexRow > 0 ? indexRow : -1);

    RowOperationDriver *driver = &active->driver;
    if (!m_engine->OutputToSame) {
        const NewWorksheet target = m_user->createWorksheet();
        if (!target) {
            m_user->setWaitCursor(false);
            return;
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
        sheet->setCellText(indexRow, column, m_engine->SortAscending ? "-99999999" : "zzzzzz");
    }
    sortNumbersFirst(*sheet, rowCount, lastColumn, column, m_engine->SortAscending, indexRow);
    if (choice != Keep::AllRows && keptRows + 1 <= rowCount)
        sheet->clearRange(keptRows + 1, 1, rowCount, Sheet::MaxColumns, 1);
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

    if (m_screening->IncludeRankOrder) {
        // The worksheet's views hear of the numbers together: told of each one over a whole
        // market, they kept events waiting for a good part of a second.
        const Sheet::ChangeBatch changes(*sheet);
        std::string heading = "Rank_" + sheet->columnHeading(column);
        m_engine->CompareColumn = lastColumn + 1;
        sheet->setColumnHeading(m_engine->CompareColumn, heading);
        for (int row = 1; row <= rowCount; ++row)
            sheet->setCellText(row, m_engine->CompareColumn, std::to_string(row));
    }
    selection->select(1, m_engine->CompareColumn, rowCount, m_engine->CompareColumn);

    m_engine->OutputToSame = true;
    m_user->setWaitCursor(false);
    setStatus("Done. Click to activate the spreadsheet and select a column for the next "
              "operation.");
}

IndicatorColor RankController::descendingIndicator() const {
    return lit(!m_engine->SortAscending, IndicatorColor::Magenta);
}

IndicatorColor RankController::ascendingIndicator() const {
    return lit(m_engine->SortAscending, IndicatorColor::Magenta);
}

IndicatorColor RankController::allRowsIndicator() const {
    return lit(keep() == Keep::AllRows, IndicatorColor::Red);
}

IndicatorColor RankController::topRowsIndicator() const {
    return lit(keep() == Keep::TopRows, IndicatorColor::Red);
}

IndicatorColor RankController::topPercentIndicator() const {
    return lit(keep() == Keep::TopPercent, IndicatorColor::Red);
}

IndicatorColor RankController::sameIndicator() const {
    return lit(m_engine->OutputToSame, IndicatorColor::Green);
}

IndicatorColor RankController::newSpreadsheetIndicator() const {
    return lit(!m_engine->OutputToSame, IndicatorColor::Green);
}

IndicatorColor RankController::includeRankOrderIndicator() const {
    return lit(m_screening->IncludeRankOrder, IndicatorColor::Green);
}

void RankController::setStatus(const std::string &text) {
    m_status = text;
    if (m_statusListener)
        m_statusListener(text);
}

} // namespace winnow

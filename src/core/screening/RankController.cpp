// SPDX-License-Identifier: GPL-3.0-or-later
#include "screening/RankController.h"

#include "app/UserInteraction.h"
#include "engine/RowOperationDriver.h"
#include "screening/FieldText.h"
#include "screening/IndexLabel.h"
#include "screening/RankService.h"
#include "screening/ScreeningState.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"
#include "worksheet/SheetSelection.h"

namespace winnow {

namespace {

// Holds the choices of a ranking dialog and turns them into a RankRequest for rankRows. What to
// keep, the top counts and the rank-order flag live in the shared ScreeningState; direction,
// output target, column and field texts belong to the controller. Field texts stay unparsed until
// rank() checks them, stores their numbers, runs the ranking and takes over the resulting column.
// The indicators are computed from the same values on each call, so they need no updating.
IndicatorColor lit(bool on) {
    return on ? IndicatorColor::Chosen : IndicatorColor::Off;
}

} // namespace

RankController::RankController(ScreeningState &screening, UserInteraction &user)
    : m_screening(&screening)
    , m_user(&user) {
    m_status = "Click to activate a spreadsheet and select a column for ranking.";
}

void RankController::open(const ActiveWorksheet *active) {
    m_closed = false;
    m_screening->KeepTopPercent = false;
    m_ascending = false;
    int &topRows = m_screening->topRows;
    // Brings the shared setting to at least 2 through the reference: 0 becomes 5, 1 becomes 2, 12
    // stays.
    if (topRows < 1)
        topRows = 5;
    else if (topRows == 1)
        topRows = 2;
    // Keeps the percentage within 1 to 99: 0 becomes 5, 100 becomes 10, 40 stays.
    if (m_screening->TopPercent <= 0)
        m_screening->TopPercent = 5;
    else if (m_screening->TopPercent >= 100)
        m_screening->TopPercent = 10;
    m_outputToSame = true;
    m_screening->KeepAllRows = true;
    m_topRowsText = std::to_string(topRows);
    m_topPercentText = std::to_string(m_screening->TopPercent);
    m_screening->IncludeRankOrder = false;

    // The choices above are reset even without a worksheet; the column keeps its earlier value.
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
    if (topRows > rowCount)
        m_topRowsText = std::to_string(rowCount);
    // 100 / rowCount is the share of about one row: with 20 rows and 3 percent the field proposes
    // 5. Above 100 rows the quotient is 0 and changes nothing. The return above rules out a
    // division by zero.
    if (m_screening->TopPercent < 100 / rowCount)
        m_topPercentText = std::to_string(100 / rowCount);

    // Columns 1 to 7 describe the issue; ranking starts at the first date or signal column.
    int column = active->selection.range().firstColumn;
    if (column < 8)
        column = 8;
    // Comes after the lower limit so that the sheet's width wins: with 5 columns, a selected
    // column 3 is raised to 8 and then lowered to 5.
    if (column > lastColumn)
        column = lastColumn;
    m_compareColumn = column;
    active->selection.select(1, column, rowCount, column);
    showColumn(sheet, column);
}

void RankController::columnClicked(const Sheet &sheet, const SheetSelection &selection) {
    int column = selection.range().firstColumn;
    // Taken as clicked, without the lower limit of 8 that open applies.
    m_compareColumn = column;
    showColumn(sheet, column);
}

void RankController::showColumn(const Sheet &sheet, int column) {
    m_columnText = std::to_string(column);
    m_label = sheet.columnHeading(column);
}

void RankController::descending() {
    m_ascending = false;
}

void RankController::ascending() {
    m_ascending = true;
}

void RankController::allRows() {
    setKeep(Keep::AllRows);
    m_outputToSame = true;
}

void RankController::topRows() {
    setKeep(Keep::TopRows);
    // Choosing a cut also switches the output to a new worksheet, so same() takes effect only when
    // pressed afterwards.
    m_outputToSame = false;
}

void RankController::topPercent() {
    setKeep(Keep::TopPercent);
    m_outputToSame = false;
}

void RankController::setKeep(Keep keep) {
    // Two flags hold three choices: TopRows is both flags false.
    m_screening->KeepAllRows = keep == Keep::AllRows;
    m_screening->KeepTopPercent = keep == Keep::TopPercent;
}

RankController::Keep RankController::keep() const {
    // Tested before KeepAllRows, so the percentage wins if both flags are set.
    if (m_screening->KeepTopPercent)
        return Keep::TopPercent;
    if (m_screening->KeepAllRows)
        return Keep::AllRows;
    return Keep::TopRows;
}

void RankController::same() {
    m_outputToSame = true;
}

void RankController::newSpreadsheet() {
    m_outputToSame = false;
}

void RankController::toggleIncludeRankOrder() {
    m_screening->IncludeRankOrder = !m_screening->IncludeRankOrder;
}

void RankController::setDefaults() {
    m_screening->topRows = 5;
    // The default here is 10, while open proposes 5 for a percentage of 0 or less. The rank-order
    // flag is left alone.
    m_screening->TopPercent = 10;
    m_topRowsText = "5";
    m_topPercentText = "10";
    m_outputToSame = true;
    setKeep(Keep::AllRows);
    m_ascending = false;
}

void RankController::rank(const ActiveWorksheet *active) {
    if (!active) {
        m_user->beep();
        return;
    }
    const Sheet &sheet = active->sheet;
    active->driver.setRowCount(sheet.lastUsedRow());
    if (sheet.lastUsedColumn() <= 0 || sheet.lastUsedRow() <= 0)
        return;

    const Keep choice = keep();
    // A field without a number stops the ranking before anything changes, naming the field.
    std::optional<std::string> invalid;
    // Only the field the current choice uses is checked, so bad text in the other one does not
    // block the ranking.
    if (choice == Keep::TopRows)
        invalid = checkIntegerField(m_topRowsText, "Top Rows");
    else if (choice == Keep::TopPercent)
        invalid = checkIntegerField(m_topPercentText, "Top Percent");
    // A column field of blanks or tabs is not an error and skips the range check.
    if (!invalid && m_columnText.find_first_not_of(" \t") != std::string::npos)
        invalid = checkIntegerField(m_columnText, "Column", 1, Sheet::MaxColumns);
    if (invalid) {
        m_user->beep();
        setStatus(*invalid);
        return;
    }

    RankRequest request;
    request.ascending = m_ascending;
    request.includeRankOrder = m_screening->IncludeRankOrder;
    request.outputToSame = m_outputToSame;
    // The callback holds this, so a copy of the request that outlives the controller must not call
    // it.
    request.status = [this](const std::string &text) { setStatus(text); };
    if (choice == Keep::TopRows) {
        request.keep = RankKeep::TopRows;
        if (std::optional<int> count = readFieldInteger(m_topRowsText))
            m_screening->topRows = *count;
        request.topRows = m_screening->topRows;
    } else if (choice == Keep::TopPercent) {
        request.keep = RankKeep::TopPercent;
        if (std::optional<int> percent = readFieldInteger(m_topPercentText))
            m_screening->TopPercent = *percent;
        request.topPercent = m_screening->TopPercent;
    } else {
        m_screening->KeepAllRows = true;
    }
    // A number in the field takes precedence over the column last clicked or selected.
    if (std::optional<int> column = readFieldInteger(m_columnText))
        m_compareColumn = *column;
    request.column = m_compareColumn;

    const RankResult result = rankRows(request, *active, *m_user);
    // The percentage is remembered as a row count too: if 12 rows were kept, the shared topRows
    // becomes 12, while the Top Rows field keeps its text.
    if (choice == Keep::TopPercent && result.done())
        m_screening->topRows = result.keptRows;
    // A ranking that was not done leaves the column and the output choice as they were, ready for
    // another try.
    if (!result.done())
        return;
    // Called before the two members below change; the request still carries the column and output
    // the ranking was run with.
    if (m_doneListener && result.target)
        m_doneListener(*result.target, request);
    m_compareColumn = result.selectedColumn;
    // The next ranking goes to the same worksheet unless a new one is chosen again.
    m_outputToSame = true;
}

IndicatorColor RankController::descendingIndicator() const {
    return lit(!m_ascending);
}

IndicatorColor RankController::ascendingIndicator() const {
    return lit(m_ascending);
}

IndicatorColor RankController::allRowsIndicator() const {
    return lit(keep() == Keep::AllRows);
}

IndicatorColor RankController::topRowsIndicator() const {
    return lit(keep() == Keep::TopRows);
}

IndicatorColor RankController::topPercentIndicator() const {
    return lit(keep() == Keep::TopPercent);
}

IndicatorColor RankController::sameIndicator() const {
    return lit(m_outputToSame);
}

IndicatorColor RankController::newSpreadsheetIndicator() const {
    return lit(!m_outputToSame);
}

IndicatorColor RankController::includeRankOrderIndicator() const {
    return lit(m_screening->IncludeRankOrder);
}

void RankController::setStatus(const std::string &text) {
    // Stored first, so a listener that reads status() finds the new text.
    m_status = text;
    if (m_statusListener)
        m_statusListener(text);
}

} // namespace winnow

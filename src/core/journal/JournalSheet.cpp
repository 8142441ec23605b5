// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/JournalSheet.h"

#include "worksheet/Sheet.h"

#include <algorithm>

namespace winnow {

// Writes a recorded run back onto a worksheet, with its headings, rows and a title such as
// "Breakouts (run 7)", to which a run with an as-of date adds that date.
std::string journalRunTitle(const RecordedRun &recorded) {
    std::string title = recorded.run.screen + " (run " + std::to_string(recorded.id) + ")";
    if (!recorded.run.asOf.empty())
        title += " as of " + recorded.run.asOf;
    return title;
}

void putJournalRun(const RecordedRun &recorded, Sheet &sheet) {
    const JournalRun &run = recorded.run;
    const int lastColumn = sheet.lastPossibleColumn();
    const int lastRow = sheet.lastPossibleRow();
    // A run may be larger than this sheet can hold; columns and rows beyond its limits are left
    // out without an error.
    const int headings = std::min(static_cast<int>(run.headings.size()), lastColumn);
    for (int column = 1; column <= headings; ++column)
        sheet.setColumnHeading(column, run.headings[static_cast<std::size_t>(column - 1)]);
    const int rows = std::min(static_cast<int>(run.rows.size()), lastRow);
    for (int row = 1; row <= rows; ++row) {
        const JournalRow &journalRow = run.rows[static_cast<std::size_t>(row - 1)];
        if (!journalRow.heading.empty())
            sheet.setRowHeading(row, journalRow.heading);
        // Counted per row, since rows need not hold equally many cells.
        const int cells = std::min(static_cast<int>(journalRow.cells.size()), lastColumn);
        for (int column = 1; column <= cells; ++column) {
            const std::string &text = journalRow.cells[static_cast<std::size_t>(column - 1)];
            // Empty texts are skipped, so a cell that already has text keeps it. The sheet matches
            // the run only if it was empty before.
            if (!text.empty())
                sheet.setCellText(row, column, text);
        }
    }
    sheet.setTitle(journalRunTitle(recorded));
}

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "audit/AuditColumn.h"

#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <algorithm>

namespace winnow {

namespace {

// Finds the audit column by its heading, searching from the right and giving 0 for none, and
// writes each audited row's summary there, adding the column at the right if needed.
int findAuditColumn(const Sheet &sheet) {
    for (int column = sheet.lastUsedColumn(); column >= int{IssueColumn::FirstDate}; --column) {
        if (sheet.columnHeading(column) == AuditColumnHeading)
            return column;
    }
    return 0;
}

} // namespace

int writeAuditColumn(Sheet &sheet, const AuditRequest &request, const AuditResult &result) {
    int column = findAuditColumn(sheet);
    if (column == 0) {
        // Only a missing column ends the work here; an existing one is still rewritten, so
        // summaries of an earlier audit are cleared.
        if (result.findings.empty())
            return 0;
        column = std::max(sheet.lastUsedColumn() + 1, int{IssueColumn::FirstDate});
        sheet.setColumnHeading(column, std::string(AuditColumnHeading));
    }
    // Sources and summaries belong together by index.
    for (std::size_t k = 0; k < request.sources.size() && k < result.summaries.size(); ++k) {
        const int row = request.sources[k].row;
        if (row >= 1)
            sheet.setCellText(row, column, result.summaries[k].text());
    }
    return column;
}

} // namespace winnow

#include "SignalRunProgress.h"

#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <algorithm>

namespace winnow::gui {

void SignalRunProgress::start(const Sheet &sheet) {
    m_column = sheet.lastUsedColumn() + 1;
    m_rowsToDo = std::max(countIssueRows(sheet), 0);
    m_rowsDone = 0;
}

void SignalRunProgress::update(const Sheet &sheet) {
    if (m_column < 1 || m_column > Sheet::MaxColumns)
        return;
    int row = m_rowsDone + 1;
    while (row <= m_rowsToDo) {
        if (!sheet.cellText(row, m_column).empty()) {
            m_rowsDone = row++;
            continue;
        }
        // Rows are done in order, so a result further down means this one is done too.
        const int last = std::min(m_rowsToDo, row + LookAhead);
        int next = row + 1;
        while (next <= last && sheet.cellText(next, m_column).empty())
            ++next;
        if (next > last)
            return;
        m_rowsDone = next;
        row = next + 1;
    }
}

} // namespace winnow::gui

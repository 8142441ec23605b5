// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/SheetSelection.h"

#include <algorithm>

namespace winnow {

// Holds a view's range and active cell together: both ways of moving the selection leave the
// active cell inside the range.
void SheetSelection::select(const CellRange &range) {
    m_range = normalizedRange(range);
    m_activeCell = topLeft();
}

void SheetSelection::setActiveCell(int row, int column) {
    m_activeCell = {std::clamp(row, 1, Sheet::MaxRows), std::clamp(column, 1, Sheet::MaxColumns)};
    const bool inside =
        m_activeCell.row >= m_range.firstRow && m_activeCell.row <= m_range.lastRow &&
        m_activeCell.column >= m_range.firstColumn && m_activeCell.column <= m_range.lastColumn;
    // With B2:C5 selected, C4 only moves the active cell, while D4 becomes the whole selection.
    if (!inside)
        m_range = {m_activeCell.row, m_activeCell.column, m_activeCell.row, m_activeCell.column};
}

} // namespace winnow

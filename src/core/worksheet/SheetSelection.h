// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "worksheet/Sheet.h"

namespace winnow {

// What one view of a worksheet has selected: a range of cells and the active cell inside it.
// It is the view's, not the document's: two windows onto one worksheet each select on their
// own, and the sheet's commands take the range they work on as an argument. A new selection
// is cell A1.
class SheetSelection {
public:
    SheetSelection() = default;
    SheetSelection(const CellRange &range) { select(range); }

    // Clamps the range to the sheet, puts its corners in order and makes its top left cell
    // active; -1 in both column fields selects whole rows (columns 1..MaxColumns), -1 in both
    // row fields whole columns, -1 everywhere selects all.
    void select(const CellRange &range);
    void select(int firstRow, int firstColumn, int lastRow, int lastColumn) {
        select(CellRange{firstRow, firstColumn, lastRow, lastColumn});
    }
    // Keeps the selection when the cell lies inside it, else selects the cell alone.
    void setActiveCell(int row, int column);

    const CellRange &range() const { return m_range; }
    CellPosition activeCell() const { return m_activeCell; }
    CellPosition topLeft() const { return {m_range.firstRow, m_range.firstColumn}; }

    bool operator==(const SheetSelection &) const = default;

private:
    CellRange m_range;
    CellPosition m_activeCell;
};

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <climits>

namespace winnow {

// What changed in a sheet: which parts, and for cells and row headings the rows they are in.
// Changes made one after the other merge into one that covers them all.
struct SheetChange {
    enum Part : unsigned {
        Cells = 1u << 0,          // cell texts in rows firstRow..lastRow
        RowHeadings = 1u << 1,    // row headings in rows firstRow..lastRow
        ColumnHeadings = 1u << 2, // any column heading
        Rows = 1u << 3,           // rows or columns moved, inserted, deleted or replaced
        Layout = 1u << 4,         // formats, column widths or row heights
        Values = 1u << 5,         // values computed by formulas (Recalc), not the texts
    };
    // Parts whose change is a change of the worksheet's contents, which a save keeps.
    static constexpr unsigned ContentParts = Cells | RowHeadings | ColumnHeadings | Rows;
    static constexpr unsigned AllParts = ContentParts | Layout | Values;

    unsigned parts = 0;
    int firstRow = INT_MAX;
    int lastRow = 0;

    static SheetChange ofRow(Part part, int row) { return {part, row, row}; }
    // A change that may have touched anything: every part, every row.
    static SheetChange ofEverything() { return {AllParts, 1, INT_MAX}; }
    static SheetChange ofPart(Part part) { return {part, 1, INT_MAX}; }

    bool empty() const { return parts == 0; }
    bool has(unsigned part) const { return (parts & part) != 0; }
    bool changesContent() const { return has(ContentParts); }

    void merge(const SheetChange &other) {
        parts |= other.parts;
        firstRow = std::min(firstRow, other.firstRow);
        lastRow = std::max(lastRow, other.lastRow);
    }
};

// Told of every change of a sheet it watches, on the thread that made the change. While a
// batch is open the changes are gathered and told as one when it closes (or when the sheet
// is asked to deliver them), so that a run over many rows does not report every cell.
class SheetObserver {
public:
    virtual ~SheetObserver() = default;
    virtual void sheetChanged(const SheetChange &change) = 0;
    // The outermost batch ended, after its last changes were told: a run over the sheet is
    // over, whether or not anything was left to tell.
    virtual void batchEnded() {}
};

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/SheetSelection.h"

#include <gtest/gtest.h>
#include <vector>

namespace winnow {
namespace {

// Corners are put in order, -1 on both rows or both columns stands for the full span, and numbers
// outside the sheet are clamped: row 0 becomes 1, and column 300 becomes the last column.
TEST(SheetSelectionTest, SelectNormalisesItsArguments) {
    struct Case {
        const char *what;
        CellRange given;
        CellRange expected;
    };
    const std::vector<Case> cases = {
        {"plain block", {2, 3, 4, 5}, {2, 3, 4, 5}},
        {"reversed corners", {4, 5, 2, 3}, {2, 3, 4, 5}},
        {"whole rows", {2, -1, 6, -1}, {2, 1, 6, Sheet::MaxColumns}},
        {"whole columns", {-1, 3, -1, 4}, {1, 3, Sheet::MaxRows, 4}},
        {"every cell", {-1, -1, -1, -1}, {1, 1, Sheet::MaxRows, Sheet::MaxColumns}},
        {"clamped", {0, 0, 2000000, 300}, {1, 1, Sheet::MaxRows, Sheet::MaxColumns}},
    };
    for (const Case &test : cases) {
        SheetSelection selection;
        selection.select(test.given);
        EXPECT_EQ(selection.range(), test.expected) << test.what;
        // The active cell is taken after normalising. For the reversed corners {4, 5, 2, 3} it is
        // row 2, column 3, not the corner that was given first.
        EXPECT_EQ(selection.activeCell(),
                  (CellPosition{test.expected.firstRow, test.expected.firstColumn}))
            << test.what;
    }
}

TEST(SheetSelectionTest, ActiveCellOutsideTheSelectionSelectsIt) {
    SheetSelection selection;
    selection.select(1, 1, 5, 5);
    selection.setActiveCell(3, 3);
    EXPECT_EQ(selection.range(), (CellRange{1, 1, 5, 5}));
    EXPECT_EQ(selection.activeCell(), (CellPosition{3, 3}));
    // Column 2 lies within the selection but row 9 does not, and one of the two is enough to count
    // as outside. The selection then shrinks to that single cell.
    selection.setActiveCell(9, 2);
    EXPECT_EQ(selection.range(), (CellRange{9, 2, 9, 2}));
    EXPECT_EQ(selection.activeCell(), (CellPosition{9, 2}));
}

} // namespace
} // namespace winnow

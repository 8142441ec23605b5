// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/Sheet.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

// Fills column `column` from row 1 down with the given texts.
void fillColumn(Sheet &sheet, int column, const std::vector<std::string> &texts) {
    // The index counts from 0 and sheet rows from 1. An empty text in the list empties its cell.
    for (std::size_t index = 0; index < texts.size(); ++index)
        sheet.setCellText(static_cast<int>(index) + 1, column, texts[index]);
}

// Reads a fixed number of rows, so empty cells appear as empty strings and the result can be
// compared with a list of the same length.
std::vector<std::string> columnTexts(const Sheet &sheet, int column, int rows) {
    std::vector<std::string> texts;
    for (int row = 1; row <= rows; ++row)
        texts.push_back(sheet.cellText(row, column));
    return texts;
}

TEST(SheetTest, CellTextInsideAndOutsideTheSheet) {
    Sheet sheet;
    EXPECT_TRUE(sheet.setCellText(1, 1, "MetaStock"));
    // The last row and the last column are themselves inside the sheet; the first numbers outside
    // are one beyond them.
    EXPECT_TRUE(sheet.setCellText(Sheet::MaxRows, Sheet::MaxColumns, "corner"));
    EXPECT_EQ(sheet.cellText(1, 1), "MetaStock");
    EXPECT_EQ(sheet.cellText(Sheet::MaxRows, Sheet::MaxColumns), "corner");

    const std::vector<std::pair<int, int>> outside = {
        {0, 1}, {1, 0}, {Sheet::MaxRows + 1, 1}, {1, Sheet::MaxColumns + 1}, {-1, -1}};
    // Outside the sheet a write returns false and a read gives an empty text. Neither one throws
    // or moves to the nearest cell.
    for (const auto &[row, column] : outside) {
        EXPECT_FALSE(sheet.setCellText(row, column, "x")) << row << "," << column;
        EXPECT_EQ(sheet.cellText(row, column), "") << row << "," << column;
    }
    EXPECT_EQ(sheet.lastPossibleRow(), 1048576);
    EXPECT_EQ(sheet.lastPossibleColumn(), 256);
}

TEST(SheetTest, HeadingsIncludingColumnZero) {
    Sheet sheet;
    // Column 0 takes a heading although a cell in column 0 is refused, so heading numbers start
    // one lower than cell columns.
    sheet.setColumnHeading(0, "LABEL");
    sheet.setColumnHeading(7, "Issue");
    sheet.setRowHeading(3, "index");
    EXPECT_EQ(sheet.columnHeading(0), "LABEL");
    EXPECT_EQ(sheet.columnHeading(7), "Issue");
    EXPECT_EQ(sheet.rowHeading(3), "index");
    EXPECT_EQ(sheet.rowHeading(4), "");
    EXPECT_EQ(sheet.columnHeading(Sheet::MaxColumns + 1), "");
    // Headings do not make rows or columns used.
    EXPECT_EQ(sheet.lastUsedRow(), 0);
    EXPECT_EQ(sheet.lastUsedColumn(), 0);
}

TEST(SheetTest, LastUsedRowAndColumnFollowTheTexts) {
    Sheet sheet;
    EXPECT_EQ(sheet.lastUsedRow(), 0);
    // The two extents come from different cells: row 5 from this one and column 9 from the next.
    // They are independent maximums, and the cell where they meet may be empty.
    sheet.setCellText(5, 2, "a");
    sheet.setCellText(2, 9, "b");
    EXPECT_EQ(sheet.lastUsedRow(), 5);
    EXPECT_EQ(sheet.lastUsedColumn(), 9);
    // Emptying the outermost cell makes the extent shrink back to the next filled one, column 2.
    // It is not a mark that just grows.
    sheet.setCellText(2, 9, "");
    EXPECT_EQ(sheet.lastUsedColumn(), 2);
    // A formatted but empty cell is not used.
    CellFormat bold;
    bold.font.bold = true;
    sheet.setCellFormat(40, 40, bold);
    EXPECT_EQ(sheet.lastUsedRow(), 5);
    sheet.setCellText(5, 2, "");
    EXPECT_EQ(sheet.lastUsedRow(), 0);
    EXPECT_EQ(sheet.lastUsedColumn(), 0);
}

TEST(SheetTest, RangeTextGet) {
    Sheet sheet;
    sheet.setCellText(1, 1, "a");
    sheet.setCellText(1, 3, "c");
    sheet.setCellText(2, 2, "e");
    struct Case {
        CellRange selection;
        std::string expected;
    };
    // Tabs separate fields and CR LF separates rows, with no line end after the last row. In {2,
    // 2, 3, 2} the closing line end is there because an empty row 3 follows it.
    const std::vector<Case> cases = {
        {{1, 1, 1, 1}, "a"},
        {{1, 1, 1, 3}, "a\t\tc"},
        {{1, 1, 2, 3}, "a\t\tc\r\n\te\t"},
        {{2, 2, 3, 2}, "e\r\n"},
        // Whole rows and columns end at the used extent.
        {{1, -1, 2, -1}, "a\t\tc\r\n\te\t"},
        {{-1, 2, -1, 2}, "\r\ne"},
        {{10, 10, 10, 10}, ""},
    };
    for (const Case &test : cases) {
        EXPECT_EQ(sheet.rangeText(test.selection), test.expected)
            << test.selection.firstRow << "," << test.selection.firstColumn;
    }
}

TEST(SheetTest, PutTextFillsFromTheTopLeft) {
    struct Case {
        const char *what;
        std::string text;
        // The outer index counts rows from 2 and the inner one columns from 3, matching the cell
        // where the text is put. An empty string means that the cell must be empty, not that it
        // goes unchecked.
        std::vector<std::vector<std::string>> expected; // rows 2.., columns 3..
    };
    const std::vector<Case> cases = {
        {"one field", "x", {{"x", ""}}},
        {"fields and rows", "a\tb\r\nc\td", {{"a", "b"}, {"c", "d"}}},
        {"closing line end starts no row", "a\r\n", {{"a", ""}, {"keep", ""}}},
        {"empty fields clear", "\tb\r\n\t", {{"", "b"}, {"", ""}}},
        {"bare line feeds also end rows", "a\nb", {{"a", ""}, {"b", ""}}},
        {"empty line in the middle", "a\r\n\r\nb", {{"a", ""}, {"", ""}, {"b", ""}}},
    };
    for (const Case &test : cases) {
        Sheet sheet;
        sheet.setCellText(2, 3, "old");
        // This cell tells a row that is absent from the text apart from one that is empty. After
        // "a\r\n" it keeps its text; after "a\r\n\r\nb" the empty middle line clears it.
        sheet.setCellText(3, 3, "keep");
        sheet.putText(CellPosition{2, 3}, test.text);
        for (std::size_t row = 0; row < test.expected.size(); ++row) {
            for (std::size_t column = 0; column < test.expected[row].size(); ++column) {
                EXPECT_EQ(sheet.cellText(static_cast<int>(row) + 2, static_cast<int>(column) + 3),
                          test.expected[row][column])
                    << test.what << " row " << row << " column " << column;
            }
        }
    }
}

TEST(SheetTest, PasteStopsAtTheSheetEdge) {
    Sheet sheet;
    // Starts one column before the corner. The first two fields fit, while "c" would need a
    // further column and "d" a further row, so both are dropped and do not wrap round.
    sheet.putText(CellPosition{Sheet::MaxRows, Sheet::MaxColumns - 1}, "a\tb\tc\r\nd");
    EXPECT_EQ(sheet.cellText(Sheet::MaxRows, Sheet::MaxColumns - 1), "a");
    EXPECT_EQ(sheet.cellText(Sheet::MaxRows, Sheet::MaxColumns), "b");
    EXPECT_EQ(sheet.lastUsedRow(), Sheet::MaxRows);
}

TEST(SheetTest, CopyCutAndPasteMoveText) {
    Sheet sheet;
    sheet.setCellText(1, 1, "a");
    sheet.setCellText(1, 2, "b");
    const std::string copied = sheet.rangeText(CellRange{1, 1, 1, 2});
    EXPECT_EQ(sheet.cellText(1, 1), "a");
    // Cutting returns the same text as reading the range and empties the cells in the same call,
    // so the text must be kept to be pasted.
    const std::string cut = sheet.cutRange(CellRange{1, 1, 1, 2});
    EXPECT_EQ(copied, cut);
    EXPECT_EQ(sheet.lastUsedRow(), 0);
    sheet.putText(CellPosition{4, 4}, cut);
    EXPECT_EQ(sheet.cellText(4, 4), "a");
    EXPECT_EQ(sheet.cellText(4, 5), "b");
}

TEST(SheetTest, ClearRange) {
    struct Case {
        const char *what;
        CellRange range;
        std::vector<std::string> remaining; // (1,1), (1,2), (2,1), (2,2), (3,3)
    };
    const std::vector<Case> cases = {
        {"one cell", {1, 2, 1, 2}, {"a", "", "c", "d", "e"}},
        {"block", {1, 1, 2, 2}, {"", "", "", "", "e"}},
        {"whole rows", {2, -1, 3, -1}, {"a", "b", "", "", ""}},
        {"every cell", {-1, -1, -1, -1}, {"", "", "", "", ""}},
        {"reversed corners", {2, 2, 1, 1}, {"", "", "", "", "e"}},
    };
    for (const Case &test : cases) {
        Sheet sheet;
        sheet.setCellText(1, 1, "a");
        sheet.setCellText(1, 2, "b");
        sheet.setCellText(2, 1, "c");
        sheet.setCellText(2, 2, "d");
        sheet.setCellText(3, 3, "e");
        // The corners are passed on as the case gives them, so putting reversed ones in order and
        // reading -1 as a full span is the work of the clear itself.
        sheet.clearRange(test.range.firstRow, test.range.firstColumn, test.range.lastRow,
                         test.range.lastColumn);
        const std::vector<std::string> remaining = {sheet.cellText(1, 1), sheet.cellText(1, 2),
                                                    sheet.cellText(2, 1), sheet.cellText(2, 2),
                                                    sheet.cellText(3, 3)};
        EXPECT_EQ(remaining, test.remaining) << test.what;
    }
}

TEST(SheetTest, ClearingTextKeepsTheFormat) {
    Sheet sheet;
    sheet.setCellText(1, 1, "0.5");
    sheet.setRangeNumberFormat(CellRange{1, 1, 1, 1}, NumberFormat::Percent);
    // The number format stays on the empty cell, and the value typed next is shown through it:
    // 0.25 appears as 25%.
    sheet.clearRange(1, 1, 1, 1, ClearKind::Text);
    EXPECT_EQ(sheet.cellText(1, 1), "");
    sheet.setCellText(1, 1, "0.25");
    EXPECT_EQ(sheet.displayText(1, 1), "25%");
}

// Sort order, one column. Each case gives the column before and after.
TEST(SheetTest, SortOrderOfNumbersTextsAndEmptyCells) {
    struct Case {
        const char *what;
        // The key is a column number counted from 1, and its sign gives the direction. 1 sorts by
        // column 1 ascending, -1 by the same column descending.
        int key;
        std::vector<std::string> before;
        std::vector<std::string> after;
    };
    // Descending is not ascending read backwards. Empty cells stay last in both directions, and
    // rows with equal keys keep their order: "a", "B", "A", "b" gives "B", "b", "a", "A". A text
    // counts as a number only when the whole of it is one, blanks aside, so "1e3" sorts after "20"
    // while "12abc" goes among the texts.
    const std::vector<Case> cases = {
        {"numbers compare numerically", 1, {"10", "9", "100", "-2.5"}, {"-2.5", "9", "10", "100"}},
        {"descending numbers", -1, {"10", "9", "100", "-2.5"}, {"100", "10", "9", "-2.5"}},
        {"ascending: numbers before texts", 1, {"b", "2", "a", "1"}, {"1", "2", "a", "b"}},
        {"descending: texts before numbers", -1, {"b", "2", "a", "1"}, {"b", "a", "2", "1"}},
        {"texts ignore case", 1, {"beta", "Alpha", "GAMMA"}, {"Alpha", "beta", "GAMMA"}},
        {"empty cells last ascending", 1, {"", "b", "", "1"}, {"1", "b", "", ""}},
        {"empty cells last descending", -1, {"", "b", "", "1"}, {"b", "1", "", ""}},
        {"blanks around a number", 1, {" 12 ", "3", "\t5"}, {"3", "\t5", " 12 "}},
        {"partly numeric text is text", 1, {"12abc", "20", "1e3"}, {"20", "1e3", "12abc"}},
        {"equal keys keep their order", 1, {"b", "a", "B", "A"}, {"a", "A", "b", "B"}},
        {"equal keys keep their order descending", -1, {"a", "B", "A", "b"}, {"B", "b", "a", "A"}},
        {"error texts sort as texts",
         -1,
         {"0.5", "Error - no data", "1.5"},
         {"Error - no data", "1.5", "0.5"}},
    };
    for (const Case &test : cases) {
        Sheet sheet;
        fillColumn(sheet, 1, test.before);
        // Column 2 records where each row came from, to check that the row moves as a whole.
        for (std::size_t index = 0; index < test.before.size(); ++index)
            sheet.setCellText(static_cast<int>(index) + 1, 2, test.before[index] + "|row");
        const int rows = static_cast<int>(test.before.size());
        // The range takes in column 2, which is not a key. Its text has to arrive next to the key
        // it was made from, so a sort that moved the key cells alone would fail below.
        sheet.sortRange(1, 1, rows, 2, test.key);
        EXPECT_EQ(columnTexts(sheet, 1, rows), test.after) << test.what;
        for (int row = 1; row <= rows; ++row) {
            if (!sheet.cellText(row, 1).empty()) {
                EXPECT_EQ(sheet.cellText(row, 2), sheet.cellText(row, 1) + "|row") << test.what;
            }
        }
    }
}

TEST(SheetTest, SortBySecondAndThirdKeys) {
    Sheet sheet;
    // Sector, rating, name.
    const std::vector<std::vector<std::string>> rows = {
        {"tech", "2", "delta"}, {"bank", "1", "alpha"},   {"tech", "5", "beta"},
        {"bank", "1", "zulu"},  {"tech", "2", "charlie"},
    };
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column)
            sheet.setCellText(static_cast<int>(row) + 1, static_cast<int>(column) + 1,
                              rows[row][column]);
    }
    // Sector ascending, rating descending, name ascending. Both banks have rating 1, so the name
    // decides between them; among the tech rows the 5 comes first, and the two with rating 2 are
    // again split by name.
    sheet.sortRange(1, 1, 5, 3, 1, -2, 3);
    EXPECT_EQ(columnTexts(sheet, 3, 5),
              (std::vector<std::string>{"alpha", "zulu", "beta", "charlie", "delta"}));
}

TEST(SheetTest, SortMovesOnlyTheRangeAndLeavesRowHeadings) {
    Sheet sheet;
    fillColumn(sheet, 1, {"h", "3", "1", "2", "t"});
    fillColumn(sheet, 2, {"x", "c", "a", "b", "y"});
    fillColumn(sheet, 3, {"", "outside3", "outside1", "outside2", ""});
    sheet.setRowHeading(2, "index");
    // Rows 1 and 5 and column 3 lie outside the range. The row that held "3" goes from row 2 to
    // row 4, while the text beside it in column 3 and the heading of row 2 stay where they are.
    sheet.sortRange(2, 1, 4, 2, 1);
    EXPECT_EQ(columnTexts(sheet, 1, 5), (std::vector<std::string>{"h", "1", "2", "3", "t"}));
    EXPECT_EQ(columnTexts(sheet, 2, 5), (std::vector<std::string>{"x", "a", "b", "c", "y"}));
    EXPECT_EQ(columnTexts(sheet, 3, 5),
              (std::vector<std::string>{"", "outside3", "outside1", "outside2", ""}));
    EXPECT_EQ(sheet.rowHeading(2), "index");
}

TEST(SheetTest, SortWholeRowsCarriesFormats) {
    Sheet sheet;
    fillColumn(sheet, 1, {"2", "1"});
    fillColumn(sheet, 2, {"0.5", "0.25"});
    // Only row 1 is formatted. After the sort its 0.5 is in row 2 and is still shown as 50%, while
    // the 0.25 that takes its place is shown plain.
    sheet.setRangeNumberFormat(CellRange{1, 2, 1, 2}, NumberFormat::Percent);
    // The range reaches down to the last row of the sheet. Empty keys sort last, so the two filled
    // rows stay at the top.
    sheet.sortRange(1, -1, Sheet::MaxRows, -1, 1);
    EXPECT_EQ(sheet.displayText(1, 2), "0.25");
    EXPECT_EQ(sheet.displayText(2, 2), "50%");
}

TEST(SheetTest, InsertAndDeleteShiftCells) {
    // A 3 x 3 block of "rc" texts; each case selects a range and shifts.
    struct Case {
        const char *what;
        CellRange selection;
        // True inserts empty cells at the selection and false deletes it. The shift tells which
        // way the neighbouring cells make room or close up.
        bool insert;
        ShiftDirection shift;
        std::vector<std::string> rows; // rows 1..4, columns 1..4 joined by ","
    };
    const std::vector<Case> cases = {
        {"insert block, shift down",
         {1, 2, 1, 2},
         true,
         ShiftDirection::Vertical,
         {"11,,13,", "21,12,23,", "31,22,33,", ",32,,"}},
        {"insert block, shift right",
         {2, 1, 2, 1},
         true,
         ShiftDirection::Horizontal,
         {"11,12,13,", ",21,22,23", "31,32,33,", ",,,"}},
        {"delete block, shift up",
         {1, 2, 1, 2},
         false,
         ShiftDirection::Vertical,
         {"11,22,13,", "21,32,23,", "31,,33,", ",,,"}},
        {"delete block, shift left",
         {2, 1, 2, 1},
         false,
         ShiftDirection::Horizontal,
         {"11,12,13,", "22,23,,", "31,32,33,", ",,,"}},
        {"insert whole rows",
         {2, -1, 2, -1},
         true,
         ShiftDirection::Vertical,
         {"11,12,13,", ",,,", "21,22,23,", "31,32,33,"}},
        {"delete whole rows",
         {1, -1, 2, -1},
         false,
         ShiftDirection::Vertical,
         {"31,32,33,", ",,,", ",,,", ",,,"}},
        {"insert whole columns",
         {-1, 1, -1, 1},
         true,
         ShiftDirection::Horizontal,
         {",11,12,13", ",21,22,23", ",31,32,33", ",,,"}},
        {"delete whole columns",
         {-1, 2, -1, 3},
         false,
         ShiftDirection::Horizontal,
         {"11,,,", "21,,,", "31,,,", ",,,"}},
    };
    for (const Case &test : cases) {
        Sheet sheet;
        for (int row = 1; row <= 3; ++row) {
            // The text tells where a cell began: 23 was in row 2, column 3. In the first case 12,
            // 22 and 32 each move down a row while columns 1 and 3 stay put.
            for (int column = 1; column <= 3; ++column)
                sheet.setCellText(row, column, std::to_string(row * 10 + column));
        }
        if (test.insert)
            sheet.insertCells(test.selection, test.shift);
        else
            sheet.deleteCells(test.selection, test.shift);
        // One row and one column more than the block are read, so that cells pushed out of it are
        // seen and cells left behind after a delete are noticed.
        for (int row = 1; row <= 4; ++row) {
            std::string joined;
            for (int column = 1; column <= 4; ++column)
                joined += (column > 1 ? "," : "") + sheet.cellText(row, column);
            EXPECT_EQ(joined, test.rows[static_cast<std::size_t>(row - 1)])
                << test.what << ", row " << row;
        }
    }
}

TEST(SheetTest, WholeRowsAndColumnsTakeTheirHeadingsAlong) {
    Sheet sheet;
    sheet.setRowHeading(2, "index");
    sheet.setColumnHeading(2, "Directory");
    sheet.setColumnWidth(2, 2, 470);
    sheet.setCellText(2, 2, "x");

    // The new row goes in above, so the heading moves from row 2 to row 3 with its text, and row 2
    // is left without one.
    sheet.insertCells(CellRange{1, -1, 1, -1}, ShiftDirection::Vertical);
    EXPECT_EQ(sheet.rowHeading(3), "index");
    EXPECT_EQ(sheet.rowHeading(2), "");

    sheet.deleteCells(CellRange{-1, 1, -1, 1}, ShiftDirection::Horizontal);
    EXPECT_EQ(sheet.columnHeading(1), "Directory");
    EXPECT_EQ(sheet.columnWidth(1), 470);
    // Column 2's own width went to column 1, and the column that moved into its place had the
    // default width. The text has now gone from row 2, column 2 to row 3, column 1.
    EXPECT_EQ(sheet.columnWidth(2), Sheet::DefaultColumnWidth);
    EXPECT_EQ(sheet.cellText(3, 1), "x");
}

TEST(SheetTest, CellsPushedPastTheEdgeAreDropped) {
    Sheet sheet;
    sheet.setCellText(Sheet::MaxRows, 1, "last row");
    sheet.setCellText(1, Sheet::MaxColumns, "last column");
    // Pushes the text of the last row off the sheet. The other text moves to row 2 but stays in
    // the last column until the next insert pushes it off sideways.
    sheet.insertCells(CellRange{1, -1, 1, -1}, ShiftDirection::Vertical);
    sheet.insertCells(CellRange{-1, 1, -1, 1}, ShiftDirection::Horizontal);
    EXPECT_EQ(sheet.lastUsedRow(), 0);
    EXPECT_EQ(sheet.cellText(Sheet::MaxRows, 1), "");
}

TEST(SheetTest, FillDownAndRight) {
    Sheet sheet;
    sheet.setCellText(1, 1, "a");
    sheet.setCellText(1, 2, "b");
    sheet.setCellText(2, 1, "old");
    // The first row of the range is the source and the rows below are overwritten, whether they
    // were empty or, like row 2 of column 1, held something.
    sheet.fillDown(CellRange{1, 1, 3, 2});
    EXPECT_EQ(columnTexts(sheet, 1, 3), (std::vector<std::string>{"a", "a", "a"}));
    EXPECT_EQ(columnTexts(sheet, 2, 3), (std::vector<std::string>{"b", "b", "b"}));

    // The source is the first column alone, so the "b" in column 2 is replaced as well. Row 2 is
    // outside the range and gets nothing in column 3.
    sheet.fillRight(CellRange{1, 1, 1, 4});
    EXPECT_EQ(sheet.cellText(1, 3), "a");
    EXPECT_EQ(sheet.cellText(1, 4), "a");
    EXPECT_EQ(sheet.cellText(2, 3), "");
}

TEST(SheetTest, ProtectionRefusesEditsOfLockedCells) {
    Sheet sheet;
    sheet.setCellText(1, 1, "locked");
    sheet.setCellText(1, 2, "open");
    // Cells are locked from the start, so the open cell is the one that has to be named. The lock
    // has no effect until protection is switched on, which is why the texts above could be set.
    sheet.setRangeLocked(CellRange{1, 2, 1, 2}, false);
    sheet.setProtectionEnabled(true);

    EXPECT_FALSE(sheet.setCellText(1, 1, "changed"));
    EXPECT_TRUE(sheet.setCellText(1, 2, "changed"));
    // Clearing a mixed range is not refused as a whole: the locked cell is passed over and the
    // open one is emptied.
    sheet.clearRange(-1, -1, -1, -1);
    EXPECT_EQ(sheet.cellText(1, 1), "locked");
    EXPECT_EQ(sheet.cellText(1, 2), "");
    // The insert would have moved the locked cell down. Under protection its text stays where it
    // is.
    sheet.insertCells(CellRange{1, 1, 1, 1}, ShiftDirection::Vertical);
    EXPECT_EQ(sheet.cellText(1, 1), "locked");

    sheet.setProtectionEnabled(false);
    EXPECT_TRUE(sheet.setCellText(1, 1, "changed"));
}

TEST(SheetTest, NumberFormatChangesOnlyTheDisplayText) {
    Sheet sheet;
    sheet.setCellText(1, 1, "1234.567");
    sheet.setRangeNumberFormat(CellRange{1, 1, 1, 1}, NumberFormat::Currency2);
    EXPECT_EQ(sheet.cellText(1, 1), "1234.567");
    // The display text is rounded from .567 to two decimals, while the cell keeps the three that
    // were entered, so the format loses nothing.
    EXPECT_EQ(sheet.displayText(1, 1), "$1,234.57");
}

TEST(SheetTest, FormatsOfWholeColumnsReachCellsTypedLater) {
    Sheet sheet;
    // The format belongs to the whole column and applies at row 60000 without anything having been
    // set on that cell.
    sheet.setRangeNumberFormat(CellRange{-1, 3, -1, 3}, NumberFormat::Fixed);
    CellFont bold;
    bold.bold = true;
    sheet.setRangeFont(CellRange{5, -1, 5, -1}, bold);

    sheet.setCellText(60000, 3, "2");
    EXPECT_EQ(sheet.displayText(60000, 3), "2.00");
    // Row 5 is bold and keeps the column's number format where they meet.
    EXPECT_TRUE(sheet.cellFormat(5, 3).font.bold);
    // Where a formatted row and a formatted column cross, the parts are combined: the font comes
    // from the row and the number format from the column. Column 200 has no format of its own, so
    // there it is General.
    EXPECT_EQ(sheet.cellFormat(5, 3).number, NumberFormat::Fixed);
    EXPECT_TRUE(sheet.cellFormat(5, 200).font.bold);
    EXPECT_EQ(sheet.cellFormat(5, 200).number, NumberFormat::General);
    EXPECT_FALSE(sheet.cellFormat(6, 3).font.bold);
    // The used extent comes from the text typed in row 60000. The formats reach further but do not
    // count.
    EXPECT_EQ(sheet.lastUsedRow(), 60000);
}

TEST(SheetTest, ZeroValuesCanBeHidden) {
    Sheet sheet;
    // Zero is judged by value, so "0.00" is hidden as well, while the word "zero" is a text and
    // stays.
    sheet.setCellText(1, 1, "0.00");
    sheet.setCellText(1, 2, "zero");
    // The flags are read, changed and written back as a group, which leaves the other flags as
    // they were.
    Sheet::ShowFlags flags = sheet.showFlags();
    flags.zeroValues = false;
    sheet.setShowFlags(flags);
    EXPECT_EQ(sheet.displayText(1, 1), "");
    EXPECT_EQ(sheet.displayText(1, 2), "zero");
    EXPECT_EQ(sheet.cellText(1, 1), "0.00");
}

TEST(SheetTest, CopyAllFromTakesContentButKeepsTitle) {
    Sheet source;
    source.setCellText(3, 4, "x");
    source.setColumnHeading(4, "Beta");
    source.setRowHeading(3, "index");
    source.setColumnWidth(4, 4, 2200);
    Sheet target;
    target.setTitle("winnow2");
    target.setCellText(9, 9, "gone");
    // The revision must grow with the copy, so that code comparing revisions notices that the
    // contents were replaced.
    const auto revision = target.revision();
    target.copyAllFrom(source);
    EXPECT_EQ(target.cellText(3, 4), "x");
    // The copy replaces and does not merge: a cell that is empty in the source becomes empty here,
    // and the last used row falls from 9 to 3.
    EXPECT_EQ(target.cellText(9, 9), "");
    EXPECT_EQ(target.columnHeading(4), "Beta");
    EXPECT_EQ(target.rowHeading(3), "index");
    EXPECT_EQ(target.columnWidth(4), 2200);
    EXPECT_EQ(target.title(), "winnow2");
    EXPECT_EQ(target.lastUsedRow(), 3);
    EXPECT_GT(target.revision(), revision);
}

TEST(SheetTest, WidthsAndHeights) {
    Sheet sheet;
    // The columns are given in reverse and still mean 1 to 3.
    sheet.setColumnWidth(3, 1, 700);
    EXPECT_EQ(sheet.columnWidth(1), 700);
    EXPECT_EQ(sheet.columnWidth(3), 700);
    EXPECT_EQ(sheet.columnWidth(4), Sheet::DefaultColumnWidth);
    sheet.setRowHeight(65536, 65536, 400);
    EXPECT_EQ(sheet.rowHeight(65536), 400);
    EXPECT_EQ(sheet.rowHeight(1), Sheet::DefaultRowHeight);
    // Row 0 is not a row of the sheet; asking for its height gives the default instead of failing.
    EXPECT_EQ(sheet.rowHeight(0), Sheet::DefaultRowHeight);
}

} // namespace
} // namespace winnow

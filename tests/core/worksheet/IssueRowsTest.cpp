// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/IssueRows.h"

#include "app/DataType.h"
#include "worksheet/Sheet.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

// Checks how data type names map to codes and back, and how the issue rows of a worksheet are
// found, counted, read, written and laid out. The functions under test keep their results in the
// Sheet they are given, so each worksheet test builds its own sheet, fills cells or row headings,
// and then queries it. Rows and columns count from 1, which leaves 0 free to mean that no row was
// found. Tables pair inputs with expected results, and a failing case prints its input or label.
TEST(DataTypeTest, NamesMatchByPrefixWithCaseInTableOrder) {
    struct Case {
        std::string text;
        int code;
    };
    // A text matches when it begins with a known name, so "MetaStock 6.5" gives 4. "Meta" is
    // shorter than the name, " MetaStock" starts with a blank and "metastock" differs in case, so
    // these give 0.
    const std::vector<Case> cases = {
        {"MetaStock", 4}, {"Computrac", 5},    {"ASCII", 6},         {"EXCEL", 10},
        {"CSI", 3},       {"FutureSource", 9}, {"MetaStock 6.5", 4}, {"EXCELlent", 10},
        {"CSIData", 3},   {"metastock", 0},    {"Ascii", 0},         {"Excel", 0},
        {"", 0},          {" MetaStock", 0},   {"Meta", 0},          {"Unknown", 0},
    };
    // The quotes in the message make an empty text or a leading blank visible.
    for (const Case &test : cases)
        EXPECT_EQ(dataTypeNumber(dataTypeOfName(test.text)), test.code) << '"' << test.text << '"';
}

TEST(DataTypeTest, NamesOfCodes) {
    // The codes 7, 100 and -1 have no name of their own, yet the lookup must still answer
    // "Unknown" for them.
    const std::vector<std::pair<int, std::string>> cases = {
        {3, "CSI"},    {4, "MetaStock"}, {5, "Computrac"}, {6, "ASCII"},     {9, "FutureSource"},
        {10, "EXCEL"}, {0, "Unknown"},   {7, "Unknown"},   {100, "Unknown"}, {-1, "Unknown"},
    };
    for (const auto &[code, name] : cases)
        EXPECT_EQ(dataTypeName(static_cast<DataType>(code)), name) << code;
}

TEST(IssueRowsTest, IndexRowIsTheFirstLabelledRow) {
    struct Case {
        const char *what;
        std::vector<std::pair<int, std::string>> headings;
        int expected;
    };
    // The lowest matching row wins, not the heading set first: rows 7 and 4 give 4. "INDEX" in row
    // 2 is passed over, so the search goes on to row 6.
    const std::vector<Case> cases = {
        {"none", {{1, "1"}, {2, "IBM"}}, 0},
        {"lower case", {{3, "index"}}, 3},
        {"capital", {{5, "Index"}}, 5},
        {"upper one of two", {{7, "Index"}, {4, "index"}}, 4},
        {"label with more text", {{2, "index S&P 500"}}, 2},
        {"all capitals do not count", {{2, "INDEX"}, {6, "Index"}}, 6},
        {"too short", {{2, "inde"}}, 0},
        {"blank first", {{2, " index"}}, 0},
        {"beyond the used rows", {{60000, "index"}}, 60000},
    };
    for (const Case &test : cases) {
        Sheet sheet;
        // Only row 1 holds cell text, so finding a heading in row 3 or 60000 shows that the search
        // is not bounded by the used cells.
        sheet.setCellText(1, 1, "MetaStock");
        for (const auto &[row, heading] : test.headings)
            sheet.setRowHeading(row, heading);
        EXPECT_EQ(findIndexRow(sheet), test.expected) << test.what;
    }
}

TEST(IssueRowsTest, IndexRowSearchesCanStopEarlyAndTakeOnlyLowerCase) {
    Sheet sheet;
    sheet.setRowHeading(2, "Index");
    sheet.setRowHeading(5, "index");
    // The second argument is the last row searched, itself included: limit 1 misses row 2, while
    // limit 5 below still reaches row 5.
    EXPECT_EQ(findIndexRow(sheet, 1), 0);
    EXPECT_EQ(findIndexRow(sheet, 4), 2);
    // "Index" in row 2 no longer counts and "index" in row 5 lies past the limit, so nothing is
    // found.
    EXPECT_EQ(findIndexRow(sheet, 4, IndexLabelCase::LowerCaseOnly), 0);
    EXPECT_EQ(findIndexRow(sheet, 5, IndexLabelCase::LowerCaseOnly), 5);
    EXPECT_EQ(findIndexRow(sheet, Sheet::MaxRows, IndexLabelCase::LowerCaseOnly), 5);
}

TEST(IssueRowsTest, RowCountAndNextRow) {
    struct Case {
        const char *what;
        std::vector<std::pair<int, int>> filled; // (row, column) cells with text
        int rowCount;
        int nextRow;
    };
    // The count is the number of the last row with text in column 1, gaps included: rows 1 and 5
    // give 5. Text in other columns does not count, so a row 3 filled only in column 7 is the next
    // one to be used.
    const std::vector<Case> cases = {
        {"empty sheet", {}, 0, 1},
        {"three issues", {{1, 1}, {2, 1}, {3, 1}}, 3, 4},
        {"last row without a type", {{1, 1}, {2, 1}, {3, 7}}, 2, 3},
        {"only a result in row 1", {{1, 9}}, 0, 1},
        {"gap above the last issue", {{1, 1}, {5, 1}}, 5, 6},
    };
    for (const Case &test : cases) {
        Sheet sheet;
        for (const auto &[row, column] : test.filled)
            sheet.setCellText(row, column, "x");
        EXPECT_EQ(countIssueRows(sheet), test.rowCount) << test.what;
        EXPECT_EQ(nextIssueRow(sheet), test.nextRow) << test.what;
    }
}

TEST(IssueRowsTest, ResultColumnAndRowType) {
    Sheet sheet;
    EXPECT_EQ(resultColumn(sheet), 1);
    sheet.setCellText(2, 1, "Computrac");
    sheet.setCellText(1, 9, "0.4");
    // One past the last used column of the whole sheet, here 9 from row 1, even though row 2 ends
    // at column 1.
    EXPECT_EQ(resultColumn(sheet), 10);
    EXPECT_EQ(rowDataType(sheet, 2), DataType::Computrac);
    EXPECT_EQ(rowDataType(sheet, 1), DataType::Unknown);
}

TEST(IssueRowsTest, StandardHeadingsAndWidthSets) {
    Sheet sheet;
    putStandardHeadings(sheet);
    // Column 8 is read as well, to show that the headings stop after seven.
    std::vector<std::string> headings;
    for (int column = 1; column <= 8; ++column)
        headings.push_back(sheet.columnHeading(column));
    EXPECT_EQ(headings, (std::vector<std::string>{"Type", "Directory", "Byte", "Field", "Type",
                                                  "Symbol", "Issue", ""}));
    // The expanded set goes first so that the restored one has something to undo: column 2 goes
    // from 8000 back to 470.
    setIssueColumnWidths(sheet, ExpandedColumnWidths);
    EXPECT_EQ(sheet.columnWidth(2), 8000);
    setIssueColumnWidths(sheet, RestoredColumnWidths);
    std::vector<int> widths;
    for (int column = 1; column <= 8; ++column)
        widths.push_back(sheet.columnWidth(column));
    EXPECT_EQ(widths,
              (std::vector<int>{500, 470, 680, 460, 460, 2200, 2900, Sheet::DefaultColumnWidth}));
}

// The typed view of columns 1 to 7: each field in its own column, each cell written on its
// own (a tab stays in its cell), empty fields clearing what was there, columns from 8 on
// left alone.
TEST(IssueRowsTest, IssueRowReadsAndWritesTheSevenIssueColumns) {
    const IssueRow issue{"MetaStock", "/data/F1", "28", "7", "Daily", "A\tB", "NAME"};
    Sheet sheet;
    // Column 3 starts with a value that the write must replace, and column 8 with one that it must
    // keep.
    sheet.setCellText(2, IssueColumn::RecordLength, "old");
    sheet.setCellText(2, IssueColumn::FirstDate, "1240102");
    writeIssueRow(sheet, 2, issue);
    std::vector<std::string> cells;
    for (int column = 1; column <= 8; ++column)
        cells.push_back(sheet.cellText(2, column));
    EXPECT_EQ(cells, (std::vector<std::string>{"MetaStock", "/data/F1", "28", "7", "Daily", "A\tB",
                                               "NAME", "1240102"}));
    EXPECT_EQ(readIssueRow(sheet, 2), issue);

    IssueRow text{"ASCII", "/data/A.TXT", "", "", "", "", "A.TXT"};
    writeIssueRow(sheet, 2, text);
    EXPECT_EQ(sheet.cellText(2, IssueColumn::RecordLength), "");
    EXPECT_EQ(readIssueRow(sheet, 2), text);
    // The date in column 8 still marks the sheet's right edge after the second write.
    EXPECT_EQ(sheet.lastUsedColumn(), IssueColumn::FirstDate);

    // Outside the sheet there is nothing to read.
    EXPECT_EQ(readIssueRow(sheet, 0), IssueRow{});
    // Row 0 and the row after the last one are the nearest invalid rows on either side.
    EXPECT_EQ(readIssueRow(sheet, Sheet::MaxRows + 1), IssueRow{});
}

} // namespace
} // namespace winnow

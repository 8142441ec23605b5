// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/IssueListSheet.h"

#include "worksheet/Sheet.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

using Texts = std::vector<std::string>;

// The blanks that pad the symbol, the name and the first date are deliberate: the expected cells
// repeat them, so the list must show these texts untrimmed.
ListedIssue masterIssue() {
    ListedIssue issue;
    issue.fileName = "F12";
    issue.recordLength = 28;
    issue.fieldCount = 7;
    issue.periodicity = "Weekly";
    issue.symbol = "XYZ          ";
    issue.name = "XYZ CORP       ";
    issue.firstDate = " 10102";
    issue.lastDate = "991231";
    return issue;
}

// Record length, field count and line count stay unset because the CSI columns have no place for
// them. The name is expected last there, after the dates, and not next to the symbol as for
// MetaStock.
ListedIssue qmasterIssue() {
    ListedIssue issue;
    issue.fileName = "F001.dta";
    issue.periodicity = "Daily";
    issue.symbol = "C2   ";
    issue.firstDate = "start";
    issue.lastDate = "end";
    issue.name = "CORN";
    return issue;
}

// Symbol and periodicity are set although the ASCII and Excel lists leave them out. The same entry
// thus gives four cells there and six for CSV, which shows that the data type picks the columns,
// not the fields that happen to be filled.
ListedIssue textIssue() {
    ListedIssue issue;
    issue.fileName = "1/aapl.us.txt";
    issue.firstDate = "1240104";
    issue.lastDate = "1240105";
    issue.lineCount = "2";
    issue.symbol = "AAPL.US";
    issue.periodicity = "Daily";
    return issue;
}

// With an error set, the row is expected to be just the file name and the error, in place of the
// usual columns.
ListedIssue unusable(const char *error) {
    ListedIssue issue;
    issue.fileName = "broken.csv";
    issue.error = error;
    return issue;
}

// Each data type shows its entries in the columns its headings name.
TEST(IssueListSheetTest, EachDataTypeShowsItsColumns) {
    const struct {
        const char *what;
        DataType dataType;
        ListedIssue issue;
        Texts cells;
    } cases[] = {
        {"MetaStock",
         DataType::MetaStock,
         masterIssue(),
         {"F12", "28", "7", "Weekly", "XYZ          ", "XYZ CORP       ", " 10102", "991231"}},
        {"Computrac",
         DataType::Computrac,
         masterIssue(),
         {"F12", "28", "7", "Weekly", "XYZ          ", "XYZ CORP       ", " 10102", "991231"}},
        {"CSI",
         DataType::Csi,
         qmasterIssue(),
         {"F001.dta", "Daily", "C2   ", "start", "end", "CORN"}},
        {"ASCII", DataType::Ascii, textIssue(), {"1/aapl.us.txt", "1240104", "1240105", "2"}},
        {"Excel", DataType::Excel, textIssue(), {"1/aapl.us.txt", "1240104", "1240105", "2"}},
        {"CSV",
         DataType::Csv,
         textIssue(),
         {"1/aapl.us.txt", "1240104", "1240105", "2", "AAPL.US", "Daily"}},
        {"an unusable CSV file", DataType::Csv, unusable("Error-X"), {"broken.csv", "Error-X"}},
        {"an unusable text file", DataType::Ascii, unusable("Error-Y"), {"broken.csv", "Error-Y"}},
        {"a type no lister reads", DataType::FutureSource, textIssue(), {"1/aapl.us.txt"}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(issueListCells(c.dataType, c.issue), c.cells) << c.what;
        Sheet list;
        // Another entry goes first so that the tested one lands in row 2. Rows count from 1 and
        // there is no heading row, so two entries end at row 2.
        writeIssueList(list, c.dataType, {textIssue(), c.issue});
        Texts second;
        // This reads back as many columns as are expected; a surplus cell would show up in the
        // comparison of issueListCells above.
        for (int column = 1; column <= static_cast<int>(c.cells.size()); ++column)
            second.push_back(list.cellText(2, column));
        EXPECT_EQ(second, c.cells) << c.what;
        EXPECT_EQ(list.lastUsedRow(), 2) << c.what;
    }
}

// A tab or a line break in a name stays in its cell.
TEST(IssueListSheetTest, EveryTextKeepsItsCell) {
    ListedIssue issue = masterIssue();
    issue.name = "A\tB\nC";
    Sheet list;
    writeIssueList(list, DataType::MetaStock, {issue});
    // The name is the sixth of the eight MetaStock columns. Were the row passed on as
    // tab-separated text, "B" would slip into column 7 and "C" into a second row; the date still
    // in column 7 and the last column 8 rule that out.
    EXPECT_EQ(list.cellText(1, 6), "A\tB\nC");
    EXPECT_EQ(list.cellText(1, 7), " 10102");
    EXPECT_EQ(list.lastUsedColumn(), 8);
}

} // namespace
} // namespace winnow

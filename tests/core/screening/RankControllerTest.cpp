// SPDX-License-Identifier: GPL-3.0-or-later
#include "screening/RankController.h"

#include "ScreeningFixture.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

using Texts = std::vector<std::string>;

// Compared as a whole text, so a reworded status in the controller has to be changed here too.
const char *const DoneText =
    "Done. Click to activate the spreadsheet and select a column for the next operation.";

// Ten issues with their values in column 8 (headed "Alpha"); row 7, labelled "Index", is
// the index with a middling value, so only its sentinel can bring it to the top.
class RankControllerTest : public ::testing::Test, public testing::ScreeningFixture {
protected:
    // The table test below calls this again between its cases, when an earlier ranking has already
    // reordered and blanked rows. Starting from a copy of an empty Sheet keeps those leftovers out
    // of the next case.
    void SetUp() override {
        sheet.copyAllFrom(Sheet());
        addPlainRows(10, {"3", "9", "1", "7", "12", "2", "5.5", "8", "4", "6"});
        sheet.setColumnHeading(8, "Alpha");
        sheet.setRowHeading(7, "Index");
        selection.select(1, 8, 1, 8);
    }

    // Built after the fixture base, whose screening state and user it is given. SetUp does not
    // rebuild it, so choices made in one case of a loop can still be there in the next.
    RankController m_dialog{screening, user};
};

// Opening must leave a usable ranking without further input: a column that can be ranked, a count,
// a percentage, and one lit choice in each group of buttons.
TEST_F(RankControllerTest, OpeningProposesTheSelectedColumnAndDefaults) {
    selection.select(2, 3, 2, 3); // an issue column: raised to the first signal column
    m_dialog.open(&active);

    EXPECT_EQ(m_dialog.compareColumn(), 8);
    EXPECT_EQ(m_dialog.columnText(), "8");
    EXPECT_EQ(m_dialog.label(), "Alpha");
    // Ranges read first row, first column, last row, last column. The selection made above was one
    // cell in row 2; opening replaces it with the ten used rows of column 8.
    EXPECT_EQ(selection.range(), (CellRange{1, 8, 10, 8}));
    EXPECT_EQ(m_dialog.topRowsText(), "5");
    EXPECT_EQ(m_dialog.topPercentText(), "10");
    EXPECT_EQ(m_dialog.status(),
              "Click to activate a spreadsheet and select a column for ranking.");

    EXPECT_EQ(m_dialog.descendingIndicator(), IndicatorColor::Chosen);
    EXPECT_EQ(m_dialog.ascendingIndicator(), IndicatorColor::Off);
    EXPECT_EQ(m_dialog.allRowsIndicator(), IndicatorColor::Chosen);
    EXPECT_EQ(m_dialog.topRowsIndicator(), IndicatorColor::Off);
    EXPECT_EQ(m_dialog.topPercentIndicator(), IndicatorColor::Off);
    EXPECT_EQ(m_dialog.sameIndicator(), IndicatorColor::Chosen);
    EXPECT_EQ(m_dialog.newSpreadsheetIndicator(), IndicatorColor::Off);
    EXPECT_EQ(m_dialog.includeRankOrderIndicator(), IndicatorColor::Off);
}

// The count and the percentage live in the shared screening state and are corrected when the
// dialog opens. What the field shows and what the state keeps can differ, so both are checked.
TEST_F(RankControllerTest, OpeningAdjustsTheProposedCounts) {
    struct Case {
        int passCount; // the rows the last ranking kept
        int topPercent;
        int rows; // used rows of the worksheet
        const char *topRowsField;
        const char *topPercentField;
        int passCountAfter;
    };
    // The percentage cases turn on how much one row is worth. Of 10 rows, 5 percent is half a row,
    // so the field shows 10, which is exactly one row. Of 4 rows, 10 percent is 0.4 of a row, so
    // it shows 25.
    const Case cases[] = {
        {7, 10, 10, "7", "10", 7},    // after a ranking that kept seven rows
        {0, 10, 10, "5", "10", 5},    // a Top Rows of 0 that was refused: the default
        {1, 10, 10, "2", "10", 2},    // one row is no ranking
        {12, 10, 10, "10", "10", 12}, // only the field shows the row count
        {5, 0, 10, "5", "10", 5},     // 0 percent becomes 5, shown as 100 / 10 rows
        {5, 100, 4, "4", "25", 5},    // 100 percent becomes 10, shown as 100 / 4 rows
    };
    for (const Case &c : cases) {
        // Each case cuts down its own copy, so the fixture's ten rows are still whole for the next
        // one.
        Sheet small;
        small.copyAllFrom(sheet);
        // Clearing from the row after the wanted count brings the used rows down to it: with
        // c.rows 4, rows 5 to 10 lose their contents.
        small.clearRange(c.rows + 1, 1, Sheet::MaxRows, Sheet::MaxColumns);
        SheetSelection smallActiveSelection;
        // The driver here is still the one bound to the fixture's sheet. That is enough for
        // opening the dialog; this test does not rank.
        ActiveWorksheet smallActive{small, driver, smallActiveSelection};
        // Both values must be set before open, which reads and corrects them.
        screening.topRows = c.passCount;
        screening.TopPercent = c.topPercent;
        m_dialog.open(&smallActive);
        EXPECT_EQ(m_dialog.topRowsText(), c.topRowsField) << c.passCount;
        EXPECT_EQ(m_dialog.topPercentText(), c.topPercentField) << c.topPercent;
        // With 12 remembered and 10 rows the field shows 10 but the state keeps 12, so a short
        // worksheet does not lose the remembered count.
        EXPECT_EQ(screening.topRows, c.passCountAfter) << c.passCount;
    }
}

// The index counts as one of the kept rows and takes the first place whatever its value is.
TEST_F(RankControllerTest, KeepsTheChosenRowsWithTheIndexOnTop) {
    enum class Choice { All, Rows, Percent };
    struct Case {
        const char *name;
        Choice choice;
        const char *field;
        Texts column8; // after the ranking, descending
        // A ranking by rows or by percentage stores the number of rows it kept; ranking all rows
        // leaves the earlier count, here the default 5.
        int passCountAfter;
    };
    // The all-rows case presses no keep button and so relies on the dialog's defaults. It has to
    // stay first, because the dialog is not rebuilt between cases.
    const Case cases[] = {
        {"all rows", Choice::All, "", {"5.5", "12", "9", "8", "7", "6", "4", "3", "2", "1"}, 5},
        {"top 5 rows: the index and the four highest",
         Choice::Rows,
         "5",
         {"5.5", "12", "9", "8", "7", "", "", "", "", ""},
         5},
        {"top rows at the row count keep every row",
         Choice::Rows,
         "10",
         {"5.5", "12", "9", "8", "7", "6", "4", "3", "2", "1"},
         10},
        {"top 25 percent of ten rows: 2.5 rounded down",
         Choice::Percent,
         "25",
         {"5.5", "12", "", "", "", "", "", "", "", ""},
         2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        m_dialog.open(&active);
        if (c.choice == Choice::Rows) {
            m_dialog.topRows();
            m_dialog.setTopRowsText(c.field);
        } else if (c.choice == Choice::Percent) {
            m_dialog.topPercent();
            m_dialog.setTopPercentText(c.field);
        }
        // Needed after the keep buttons: choosing top rows or a percentage also switches the
        // output to a new spreadsheet, and the checks below read the fixture's own sheet.
        m_dialog.same();
        m_dialog.rank(&active);

        EXPECT_EQ(column(8, 10), c.column8);
        // The label was "Index" in row 7. The ranking moves it to row 1 and writes it in lower
        // case.
        EXPECT_EQ(sheet.rowHeading(1), "index");
        EXPECT_EQ(sheet.rowHeading(7), "7"); // the old index position keeps a plain label
        // The driver's record of the index row has to follow the move from 7 to 1, or later
        // operations would take another issue for the index.
        EXPECT_EQ(driver.IndexRow(), 1);
        EXPECT_EQ(screening.topRows, c.passCountAfter);
        EXPECT_EQ(m_dialog.status(), DoneText);
        EXPECT_FALSE(user.waitCursor);
    }
}

// The index is brought to the top by a sentinel in its cell, so this checks that the real 5.5 is
// back afterwards and that the issue names travelled with their values.
TEST_F(RankControllerTest, RowsMoveWholeAndAscendingRestoresTheIndexValue) {
    m_dialog.open(&active);
    m_dialog.ascending();
    EXPECT_EQ(m_dialog.ascendingIndicator(), IndicatorColor::Chosen);
    EXPECT_EQ(m_dialog.descendingIndicator(), IndicatorColor::Off);
    m_dialog.rank(&active);

    EXPECT_EQ(column(8, 10), (Texts{"5.5", "1", "2", "3", "4", "6", "7", "8", "9", "12"}));
    // Issue 3 held the value 1 and issue 6 the value 2, so they follow the index in ascending
    // order.
    EXPECT_EQ(column(7, 3), (Texts{"Issue 7", "Issue 3", "Issue 6"}));
    EXPECT_EQ(sheet.rowHeading(1), "index");
}

// A text that is no number has no place in the order, so it goes last in both directions instead
// of coming first in one of them.
TEST_F(RankControllerTest, ErrorTextsSortAfterNumbersEitherWayBelowTheIndex) {
    sheet.setCellText(3, 8, "Error - Insufficient data");
    m_dialog.open(&active);
    m_dialog.rank(&active);
    EXPECT_EQ(sheet.cellText(1, 8), "5.5");
    EXPECT_EQ(sheet.cellText(2, 8), "12");
    EXPECT_EQ(sheet.cellText(10, 8), "Error - Insufficient data");
    EXPECT_EQ(column(7, 2), (Texts{"Issue 7", "Issue 5"})); // the rows moved whole
    EXPECT_EQ(sheet.cellText(10, 7), "Issue 3");

    // This ranking starts from what the first one left, with the index already in row 1. Only the
    // numbers between the index and the error text change their order.
    m_dialog.ascending();
    m_dialog.rank(&active);
    EXPECT_EQ(sheet.cellText(1, 8), "5.5");
    EXPECT_EQ(sheet.cellText(10, 8), "Error - Insufficient data");
}

// A count below one row is refused before the sheet is touched. The loop depends on that: it does
// not set the sheet up again between cases.
TEST_F(RankControllerTest, TooFewRowsToKeepChangesNothing) {
    struct Case {
        bool percent;
        const char *field;
        const char *status;
    };
    const Case cases[] = {
        {false, "0", "Error - Re-enter a larger number or use other options."},
        {false, "-4", "Error - Re-enter a larger number or use other options."},
        {true, "5",
         "Error - Re-enter a larger percentage or use other options."}, // 10 x 5 / 100 = 0
    };
    for (const Case &c : cases) {
        m_dialog.open(&active);
        if (c.percent) {
            m_dialog.topPercent();
            m_dialog.setTopPercentText(c.field);
        } else {
            m_dialog.topRows();
            m_dialog.setTopRowsText(c.field);
        }
        m_dialog.same();
        // The beeps add up over the cases, so the count restarts just before the call that is
        // expected to beep once.
        user.beeps = 0;
        m_dialog.rank(&active);
        EXPECT_EQ(m_dialog.status(), c.status) << c.field;
        EXPECT_EQ(user.beeps, 1);
        EXPECT_EQ(sheet.cellText(1, 8), "3") << c.field;
        // The capital letter shows that the refusal comes before the index label is rewritten, not
        // only before the sort.
        EXPECT_EQ(sheet.rowHeading(7), "Index") << c.field;
    }
}

// The rank order goes into the column after the last used one, not beside the ranked column.
// Column 10 is filled to tell the two apart: the result must land in 11, leaving 10 alone.
TEST_F(RankControllerTest, IncludeRankingOrderNumbersTheKeptRows) {
    // Column 9 headed Alpha in a sheet whose last used column is 10.
    for (int row = 1; row <= 10; ++row) {
        sheet.setCellText(row, 9, sheet.cellText(row, 8));
        sheet.setCellText(row, 10, "x");
    }
    // Only column 9 may carry "Alpha" now, so the heading "Rank_Alpha" proves that the name comes
    // from the ranked column.
    sheet.setColumnHeading(8, "Beta");
    sheet.setColumnHeading(9, "Alpha");
    selection.select(1, 9, 1, 9);
    m_dialog.open(&active);
    m_dialog.toggleIncludeRankOrder();
    EXPECT_EQ(m_dialog.includeRankOrderIndicator(), IndicatorColor::Chosen);
    m_dialog.topRows();
    m_dialog.setTopRowsText("4");
    m_dialog.same();
    m_dialog.rank(&active);

    EXPECT_EQ(sheet.columnHeading(11), "Rank_Alpha");
    // The index has rank 1 and counts towards the four kept rows; the fifth row has no number.
    EXPECT_EQ(column(11, 5), (Texts{"1", "2", "3", "4", ""}));
    EXPECT_EQ(column(9, 4), (Texts{"5.5", "12", "9", "8"}));
    // The new column becomes the compare column and is selected over the kept rows only, ready for
    // the next operation.
    EXPECT_EQ(m_dialog.compareColumn(), 11);
    EXPECT_EQ(selection.range(), (CellRange{1, 11, 4, 11}));
}

// Each keep button sets an output of its own: a cut goes to a new spreadsheet, all rows to the
// same one. An output button pressed afterwards wins until the next keep button, so the order of
// presses matters.
TEST_F(RankControllerTest, KeepChoicesSwitchTheOutputAndTheButtonsOverrideIt) {
    m_dialog.open(&active);
    m_dialog.topRows();
    EXPECT_EQ(m_dialog.newSpreadsheetIndicator(), IndicatorColor::Chosen);
    EXPECT_EQ(m_dialog.topRowsIndicator(), IndicatorColor::Chosen);
    EXPECT_EQ(m_dialog.allRowsIndicator(), IndicatorColor::Off);
    m_dialog.same();
    EXPECT_EQ(m_dialog.sameIndicator(), IndicatorColor::Chosen);
    m_dialog.topPercent();
    EXPECT_EQ(m_dialog.newSpreadsheetIndicator(), IndicatorColor::Chosen);
    EXPECT_EQ(m_dialog.topPercentIndicator(), IndicatorColor::Chosen);
    EXPECT_EQ(m_dialog.topRowsIndicator(), IndicatorColor::Off);
    m_dialog.allRows();
    EXPECT_EQ(m_dialog.sameIndicator(), IndicatorColor::Chosen);
    EXPECT_EQ(m_dialog.allRowsIndicator(), IndicatorColor::Chosen);

    // Defaults must undo a keep choice, its output and a typed count together.
    m_dialog.topRows();
    m_dialog.setTopRowsText("8");
    m_dialog.setDefaults();
    EXPECT_EQ(m_dialog.topRowsText(), "5");
    EXPECT_EQ(m_dialog.topPercentText(), "10");
    EXPECT_EQ(m_dialog.allRowsIndicator(), IndicatorColor::Chosen);
    EXPECT_EQ(m_dialog.sameIndicator(), IndicatorColor::Chosen);
    EXPECT_EQ(m_dialog.descendingIndicator(), IndicatorColor::Chosen);
}

// A remembered count alone must not cut the sheet. The lowest value, 1, is still in row 10, and
// the count 3 is neither used nor overwritten.
TEST_F(RankControllerTest, AllRowsStaysAllRowsWithATopRowsCountRemembered) {
    screening.topRows = 3;
    m_dialog.open(&active);
    m_dialog.rank(&active);
    EXPECT_EQ(sheet.cellText(10, 8), "1");
    EXPECT_EQ(screening.topRows, 3);
}

// There is no call to same here, so the choice of top rows sends the output to a new worksheet,
// which the fixture's user creates and keeps.
TEST_F(RankControllerTest, NewSpreadsheetRanksACopyAndReturnsToSame) {
    m_dialog.open(&active);
    m_dialog.topRows();
    m_dialog.setTopRowsText("3");
    m_dialog.rank(&active);

    ASSERT_EQ(createdSheets.size(), 1u);
    const Sheet &copy = *createdSheets.front();
    EXPECT_EQ(column(8, 4, &copy), (Texts{"5.5", "12", "9", ""}));
    EXPECT_EQ(copy.rowHeading(1), "index");
    EXPECT_EQ(copy.columnHeading(8), "Alpha");
    // The source keeps its order and its capitalised label, so even the lower-case rewrite
    // happened in the copy only.
    EXPECT_EQ(column(8, 10), (Texts{"3", "9", "1", "7", "12", "2", "5.5", "8", "4", "6"}));
    EXPECT_EQ(sheet.rowHeading(7), "Index");
    // The new-spreadsheet choice lasts for one ranking; the next goes to the same sheet unless it
    // is chosen again.
    EXPECT_EQ(m_dialog.sameIndicator(), IndicatorColor::Chosen);
    EXPECT_TRUE(m_dialog.outputsToSame());
}

TEST_F(RankControllerTest, NoNewWorksheetStopsTheRun) {
    // Replaces the fixture's factory, so the request for a worksheet yields none.
    user.createSheet = [] { return nullptr; };
    m_dialog.open(&active);
    m_dialog.newSpreadsheet();
    m_dialog.rank(&active);
    EXPECT_EQ(sheet.cellText(1, 8), "3");
    EXPECT_FALSE(user.waitCursor);
}

// A missing worksheet beeps, while a worksheet without rows is passed over in silence: the count
// stays at 2 after the third call.
TEST_F(RankControllerTest, WithoutAWorksheetOrRowsNothingHappens) {
    m_dialog.open(nullptr);
    EXPECT_EQ(user.beeps, 1);
    m_dialog.rank(nullptr);
    EXPECT_EQ(user.beeps, 2);

    Sheet empty;
    SheetSelection emptyActiveSelection;
    ActiveWorksheet emptyActive{empty, driver, emptyActiveSelection};
    m_dialog.rank(&emptyActive);
    EXPECT_EQ(user.beeps, 2);
    EXPECT_EQ(empty.lastUsedRow(), 0);
}

TEST_F(RankControllerTest, AColumnOutsideTheSheetIsRefused) {
    m_dialog.open(&active);
    for (const char *text : {"0", "-8", "257"}) {
        // Set after open, which would otherwise have put its own proposal of column 8 in the
        // field.
        m_dialog.setColumnText(text);
        m_dialog.rank(&active);
        EXPECT_EQ(sheet.cellText(1, 8), "3") << text;
        EXPECT_EQ(sheet.rowHeading(7), "Index") << text;
    }
}

// Opening raises column 3 to 8, but a click does not: the user may rank an issue column by
// pointing at it.
TEST_F(RankControllerTest, AClickInTheGridChoosesTheColumn) {
    m_dialog.open(&active);
    sheet.setColumnHeading(3, "Byte");
    selection.select(4, 3, 6, 3);
    m_dialog.columnClicked(sheet, selection);
    EXPECT_EQ(m_dialog.compareColumn(), 3); // a click is taken as it is
    EXPECT_EQ(m_dialog.columnText(), "3");
    EXPECT_EQ(m_dialog.label(), "Byte");
}

} // namespace
} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "screening/SelectRowController.h"

#include "ScreeningFixture.h"
#include "screening/IndexLabel.h"

#include <gtest/gtest.h>
#include <vector>

namespace winnow {
namespace {

// Expected status after open(). The adjacent literals join into one string, so the space before
// each closing quote is part of the expected text.
const char *const AskText = "This command requires an index row. Enter the index row number "
                            "below, or double click on row label and enter 'index'. Then repeat "
                            "the command again.";
// Expected status after ok() refuses an entry. The capital "A" belongs to the expected text.
const char *const InvalidText = "Enter A valid index row number below, or double click on row "
                                "label and enter 'index'.";

// Each test gets its own fixture, so labels, beeps and the request flag never carry over from one
// test to the next. Dialogs built in one test share screening and user, and a request raised by
// one of them is seen by the others.
class SelectRowControllerTest : public ::testing::Test, public testing::ScreeningFixture {
protected:
    // Twelve rows make 12 the last valid entry and 13 the first invalid one.
    void SetUp() override { addPlainRows(12); }
};

TEST_F(SelectRowControllerTest, ValidEntryLabelsTheRowAndCloses) {
    SelectRowController dialog(screening, user);
    dialog.open();
    EXPECT_TRUE(screening.IndexRowRequested);
    EXPECT_EQ(dialog.status(), AskText);

    // The selection starts away from row 1, so the range check below proves that ok() moved it.
    selection.select(5, 3, 6, 3);
    dialog.setRowText("12");
    dialog.ok(&active);

    EXPECT_EQ(sheet.rowHeading(12), "index");
    EXPECT_EQ(driver.IndexRow(), 12);
    EXPECT_FALSE(screening.IndexRowRequested);
    EXPECT_EQ(selection.range(), (CellRange{1, 1, 1, Sheet::MaxColumns})); // all of row 1
    EXPECT_TRUE(dialog.isClosed());
    // The count is not reset after open(), so it covers both calls.
    EXPECT_EQ(user.beeps, 1);
}

TEST_F(SelectRowControllerTest, InvalidEntryKeepsTheDialogOpen) {
    // One past the last row, zero, a negative number, text and an empty field are all refused in
    // the same way.
    for (const char *entry : {"13", "0", "-2", "abc", ""}) {
        SelectRowController dialog(screening, user);
        dialog.open();
        // Reset after open(), so the two beeps below come from ok() alone.
        user.beeps = 0;
        dialog.setRowText(entry);
        dialog.ok(&active);
        EXPECT_FALSE(dialog.isClosed()) << entry;
        EXPECT_EQ(dialog.status(), InvalidText) << entry;
        EXPECT_EQ(user.beeps, 2) << entry;
        EXPECT_TRUE(screening.IndexRowRequested) << entry;
        // A refused entry must not label any row, not even for a moment that leaves a trace.
        for (int row = 1; row <= 12; ++row)
            EXPECT_EQ(sheet.rowHeading(row), "") << entry;
    }
}

TEST_F(SelectRowControllerTest, MovingTheIndexOrChoosingARowWithoutAnIssueAsksFirst) {
    struct Case {
        int indexBefore; // 0: no row labelled
        int chosen;
        bool asked;
    };
    // Row 12 holds no issue here; rows 1 to 11 do.
    const Case cases[] = {{0, 5, false}, {5, 5, false}, {3, 5, true}, {0, 12, true}};
    // Columns 1 to 7 are emptied, while the note in column 8 keeps row 12 from being blank
    // altogether.
    sheet.clearRange(12, 1, 12, 7);
    sheet.setCellText(12, 8, "a note");
    for (const Case &c : cases) {
        for (bool yes : {false, true}) {
            // An accepted pass leaves its label behind, so the headings are wiped before the next
            // starting state is set.
            for (int row = 1; row <= 12; ++row)
                sheet.setRowHeading(row, "");
            if (c.indexBefore)
                sheet.setRowHeading(c.indexBefore, "index");
            SelectRowController dialog(screening, user);
            dialog.open();
            user.questions.clear();
            user.answerYes = yes;
            dialog.setRowText(std::to_string(c.chosen));
            dialog.ok(&active);
            const std::string where =
                std::to_string(c.indexBefore) + "->" + std::to_string(c.chosen);
            ASSERT_EQ(user.questions.size(), c.asked ? 1u : 0u) << where;
            // The change goes through when nothing was asked or the answer was yes. For 3->5, "no"
            // leaves row 3 as "index" and row 5 blank; "yes" labels row 5 and gives row 3 the
            // heading "3".
            const bool made = !c.asked || yes;
            EXPECT_EQ(sheet.rowHeading(c.chosen), made ? "index" : "") << where;
            EXPECT_EQ(dialog.isClosed(), made) << where;
            if (!made) {
                EXPECT_EQ(dialog.status(), IndexRowKeptText) << where;
            }
            // Skipped when no row was labelled, and for 5->5, where the old and new index are the
            // same row.
            if (c.indexBefore && c.indexBefore != c.chosen) {
                EXPECT_EQ(sheet.rowHeading(c.indexBefore),
                          made ? std::to_string(c.indexBefore) : "index")
                    << where;
            }
        }
    }
    // The questions say what changes.
    EXPECT_EQ(indexRowQuestion(sheet, 12, 12),
              "Row 12 holds no issue, so Alpha and Beta would have no index to compute "
              "against. Make row 12 the index row anyway?");
    // Row 12 still has its label from the last accepted pass, so two rows are labelled here and
    // the question names the first one, row 3.
    sheet.setRowHeading(3, "index");
    EXPECT_EQ(indexRowQuestion(sheet, 5, 12),
              "Row 3 is the index row now. Make row 5 the index row instead? Its heading becomes "
              "\"index\", row 3 gets its number back, and Alpha and Beta are computed against "
              "row 5.");
}

TEST_F(SelectRowControllerTest, NoWorksheetBeepsTwiceAndStaysOpen) {
    SelectRowController dialog(screening, user);
    dialog.open();
    dialog.setRowText("3");
    // Without a worksheet even a plausible row number is refused, and the request stays open.
    dialog.ok(nullptr);
    EXPECT_EQ(user.beeps, 2);
    EXPECT_FALSE(dialog.isClosed());
    EXPECT_TRUE(screening.IndexRowRequested);
}

TEST_F(SelectRowControllerTest, FirstValidEntryOfTwoOpenDialogsEndsTheRequest) {
    SelectRowController first(screening, user);
    SelectRowController second(screening, user);
    first.open();
    second.open();

    second.setRowText("4");
    second.ok(&active);
    EXPECT_TRUE(second.isClosed());
    EXPECT_EQ(sheet.rowHeading(4), "index");

    // The request has ended, so the other dialog closes without labelling anything.
    first.setRowText("7");
    // Row 7 would be a valid entry, so its blank heading shows that the ended request decides
    // here, not the number.
    first.ok(&active);
    EXPECT_TRUE(first.isClosed());
    EXPECT_EQ(sheet.rowHeading(7), "");
    EXPECT_EQ(driver.IndexRow(), 4);
}

TEST_F(SelectRowControllerTest, TheWaitingCommandGoesOnOnceAfterAValidEntryOnly) {
    SelectRowController dialog(screening, user);
    SelectRowController other(screening, user);
    dialog.open();
    other.open();
    std::vector<int> indexRowsSeen;
    // Records the index row at the moment of the call, so a call made before the labelling would
    // not record 5.
    dialog.setIndexRowChosenListener([&] { indexRowsSeen.push_back(driver.IndexRow()); });
    // No row can have this number, so a wrong call would stand out in the list.
    other.setIndexRowChosenListener([&] { indexRowsSeen.push_back(-100); });

    dialog.setRowText("13");
    dialog.ok(&active);
    EXPECT_TRUE(indexRowsSeen.empty());
    // The row is labelled before the command goes on.
    dialog.setRowText("5");
    dialog.ok(&active);
    EXPECT_EQ(indexRowsSeen, std::vector<int>{5});
    // Another "OK" after the request ended only closes: nothing was chosen there.
    other.setRowText("6");
    other.ok(&active);
    EXPECT_EQ(indexRowsSeen, std::vector<int>{5});

    // A cancelled dialog never starts its command.
    SelectRowController cancelled(screening, user);
    cancelled.open();
    cancelled.setIndexRowChosenListener([&] { indexRowsSeen.push_back(-1); });
    cancelled.cancel();
    EXPECT_EQ(indexRowsSeen, std::vector<int>{5});
}

TEST_F(SelectRowControllerTest, CancelLeavesTheRequestAndTheLabels) {
    SelectRowController dialog(screening, user);
    dialog.open();
    dialog.setRowText("3");
    dialog.cancel();
    EXPECT_TRUE(dialog.isClosed());
    // Unlike an accepted entry, cancel() leaves the shared request flag set.
    EXPECT_TRUE(screening.IndexRowRequested);
    EXPECT_EQ(sheet.rowHeading(3), "");
}

} // namespace
} // namespace winnow

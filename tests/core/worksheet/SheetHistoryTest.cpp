// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/SheetHistory.h"

#include "worksheet/SpreadsheetCommands.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

// Rows 1 to 6 of issue-like cells, headings, a format, a width, a row height and an index
// row: something of every kind a command can change.
Sheet fixtureSheet() {
    Sheet sheet;
    const char *headings[] = {"Type", "Directory", "Byte", "Field", "Type", "Symbol", "Issue"};
    for (int column = 1; column <= 7; ++column)
        sheet.setColumnHeading(column, headings[column - 1]);
    for (int row = 1; row <= 6; ++row) {
        sheet.setCellText(row, 1, "MetaStock");
        sheet.setCellText(row, 2, "/data/F" + std::to_string(row));
        sheet.setCellText(row, 6, "SYM" + std::to_string(row));
        // The values for rows 1 to 6 come out as 4, 8, 1, 5, 9, 2. They differ from one another
        // and are in no order, so a sort on column 8 really moves rows and its result has no ties.
        sheet.setCellText(row, 8, std::to_string((row * 37) % 11));
    }
    sheet.setRowHeading(3, "index");
    // Only rows 2 and 3 of column 8 get the format, so a step that formats, moves or clears the
    // column has to bring back a mixed column, not one uniform format.
    sheet.setRangeNumberFormat({2, 8, 3, 8}, NumberFormat::Fixed);
    sheet.setColumnWidth(2, 2, 2400);
    sheet.setRowHeight(4, 4, 400);
    return sheet;
}

// Everything of a sheet that a worksheet shows or saves, as one text to compare.
std::string describe(const Sheet &sheet) {
    // The text covers a fixed window of rows 1 to 14 and columns 0 to 12. A change outside it goes
    // unseen, so a new case must touch something inside the window. Column 0 is read because it
    // can have a heading although it holds no cells.
    std::string text;
    for (int column = 0; column <= 12; ++column)
        text += "h" + std::to_string(column) + "=" + sheet.columnHeading(column) + "|" +
                std::to_string(sheet.columnWidth(column)) + ";";
    for (int row = 1; row <= 14; ++row) {
        text += "\nR" + std::to_string(row) + "=" + sheet.rowHeading(row) + "|" +
                std::to_string(sheet.rowHeight(row)) + ":";
        for (int column = 1; column <= 12; ++column) {
            // The format is read for empty cells too, so a format left behind on a cell without
            // text still makes two descriptions differ.
            const CellFormat format = sheet.cellFormat(row, column);
            text += sheet.cellText(row, column) + "/" +
                    std::to_string(static_cast<int>(format.number)) +
                    std::to_string(static_cast<int>(format.alignment)) + format.font.family +
                    (format.font.bold ? "B" : "") + "\t";
        }
    }
    return text;
}

SheetCommandArguments noArguments() {
    return {};
}

// The name serves as the undo label and as the trace printed on a failure. The change may make
// several sheet calls; the tests take one checkpoint after it, so together they form one step.
struct UndoCase {
    const char *name;
    std::function<void(Sheet &)> change;
};

// The command works on a selection of its own that is dropped on return. The selection the tests
// pass to the history is therefore not moved by these cases.
void command(Sheet &sheet, SheetCommand which, const CellRange &selection,
             SheetCommandArguments arguments = noArguments()) {
    SheetSelection selected(selection);
    SpreadsheetCommands::apply(which, arguments, sheet, selected);
}

// The list is built on the first call and shared by two tests. The lambdas capture nothing, so a
// case can run on a fresh sheet or on one that earlier cases have already changed.
const std::vector<UndoCase> &undoCases() {
    static const std::vector<UndoCase> Cases{
        {"edit a cell", [](Sheet &sheet) { sheet.setCellText(2, 6, "NEW"); }},
        {"edit a row heading", [](Sheet &sheet) { sheet.setRowHeading(5, "Index"); }},
        {"clear",
         [](Sheet &sheet) {
             command(sheet, SheetCommand::Clear, {2, 1, 4, 8});
         }},
        {"cut",
         [](Sheet &sheet) {
             command(sheet, SheetCommand::Cut, {1, 2, 6, 2});
         }},
        {"paste",
         [](Sheet &sheet) {
             SheetCommandArguments arguments;
             // Four lines of two fields. Put down from row 5, column 7 they reach rows 5 to 8 and
             // columns 7 and 8, so the step both overwrites fixture values and adds rows below the
             // last used one.
             arguments.clipboardText = "a\tb\r\nc\td\r\ne\tf\r\ng\th";
             command(sheet, SheetCommand::Paste, {5, 7, 5, 7}, arguments);
         }},
        {"insert rows",
         [](Sheet &sheet) {
             // A range is first row, first column, last row, last column, and -1 for both columns
             // means whole rows. Two rows go in at row 2, so the "index" heading of row 3 has to
             // travel with its row and come back on undo.
             command(sheet, SheetCommand::Insert, {2, -1, 3, -1});
         }},
        {"delete rows",
         [](Sheet &sheet) {
             command(sheet, SheetCommand::Delete, {2, -1, 2, -1});
         }},
        {"insert columns",
         [](Sheet &sheet) {
             // Column 2 given by its full span of rows. This is the form a selection of {-1, 2,
             // -1, 2} takes once it is normalised.
             command(sheet, SheetCommand::Insert, {1, 2, Sheet::MaxRows, 2});
         }},
        {"delete a block",
         [](Sheet &sheet) {
             // Neither whole rows nor whole columns. No shift direction is set here, so the
             // command settles which neighbours close the gap.
             command(sheet, SheetCommand::Delete, {2, 2, 3, 6});
         }},
        {"fill down",
         [](Sheet &sheet) {
             command(sheet, SheetCommand::CopyDown, {1, 1, 6, 8});
         }},
        {"fill right",
         [](Sheet &sheet) {
             // Column 6 is the source. The fill overwrites the numbers of column 8 and puts text
             // into column 9, which was empty, so undo has to restore some cells and empty others.
             command(sheet, SheetCommand::CopyRight, {1, 6, 6, 9});
         }},
        {"sort",
         [](Sheet &sheet) {
             SheetCommandArguments arguments;
             // A negative key sorts descending, and the zeros name no column. Column 8 becomes 9,
             // 8, 5, 4, 2, 1, which puts the fixture rows in the order 5, 2, 4, 1, 6, 3.
             arguments.sortKeys = {-8, 0, 0};
             command(sheet, SheetCommand::Sort, {1, 1, 6, 8}, arguments);
         }},
        {"number format",
         [](Sheet &sheet) {
             // The range mixes two formats, Fixed in rows 2 and 3 and the default elsewhere. Undo
             // cannot simply set one format back over the whole range.
             command(sheet, SheetCommand::Percent, {1, 8, 6, 8});
         }},
        {"font",
         [](Sheet &sheet) {
             SheetCommandArguments arguments;
             arguments.font.family = "Serif";
             arguments.font.bold = true;
             command(sheet, SheetCommand::Font, {1, 1, 2, 3}, arguments);
         }},
        {"alignment",
         [](Sheet &sheet) {
             SheetCommandArguments arguments;
             arguments.alignment = HorizontalAlignment::Right;
             // With -1 for both columns the alignment goes to the whole of row 1, including
             // columns that have no text.
             command(sheet, SheetCommand::Alignment, {1, -1, 1, -1}, arguments);
         }},
        {"column width",
         [](Sheet &sheet) {
             SheetCommandArguments arguments;
             arguments.size = 3000;
             // The width applies to columns 3 and 4; the row in the range plays no part in a
             // width.
             command(sheet, SheetCommand::ColumnWidth, {1, 3, 1, 4}, arguments);
         }},
        {"row height",
         [](Sheet &sheet) {
             SheetCommandArguments arguments;
             arguments.size = 600;
             command(sheet, SheetCommand::RowHeight, {2, 1, 2, 1}, arguments);
         }},
        {"signal column",
         [](Sheet &sheet) {
             // What a signal run does: values into the next column and its heading.
             for (int row = 1; row <= 6; ++row)
                 sheet.setCellText(row, 9, std::to_string(row * 0.5));
             sheet.setColumnHeading(9, "Alpha");
         }},
        {"rank into the same worksheet",
         [](Sheet &sheet) {
             // Three kinds of change in one step: the sort brings rows 5, 2 and 4 to the top, the
             // clear empties the other three, and a row heading is added. Undo has to take back
             // the whole group at once.
             sheet.sortRange(1, 1, 6, 8, -8);
             sheet.clearRange(4, 1, 6, 8);
             sheet.setRowHeading(1, "index");
         }},
        {"import issues",
         [](Sheet &sheet) {
             // The used rows grow from 6 to 40, so undo has to shrink the sheet again. The
             // description shows rows 7 to 14 of them.
             for (int row = 7; row <= 40; ++row) {
                 sheet.setCellText(row, 1, "ASCII");
                 sheet.setCellText(row, 7, "issue" + std::to_string(row));
             }
         }},
        {"a worksheet copied in",
         [](Sheet &sheet) {
             Sheet other;
             other.setCellText(1, 1, "other");
             other.setRangeNumberFormat({1, 1, 1, 1}, NumberFormat::Scientific);
             // Contents, headings and widths are replaced in one call, which leaves almost nothing
             // of the old sheet to build on. The source sheet is a local and is gone when undo
             // runs.
             sheet.copyAllFrom(other);
         }},
        {"clear all",
         [](Sheet &sheet) { sheet.clearRange(-1, -1, -1, -1, ClearKind::TextAndFormats); }},
    };
    return Cases;
}

// Runs a case on its own fresh sheet and history through the full cycle: reset, change,
// checkpoint, undo, redo, undo. The sheet is compared as text after each move, and the modified
// mark is checked on the first way back and forth.
TEST(SheetHistoryTest, UndoRestoresAndRedoRepeatsEveryKindOfChange) {
    for (const UndoCase &each : undoCases()) {
        SCOPED_TRACE(each.name);
        Sheet sheet = fixtureSheet();
        const std::string before = describe(sheet);
        SheetHistory history;
        SheetSelection selection;
        // The reset makes the filled fixture the starting state. Without it, the calls that built
        // the fixture would count as part of the first step.
        history.reset(sheet);

        each.change(sheet);
        const std::string after = describe(sheet);
        // Guards the test itself: if the description did not see the change, the comparisons after
        // undo and redo would pass without proving anything.
        ASSERT_NE(before, after);
        ASSERT_TRUE(history.checkpoint(sheet, selection, each.name));
        EXPECT_EQ(history.undoLabel(), each.name);

        ASSERT_TRUE(history.undo(sheet, selection).has_value());
        EXPECT_EQ(describe(sheet), before);
        // The state at reset counts as saved, so coming back to it clears the modified mark, and
        // redo sets it again.
        EXPECT_FALSE(history.isModified());
        EXPECT_TRUE(history.canRedo());

        ASSERT_TRUE(history.redo(sheet, selection).has_value());
        EXPECT_EQ(describe(sheet), after);
        EXPECT_TRUE(history.isModified());
        // And back once more, from the redone state.
        history.undo(sheet, selection);
        EXPECT_EQ(describe(sheet), before);
    }
}

// Applies the cases one after another to the same sheet, then walks the whole history back and
// forward. Unlike the test above, steps here lie on top of one another, so one that restores too
// much or too little shows up in an older state.
TEST(SheetHistoryTest, StepsUndoInTurnBackToTheStart) {
    Sheet sheet = fixtureSheet();
    SheetHistory history;
    SheetSelection selection;
    history.reset(sheet);
    // The two lists run in parallel: entry n is the sheet after step n and the name of that step.
    // Entry 0 is the starting state, which has no step and so an empty name.
    std::vector<std::string> states{describe(sheet)};
    std::vector<std::string> names{""};
    for (const UndoCase &each : undoCases()) {
        each.change(sheet);
        // In turn, some changes find nothing left to change.
        if (history.checkpoint(sheet, selection, each.name)) {
            states.push_back(describe(sheet));
            names.push_back(each.name);
        }
    }
    // Keeps the test from passing on a nearly empty history. With 22 cases this asks for more than
    // 11 states, and since the start is one of them, for at least 11 steps.
    ASSERT_GT(states.size(), undoCases().size() / 2);
    // Stops at 1 because the body reads the entry before the current one, and an unsigned index
    // could not count below 0.
    for (std::size_t state = states.size() - 1; state > 0; --state) {
        ASSERT_TRUE(history.undo(sheet, selection).has_value());
        EXPECT_EQ(describe(sheet), states[state - 1]) << "undoing " << names[state];
    }
    EXPECT_FALSE(history.canUndo());
    // At the start undo has nothing to do and says so with an empty optional. The loop after it
    // then redoes from this same point, so the failed call must not disturb the redo steps.
    EXPECT_FALSE(history.undo(sheet, selection).has_value());
    for (std::size_t state = 1; state < states.size(); ++state) {
        history.redo(sheet, selection);
        EXPECT_EQ(describe(sheet), states[state]);
    }
}

// Undo and redo return an optional bool. It is empty when there was no step, and otherwise tells
// whether the sheet is modified in the state just reached.
TEST(SheetHistoryTest, ModifiedMarkFollowsTheSavedState) {
    Sheet sheet = fixtureSheet();
    SheetHistory history;
    SheetSelection selection;
    history.reset(sheet);
    EXPECT_FALSE(history.isModified());
    sheet.setCellText(1, 9, "1");
    history.checkpoint(sheet, selection, "Edit");
    sheet.setCellText(1, 10, "2");
    history.checkpoint(sheet, selection, "Edit");
    EXPECT_TRUE(history.isModified());

    // Saving moves the saved mark from the state at reset to the current one, after two steps.
    // From here an undo leads away from the saved state and a redo leads back to it.
    history.noteSaved();
    EXPECT_FALSE(history.isModified());
    // Comparing with true checks two things at once: that a step was undone, and that the state
    // reached differs from the saved one.
    EXPECT_EQ(history.undo(sheet, selection), true);
    EXPECT_EQ(history.redo(sheet, selection), false);

    // A view option toggled after the save: no state is the saved one any more.
    history.noteUnsavedChange();
    EXPECT_TRUE(history.isModified());
    EXPECT_EQ(history.undo(sheet, selection), true);
    // The second undo arrives at the state of the reset. That was the saved state at first, but it
    // lost the mark when the save was noted, so it counts as modified too.
    EXPECT_EQ(history.undo(sheet, selection), true);
}

TEST(SheetHistoryTest, AChangeAfterUndoEndsRedoAndAnUnchangedSheetMakesNoStep) {
    Sheet sheet = fixtureSheet();
    SheetHistory history;
    SheetSelection selection;
    history.reset(sheet);
    EXPECT_FALSE(history.checkpoint(sheet, selection, "Nothing"));
    // The fixture already has "MetaStock" here, so the two edits cancel out. The checkpoint judges
    // by what the sheet holds, not by how many edits were made.
    sheet.setCellText(1, 1, "Computrac");
    sheet.setCellText(1, 1, "MetaStock");
    EXPECT_FALSE(history.checkpoint(sheet, selection, "Changed back"));
    EXPECT_FALSE(history.canUndo());

    sheet.setCellText(2, 2, "x");
    history.checkpoint(sheet, selection, "First");
    history.undo(sheet, selection);
    // Recording this edit drops "First", which was waiting to be redone. That is why a single undo
    // further down empties the history: "Second" took the place of "First" and does not sit on top
    // of it.
    sheet.setCellText(3, 3, "y");
    history.checkpoint(sheet, selection, "Second");
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoLabel(), "Second");
    history.undo(sheet, selection);
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(sheet.cellText(2, 2), "/data/F2");
}

// No checkpoint is taken after the edit. Undo has to record the pending change as a step first and
// then take it back; otherwise the typed text would stay or an older step would be undone instead.
TEST(SheetHistoryTest, UndoTakesInAChangeNotYetRecorded) {
    Sheet sheet = fixtureSheet();
    const std::string before = describe(sheet);
    SheetHistory history;
    SheetSelection selection;
    history.reset(sheet);
    sheet.setCellText(4, 4, "typed");
    EXPECT_TRUE(history.hasPendingChanges(sheet));
    history.undo(sheet, selection);
    EXPECT_EQ(describe(sheet), before);
}

TEST(SheetHistoryTest, UndoGivesBackTheSelectionTheUserHadBeforeTheCommand) {
    // The selection moves between steps without changing the sheet: by the user (noted),
    // and by a command that changes nothing (a Goto, taken at its checkpoint).
    const std::vector<std::pair<const char *, bool>> ways{{"noted", true}, {"checkpoint", false}};
    // Both ways must lead to the same result: the selection from before the second command becomes
    // the start of its step, whether it was noted directly or picked up by a checkpoint that
    // records nothing.
    for (const auto &[name, noted] : ways) {
        SCOPED_TRACE(name);
        Sheet sheet = fixtureSheet();
        SheetHistory history;
        SheetSelection selection;
        history.reset(sheet);
        selection.select(1, 1, 1, 1);
        sheet.setCellText(2, 2, "first");
        history.checkpoint(sheet, selection, "First");

        selection.select(5, 3, 6, 4);
        // The active cell lies inside the selection but not at its top left corner. Had undo
        // restored just the range, the active cell would be at row 5, column 3, and the check
        // would fail.
        selection.setActiveCell(6, 3);
        if (noted)
            history.noteSelection(sheet, selection);
        else
            EXPECT_FALSE(history.checkpoint(sheet, selection, "Goto"));
        // The command picks row 1, as choosing an index row does.
        sheet.setRowHeading(4, "index");
        // The heading makes this a real step, while the selection jumps to row 1 as part of the
        // same command. A history that took the selection at the checkpoint alone would bring back
        // row 1 instead of the block.
        selection.select(1, -1, 1, -1);
        history.checkpoint(sheet, selection, "Select Row");

        history.undo(sheet, selection);
        EXPECT_EQ(selection.range(), (CellRange{5, 3, 6, 4}));
        EXPECT_EQ(selection.activeCell(), (CellPosition{6, 3}));
        history.redo(sheet, selection);
        // Redo gives the selection as the command left it. The whole row that was selected with -1
        // comes back as columns 1 to the last one.
        EXPECT_EQ(selection.range(), (CellRange{1, 1, 1, Sheet::MaxColumns}));
    }
}

TEST(SheetHistoryTest, ASelectionNotedDuringAChangeLeavesTheStepsStart) {
    Sheet sheet = fixtureSheet();
    SheetHistory history;
    SheetSelection selection;
    history.reset(sheet);
    selection.select(2, 2, 2, 2);
    // The sheet has no pending change at this point, so this selection becomes the start of the
    // next step.
    history.noteSelection(sheet, selection);
    sheet.setCellText(2, 2, "typed");
    selection.select(8, 8, 8, 8);
    // Now the sheet differs from the last recorded state, so the step is already under way. This
    // call must leave the noted start alone, and undo returns to row 2, column 2 instead of row 8.
    history.noteSelection(sheet, selection);
    history.checkpoint(sheet, selection, "Typing");
    history.undo(sheet, selection);
    EXPECT_EQ(selection.range(), (CellRange{2, 2, 2, 2}));
}

TEST(SheetHistoryTest, MemoryIsBoundedBySteps) {
    Sheet sheet;
    // Keeps at most three steps. Of the five edits below, those of rows 1 and 2 fall out as the
    // oldest, so undo can go back no further than the sheet with two rows filled.
    SheetHistory history(3);
    SheetSelection selection;
    history.reset(sheet);
    for (int row = 1; row <= 5; ++row) {
        sheet.setCellText(row, 1, "row");
        history.checkpoint(sheet, selection, "Edit");
    }
    EXPECT_EQ(history.stepCount(), 3);
    int undone = 0;
    // The condition tests whether the optional holds a value, not the bool inside it. The loop
    // therefore ends when there is no step left, even though undo may also report false for a
    // state that is not modified.
    while (history.undo(sheet, selection))
        ++undone;
    EXPECT_EQ(undone, 3);
    EXPECT_EQ(sheet.cellText(2, 1), "row");
    EXPECT_EQ(sheet.cellText(3, 1), "");
    // The saved state was dropped with the oldest step, so every state left is modified.
    EXPECT_TRUE(history.isModified());
}

TEST(SheetHistoryTest, MemoryIsBoundedByBytesAndAStepTooBigIsNotKept) {
    Sheet sheet;
    // Allows 100 steps but 65536 bytes, so in this test the bytes are the limit that is reached.
    SheetHistory history(100, 64 * 1024);
    SheetSelection selection;
    history.reset(sheet);
    sheet.setCellText(1, 1, "small");
    history.checkpoint(sheet, selection, "Small");
    EXPECT_TRUE(history.canUndo());
    // Over 2000 rows this makes 400000 characters in a single step, far more than the whole
    // budget.
    const std::string longText(200, 'x');
    for (int row = 1; row <= 2000; ++row)
        sheet.setCellText(row, 2, longText);
    history.checkpoint(sheet, selection, "Big");
    // The small step goes as well. It leads back from the state before the big change, and with
    // the big step gone that state can no longer be reached.
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.bytesUsed(), 0u);
    // The state at reset was the saved one. No undo leads there any more, so the sheet stays
    // modified.
    EXPECT_TRUE(history.isModified());
    // Later small steps are kept again.
    sheet.setCellText(1, 3, "after");
    history.checkpoint(sheet, selection, "Small");
    EXPECT_TRUE(history.canUndo());
    EXPECT_LE(history.bytesUsed(), history.byteBudget());
}

TEST(SheetHistoryTest, AStepHoldsOnlyTheRowsThatChanged) {
    Sheet sheet;
    // The fixed part of the text has 43 characters, so the 5000 rows hold more than 215000. A step
    // that copied the sheet, or even a few hundred of its rows, would break the 4096 byte limits
    // below.
    for (int row = 1; row <= 5000; ++row)
        sheet.setCellText(row, 2,
                          "a path long enough to need its own storage " + std::to_string(row));
    SheetHistory history;
    SheetSelection selection;
    history.reset(sheet);
    sheet.setCellText(2500, 3, "one cell");
    history.checkpoint(sheet, selection, "Edit");
    // Kept so that the next check can subtract it and measure the insert step by itself.
    const std::size_t oneRow = history.bytesUsed();
    EXPECT_LT(oneRow, 4096u);
    // Inserting a row moves every row below it, but the step still holds only the new one.
    sheet.insertCells({100, -1, 100, -1}, ShiftDirection::Vertical);
    history.checkpoint(sheet, selection, "Insert");
    // The insert at row 100 moved 4901 rows down. Staying under the limit shows that the step does
    // not hold their texts.
    EXPECT_LT(history.bytesUsed() - oneRow, 4096u);
    history.undo(sheet, selection);
    // Row 100 has its own text again and the last used row is back from 5001 to 5000, so undo
    // moved the rows up as well as removing the new one.
    EXPECT_EQ(sheet.cellText(100, 2), "a path long enough to need its own storage 100");
    EXPECT_EQ(sheet.lastUsedRow(), 5000);
}

} // namespace
} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/ScreenEditor.h"

#include "screen/StepRecording.h"
#include "support/TemporaryDirectory.h"
#include "worksheet/Sheet.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

using testing::TemporaryDirectory;

// Step indexes count from 0 while the summaries number steps from 1. The checks build on each
// other, so the order of the edits matters.
TEST(ScreenEditorTest, EditsStepsThroughTheirFields) {
    ScreenEditor editor;
    EXPECT_EQ(editor.title(), "Untitled");
    // Position 5 lies past the end of an empty screen, so the step lands at 0, the index returned.
    EXPECT_EQ(editor.addStep("rank", 5), 0);
    // Inserting at 0 pushes the rank step to index 1, where the edits below expect it.
    EXPECT_EQ(editor.addStep("open", 0), 0);
    EXPECT_TRUE(editor.modified());
    editor.setField(0, "sheet", " picks.wnw ");
    editor.setField(1, "column", "Alpha");
    editor.setField(1, "top", "15");
    editor.setField(1, "rank-order", "true");
    // A flag set to false is left out of the summary, while one set to true appears as its bare
    // name.
    editor.setField(1, "ascending", "false");
    EXPECT_EQ(editor.stepSummary(0), "1. cp picks.wnw");
    EXPECT_EQ(editor.stepSummary(1), "2. rank --column Alpha --top 15 --rank-order");

    const std::vector<ScreenField> fields = editor.fields(1);
    ASSERT_GE(fields.size(), 3u);
    EXPECT_EQ(fields[0].key, "column");
    EXPECT_EQ(fields[0].text, "Alpha");
    EXPECT_EQ(fields[0].hint, "the column to rank by");
    // Options a step cannot give have no field.
    for (const ScreenField &field : fields)
        EXPECT_NE(field.key, "csv");

    // Emptied, an option is left out; a list is split at its commas.
    editor.setField(1, "top", "");
    EXPECT_EQ(editor.stepSummary(1), "2. rank --column Alpha --rank-order");
    editor.addStep("signals", 1);
    // The pieces are trimmed and the empty ones after the last commas dropped, which leaves two
    // texts.
    editor.setField(1, "signal", "Alpha, Volatility:10:40,,");
    EXPECT_EQ(editor.screen().steps[1].argument("signal")->texts,
              (std::vector<std::string>{"Alpha", "Volatility:10:40"}));

    // The steps stood as open, signals, rank; moving index 2 to 1 makes them open, rank, signals.
    EXPECT_TRUE(editor.moveStep(2, 1));
    EXPECT_EQ(editor.screen().steps[1].command, "rank");
    // With three steps the last index is 2, so a move to 3 is refused.
    EXPECT_FALSE(editor.moveStep(0, 3));
    editor.removeStep(0);
    EXPECT_EQ(editor.stepCount(), 2);
}

TEST(ScreenEditorTest, ProblemsBelongToTheirStepAndSavingReadsBack) {
    TemporaryDirectory folder;
    ScreenEditor editor;
    EXPECT_EQ(editor.problems().front().message, "the screen has no steps");
    editor.addStep("rank", 0);
    editor.setField(0, "column", "Alpha");
    // A step is judged by what comes before it: rank alone has no rows to work on. The add step
    // put in front of it below clears this problem without any change to rank itself.
    EXPECT_EQ(editor.problemOf(0),
              "rank needs rows: add issues or open a worksheet in a step before it");
    editor.addStep("add", 0);
    editor.setField(0, "type", "csv");
    editor.setField(0, "directory", folder.path().string());
    EXPECT_EQ(editor.problemOf(0), "");
    EXPECT_EQ(editor.problemOf(1), "");
    editor.setField(0, "issue", "0");
    EXPECT_EQ(editor.problemOf(0), "add: --issue needs a list row number from 1");

    // Emptying the field drops the option, and with it the problem that the 0 caused.
    editor.setField(0, "issue", "");
    editor.setName("Daily");
    // An empty text means the save succeeded; it also clears the modified mark.
    EXPECT_EQ(editor.save(folder / "daily.wscreen"), "");
    EXPECT_FALSE(editor.modified());
    const ScreenFileResult read = ScreenFile::load(folder / "daily.wscreen");
    ASSERT_TRUE(read.screen) << read.problem.message;
    EXPECT_EQ(read.screen->steps, editor.screen().steps);
    EXPECT_EQ(read.screen->name, "Daily");
}

// What the dialogs ran comes back as the steps of a screen that builds the same requests.
TEST(StepRecordingTest, RequestsBecomeTheStepsThatBuildThem) {
    Sheet sheet;
    sheet.setColumnHeading(8, "Alpha");
    // This heading could be mistaken for column 8, which is why the rank step further down has to
    // name column 9 by its number.
    sheet.setColumnHeading(9, "8");

    AddIssuesRequest add;
    add.dataType = DataType::Csv;
    add.directory = "/data/CSV";
    add.listRow = 1;
    add.asIndex = true;
    // With true the command line names no sheet to read, only the one to write; with false SHEET
    // also follows the command name.
    EXPECT_EQ(stepCommandLine(addStepOf(add), true),
              "winnow2-cli add --type csv /data/CSV --issue 1 --as-index -o SHEET");

    SignalsRequest signals;
    // A signal with both numbers is written as Alpha:5:40, one without them as its bare name.
    signals.columns = {{"Alpha", 5, 40}, {"ClosePrice", std::nullopt, std::nullopt}};
    signals.indexRow = 1;
    // The sign is dropped on the way to the option: -3 becomes --difference 3.
    signals.periodsAgo = -3;
    EXPECT_EQ(stepCommandLine(signalsStepOf(signals), false),
              "winnow2-cli signals SHEET --index-row 1 --difference 3 --signal Alpha:5:40 "
              "--signal ClosePrice -o SHEET");

    RankRequest rank;
    rank.column = 8;
    rank.keep = RankKeep::TopPercent;
    rank.topPercent = 20;
    EXPECT_EQ(stepCommandLine(rankStepOf(rank, sheet), false),
              "winnow2-cli rank SHEET --column Alpha --top-percent 20 -o SHEET");
    rank.column = 9; // a heading that reads as a number is named by the column's number
    EXPECT_EQ(rankStepOf(rank, sheet).argument("column")->texts.front(), "9");

    FilterRequest filter;
    // Each condition has its own option and takes its value from a different member: 5 for the buy
    // volume, 0.25 for the comparison. The compare column is named once, after them.
    filter.steps = {{FilterCondition::BuyVolume, 5, 1, 0.0f},
                    {FilterCondition::GreaterThan, 1, 1, 0.25f}};
    filter.compareColumn = 8;
    filter.keepFilterColumn = false;
    EXPECT_EQ(stepCommandLine(filterStepOf(filter, sheet), false),
              "winnow2-cli filter SHEET --buy-volume 5 --greater 0.25 --column Alpha -o SHEET");

    // The steps are kept with the sheet in the order they were recorded, so rank comes first and
    // the filter is steps[1].
    recordWorksheetStep(sheet, rankStepOf(rank, sheet));
    recordWorksheetStep(sheet, filterStepOf(filter, sheet));
    const Screen screen = screenOfWorksheetSteps(sheet.worksheetSteps(), "Kept");
    EXPECT_EQ(screen.name, "Kept");
    ASSERT_EQ(screen.steps.size(), 2u);
    EXPECT_EQ(screen.steps[1], filterStepOf(filter, sheet));
}

} // namespace
} // namespace winnow

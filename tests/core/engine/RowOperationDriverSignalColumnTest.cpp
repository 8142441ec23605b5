// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorksheetFixture.h"

#include <gtest/gtest.h>
#include <stop_token>

namespace winnow {
namespace {

using Strings = std::vector<std::string>;

std::vector<float> risingCloses(int count, float start = 1.0f) {
    std::vector<float> closes;
    for (int i = 0; i < count; ++i)
        closes.push_back(start + static_cast<float>(i));
    return closes;
}

TEST(SignalColumn, WritesEveryRowsResultAndTheHeading) {
    testing::WorksheetFixture fixture;
    fixture.addBinaryIssue(risingCloses(10));      // closes 1..10
    fixture.addTextIssue(risingCloses(20, 5.0f));  // closes 5..24
    fixture.addBinaryIssue(risingCloses(3, 7.0f)); // closes 7..9

    EXPECT_EQ(fixture.run("ClosePrice"), 1);
    EXPECT_EQ(fixture.column(8, 3), (Strings{"10.0000", "24.0000", "9.0000"}));
    EXPECT_EQ(fixture.sheet.columnHeading(8), "ClosePrice");
    EXPECT_EQ(fixture.driver.RowCount(), 3);
    EXPECT_EQ(fixture.state().PassCount, 0); // reset by every operation
    EXPECT_EQ(fixture.user.beeps, 1);
    EXPECT_EQ(fixture.user.eventsProcessed, 0); // a run on the calling thread simply runs
    EXPECT_FALSE(fixture.user.waitCursor);
    EXPECT_TRUE(fixture.user.messages.empty());

    // The next operation writes into the next column.
    EXPECT_EQ(fixture.run("Volume"), 1);
    EXPECT_EQ(fixture.column(9, 3), (Strings{"100", "100", "100"}));
}

TEST(SignalColumn, AnEmptyLastTypeCellIsNotAnIssueRow) {
    testing::WorksheetFixture fixture;
    for (int i = 0; i < 9; ++i)
        fixture.addBinaryIssue(risingCloses(5));
    fixture.sheet.setCellText(10, 7, "notes");
    EXPECT_EQ(fixture.run("ClosePrice"), 1);
    EXPECT_EQ(fixture.driver.RowCount(), 9);
    EXPECT_EQ(fixture.sheet.cellText(9, 8), "5.0000");
    EXPECT_EQ(fixture.sheet.cellText(10, 8), "");
}

TEST(SignalColumn, RowsWithoutAResultGetAnEmptyCell) {
    testing::WorksheetFixture fixture;
    fixture.addBinaryIssue(risingCloses(5));
    fixture.addRow("CSI", "F001.dta", "D", "ABCDE", "A CSI ISSUE");
    fixture.addRow("FutureSource", "x", "", "", "A FUTURE");
    fixture.addRow("Metastock", "F9", "28", "7", "WRONG CASE");
    fixture.addBinaryIssue(risingCloses(8));
    EXPECT_EQ(fixture.run("ClosePrice"), 1);
    // CSI and FutureSource rows are not computed and do not inherit the row above's text; a
    // type name in the wrong case is unknown.
    EXPECT_EQ(fixture.column(8, 5),
              (Strings{"5.0000", "", "", "Error - Unknown data type", "8.0000"}));
}

TEST(SignalColumn, AQuestionAnsweredNoLeavesTheRowsEmpty) {
    testing::WorksheetFixture fixture;
    fixture.addBinaryIssue(risingCloses(50));
    fixture.addBinaryIssue(risingCloses(50));
    fixture.parameters.Period = 5;
    fixture.parameters.DataPoints = 401;
    fixture.user.answerYes = false;
    EXPECT_EQ(fixture.run("Rating"), 1);
    EXPECT_EQ(fixture.column(8, 2), (Strings{"", ""}));
    EXPECT_EQ(fixture.user.questions.size(), 1u); // asked once, before the rows
    EXPECT_EQ(fixture.state().DataPoints, 401);

    // Yes keeps the corrected value for the rows that follow and afterwards.
    fixture.user.answerYes = true;
    fixture.user.questions.clear();
    fixture.parameters.Period = -3;
    fixture.parameters.DataPoints = 40;
    EXPECT_EQ(fixture.run("Std"), 1);
    EXPECT_EQ(fixture.user.questions.size(), 1u);
    EXPECT_EQ(fixture.state().Period, 5);
    // The empty column of the first run is not in use, so the results go there.
    EXPECT_EQ(fixture.column(8, 2), (Strings{"1.4142", "1.4142"}));
}

TEST(SignalColumn, PeriodsAgoModesAndTheirHeadings) {
    struct Case {
        int periodsAgo;
        const char *heading;
        Strings results;
    };
    // Binary closes 1..100 and text closes 1..30.
    const Case cases[] = {
        {0, "ClosePrice", {"100.0000", "30.0000"}},
        {5, "ClosePriceP5", {"95.0000", "25.0000"}},
        {-5, "ClosePriceD5", {"5.00", "5.00"}}, // the current value less the value 5 back
        {-200, "ClosePriceD200", {"99.00", "29.00"}},
    };
    for (const Case &c : cases) {
        testing::WorksheetFixture fixture;
        fixture.addBinaryIssue(risingCloses(100));
        fixture.addTextIssue(risingCloses(30));
        fixture.parameters.PeriodsAgo = c.periodsAgo;
        EXPECT_EQ(fixture.run("ClosePrice"), 1);
        EXPECT_EQ(fixture.sheet.columnHeading(8), c.heading);
        EXPECT_EQ(fixture.column(8, 2), c.results) << c.heading;
        EXPECT_EQ(fixture.state().PeriodsAgo, c.periodsAgo); // restored after every row
    }
}

TEST(SignalColumn, DifferenceModeWithAnErrorWritesTheErrorText) {
    testing::WorksheetFixture fixture;
    fixture.addBinaryIssue(risingCloses(10));
    fixture.addRow("MetaStock", (fixture.directory / "F77").string(), "28", "7", "MISSING");
    // One record only: Std over it is too few items at either distance.
    fixture.addBinaryIssue({5.0f});
    fixture.parameters.PeriodsAgo = -2;
    fixture.parameters.Period = 3;
    EXPECT_EQ(fixture.run("Std"), 1);
    EXPECT_EQ(fixture.column(8, 3), (Strings{"0.00", "Error- Cannot find data file",
                                             "Error-Number of data items less than 2"}));
    EXPECT_EQ(fixture.sheet.columnHeading(8), "StdD2");
}

TEST(SignalColumn, AStopKeepsTheRowsDoneAndStillSetsTheHeading) {
    testing::WorksheetFixture fixture;
    for (int i = 0; i < 4; ++i)
        fixture.addBinaryIssue(risingCloses(5));
    // The progress observer, told after each row, asks for the stop.
    std::stop_source stop;
    OperationRequest request;
    request.name = "HighPrice";
    request.stop = stop.get_token();
    request.progress = [&stop](const RunProgress &progress) {
        if (progress.rowsDone == 2)
            stop.request_stop();
    };
    const OperationResult result = fixture.driver.run(request);
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.stoppedEarly); // the stop was taken between rows
    EXPECT_EQ(fixture.column(8, 4), (Strings{"6.0000", "6.0000", "", ""}));
    EXPECT_EQ(fixture.sheet.columnHeading(8), "HighPrice");
    EXPECT_EQ(fixture.user.beeps, 1);

    // The stop belonged to that request: the next operation runs to its end.
    request.progress = nullptr;
    EXPECT_EQ(fixture.run("LowPrice"), 1);
    request.name = "Volume";
    request.stop = std::stop_token();
    EXPECT_EQ(fixture.driver.run(request).status, 1);
}

TEST(SignalColumn, AnEmptyWorksheetSendsTheUserToAddIssues) {
    testing::WorksheetFixture fixture;
    EXPECT_EQ(fixture.run("Volatility"), 0);
    EXPECT_EQ(fixture.user.beeps, 1);
    ASSERT_EQ(fixture.user.messages.size(), 1u);
    EXPECT_EQ(fixture.user.messages[0],
              "Error - No entry in the active document for the Volatility operation. \n\nUse "
              "'Input/Add Issues...' command to add issues to the document.");
    EXPECT_EQ(fixture.result.navigation, Navigation::NoIssues);
}

TEST(SignalColumn, DateColumnsAreNeverQuestioned) {
    testing::WorksheetFixture fixture;
    fixture.addBinaryIssue(risingCloses(5));
    fixture.addTextIssue(risingCloses(7));
    fixture.parameters.Period = -1;
    fixture.parameters.DataPoints = 1000;
    EXPECT_EQ(fixture.run("StartDate"), 1);
    EXPECT_EQ(fixture.run("EndDate"), 1);
    EXPECT_TRUE(fixture.user.questions.empty());
    EXPECT_EQ(fixture.column(8, 2), (Strings{"     1", "     1"}));
    EXPECT_EQ(fixture.column(9, 2), (Strings{"     5", "     7"}));
}

TEST(SignalColumn, ARelativeDataFileIsTakenInTheBaseDirectory) {
    // Rows from a worksheet file may name their data files relatively; they are read from
    // the program directory, whatever the working directory is.
    testing::WorksheetFixture fixture;
    const int row = fixture.addBinaryIssue(risingCloses(4));
    const std::filesystem::path absolute = fixture.sheet.cellText(row, 2);
    fixture.sheet.setCellText(row, 2, absolute.filename().string());
    fixture.driver.relativePathBase = absolute.parent_path();
    EXPECT_EQ(fixture.run("ClosePrice"), 1);
    EXPECT_EQ(fixture.sheet.cellText(row, 8), "4.0000");
    // The row keeps the name it was given.
    EXPECT_EQ(fixture.sheet.cellText(row, 2), absolute.filename().string());
}

TEST(SignalColumn, TheSheetsObserversHearOfEachRowBeforeTheScreenMayUpdate) {
    testing::WorksheetFixture fixture;
    fixture.addBinaryIssue(risingCloses(4));
    fixture.addBinaryIssue(risingCloses(5));
    struct Observer : SheetObserver {
        std::vector<SheetChange> changes;
        void sheetChanged(const SheetChange &change) override { changes.push_back(change); }
    } observer;
    fixture.sheet.addObserver(&observer);
    EXPECT_EQ(fixture.run("ClosePrice"), 1);
    // One report per row, made before the waiting event is let through, then the heading.
    ASSERT_EQ(observer.changes.size(), 3u);
    EXPECT_EQ(observer.changes[0].parts, SheetChange::Cells);
    EXPECT_EQ(observer.changes[0].firstRow, 1);
    EXPECT_EQ(observer.changes[1].firstRow, 2);
    EXPECT_EQ(observer.changes[2].parts, SheetChange::ColumnHeadings);
    fixture.sheet.removeObserver(&observer);
}

} // namespace
} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ParameterCheck.h"

#include "RowComputation.h"
#include "WorksheetFixture.h"
#include "engine/OperationState.h"
#include "support/ScriptedUserInteraction.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

// Checks the questions put to the user when the period or the number of data points is out of
// range, and what each answer does to the parameters and to the run. One test calls
// checkParameters directly with scripted answers; others run a whole worksheet to show when the
// questions are asked and which operations skip them. A last test sends a comparison through
// computeIssueRow without a price file. The question texts are compared in full, so a change of
// wording must be made here too.
constexpr char NegativePeriod[] = "Error - You have used an inappropriate/negative period; OK to "
                                  "continue with the default period of 5?";
constexpr char LargePeriod[] = "Error - You have used a period larger then 280; OK to continue "
                               "with the maximum period of 280?";
constexpr char NegativePoints[] = "Error - You have used an inappropriate/negative number of "
                                  "data points; OK to continue with the default number 40?";
constexpr char LargePoints[] = "Error - You have defined number of data points larger then the "
                               "maximum number 400; OK to continue with this maximum number?";

// One call of checkParameters: the values going in, the scripted answers, and the questions and
// values expected afterwards.
struct CheckCase {
    const char *source;
    int period;
    int dataPoints;
    // Used up in the order of the questions, period first and data points second. Empty where no
    // question is expected.
    std::vector<bool> answers;
    std::vector<std::string> expectedQuestions;
    int expectedPeriod;
    int expectedDataPoints;
    bool computed; // the answers let the computation go on
};

// The accepted ranges include their ends: 0 to 280 for the period and 0 to 400 for the data
// points. For -1 and 500 with two Yes answers, the period becomes 5 and the data points become
// 400. For 300 and -7 with No, only the period question appears and both values stay as they were.
TEST(ParameterChecks, QuestionsInOrderAndTheirAnswers) {
    const CheckCase cases[] = {
        {"values in range ask nothing", 5, 40, {}, {}, 5, 40, true},
        {"zero passes the checks", 0, 0, {}, {}, 0, 0, true},
        {"limits pass the checks", 280, 400, {}, {}, 280, 400, true},
        {"Yes takes the default period", -3, 40, {true}, {NegativePeriod}, 5, 40, true},
        {"No ends the call", -3, 40, {false}, {NegativePeriod}, -3, 40, false},
        {"a large period is cut to 280", 281, 40, {true}, {LargePeriod}, 280, 40, true},
        {"negative data points become 40", 5, -1, {true}, {NegativePoints}, 5, 40, true},
        {"401 data points, answered No", 5, 401, {false}, {LargePoints}, 5, 401, false},
        {"both out of range: two questions in order",
         -1,
         500,
         {true, true},
         {NegativePeriod, LargePoints},
         5,
         400,
         true},
        {"No to the first question asks no more", 300, -7, {false}, {LargePeriod}, 300, -7, false},
    };
    for (const CheckCase &c : cases) {
        EngineParameters parameters;
        parameters.Period = c.period;
        parameters.DataPoints = c.dataPoints;
        testing::ScriptedUserInteraction user;
        user.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(checkParameters(parameters, user), c.computed) << c.source;
        EXPECT_EQ(user.questions, c.expectedQuestions) << c.source;
        // Checked after a No as well: a refused correction must leave the value untouched, so -3
        // stays -3.
        EXPECT_EQ(parameters.Period, c.expectedPeriod) << c.source;
        EXPECT_EQ(parameters.DataPoints, c.expectedDataPoints) << c.source;
    }
}

// Runs three rows for each answer with a period of -3. Yes sets the period to 5 and fills the
// cells of rows 2 and 3; No leaves it at -3 and those cells empty.
TEST(ParameterChecks, ARunAsksOnceBeforeItsRowsAndNoLeavesTheCellsEmpty) {
    // A CSI row computes nothing, so only the checks act; the text row shows what the
    // answers decide.
    for (const bool yes : {true, false}) {
        testing::WorksheetFixture fixture;
        fixture.addRow("CSI", (fixture.directory / "csi").string(), "", "", "CSI");
        fixture.addTextIssue({1, 2, 3, 4, 5, 6});
        fixture.addTextIssue({1, 2, 3, 4, 5, 7});
        fixture.parameters.Period = -3;
        fixture.user.answers = {yes};
        fixture.run("Volatility");
        // Comparing the whole list proves that one question covers the run; asking per row would
        // give three entries.
        EXPECT_EQ(fixture.user.questions, (std::vector<std::string>{NegativePeriod})) << yes;
        EXPECT_EQ(fixture.state().Period, yes ? 5 : -3) << yes;
        EXPECT_EQ(fixture.sheet.cellText(1, 8), "") << yes;
        EXPECT_EQ(fixture.sheet.cellText(2, 8).empty(), !yes) << yes;
        EXPECT_EQ(fixture.sheet.cellText(3, 8).empty(), !yes) << yes;
    }
}

// Both parameters are out of range, so an operation that is checked would raise questions.
// "EndDateColumn" shows that the exemption goes by the leading characters and not by the whole
// name.
TEST(ParameterChecks, DateOperationsAreNeverQuestioned) {
    for (const char *operation : {"StartDate", "EndDate", "EndDateColumn"}) {
        testing::WorksheetFixture fixture;
        fixture.addRow("FutureSource", (fixture.directory / "future").string(), "", "", "F");
        fixture.parameters.Period = -4;
        fixture.parameters.DataPoints = 1000;
        fixture.run(operation);
        EXPECT_TRUE(fixture.user.questions.empty()) << operation;
        EXPECT_EQ(fixture.state().Period, -4);
    }
    // The exemption compares with case: a lower-case name is questioned.
    testing::WorksheetFixture fixture;
    fixture.addRow("CSI", (fixture.directory / "csi").string(), "", "", "CSI");
    fixture.parameters.Period = -4;
    fixture.run("enddate");
    // One question, since only the period is set out of range here.
    EXPECT_EQ(fixture.user.questions.size(), 1u);
}

// The value comes from the cell text, not from a file: 12.5 less the limit of 10 gives "2.5000",
// and the row counts as one pass.
TEST(ParameterChecks, ComparisonRowsGoToTheCellComparison) {
    IssueRowInput row;
    row.issue.source = IssueSource::CellText;
    row.cellText = "12.5";
    ColumnRequest request;
    request.operation = Operation::FilterGreaterThan;
    request.comparison.greaterThan = 10.0f;
    IssueRowBuffers buffers;
    const std::vector<CellOutcome> cells =
        computeIssueRow(row, {request}, nullptr, systemFileOperations(), buffers);
    // An ASSERT, because front() on an empty vector is undefined.
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells.front().output.ResultText, "2.5000");
    EXPECT_EQ(cells.front().output.PassCount, 1);
}

} // namespace
} // namespace winnow

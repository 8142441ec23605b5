// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/ScreenRunner.h"

#include "app/SilentUserInteraction.h"
#include "demodata/DemoDataGenerator.h"
#include "screen/ScreenFile.h"
#include "support/TemporaryDirectory.h"
#include "worksheet/IssueRows.h"
#include "worksheet/WorksheetFile.h"

#include <gtest/gtest.h>
#include <memory>
#include <stop_token>
#include <string>

namespace winnow {
namespace {

using testing::TemporaryDirectory;

// A small demo data set, made once; the screens stand in its folder.
class ScreenRunnerTest : public ::testing::Test {
protected:
    // Makes the data once for the suite. The fatal assertion leaves this function at once and
    // shows the generator's error text if the data cannot be made.
    static void SetUpTestSuite() {
        sData = std::make_unique<TemporaryDirectory>();
        demodata::DemoDataOptions options;
        options.issueCount = 12;
        options.largeIssueCount = 2;
        options.recordCount = 120;
        std::string error;
        ASSERT_TRUE(demodata::generateDemoData(sData->path().string(), options, error)) << error;
    }
    // Destroys the folder object when the last test of the suite is done, instead of leaving it to
    // the destruction of statics at program exit.
    static void TearDownTestSuite() { sData.reset(); }

    // Reads screen text as if it stood in the data folder, which lets the screens name their
    // directory simply as "MS". A text that does not parse fails the test here but does not end
    // it: the helper still returns, with a default Screen in place of the missing one.
    static Screen screenOf(const std::string &text) {
        ScreenFileResult read = ScreenFile::read(text, sData->path());
        EXPECT_TRUE(read.screen) << read.problem.text("test");
        return read.screen.value_or(Screen{});
    }

    // The callback gives every step the same interaction object by reference. It is a fixture
    // member, so the reference stays valid for the whole run.
    ScreenRunResult run(const ScreenRunRequest &request) {
        return runScreen(request,
                         [this](const StepOptions &) -> UserInteraction & { return m_user; });
    }

    SilentUserInteraction m_user;
    // Static because GoogleTest builds a new fixture object for each test; an ordinary member
    // would need the data generated again each time.
    inline static std::unique_ptr<TemporaryDirectory> sData;
};

TEST_F(ScreenRunnerTest, RunsTheTemplateToItsFilteredRows) {
    ScreenRunRequest request;
    request.screen = screenOf(ScreenFile::templateText());
    std::vector<ScreenProgress> progress;
    // The callback keeps a reference to the local vector, so the vector has to outlive the run.
    request.progress = [&progress](const ScreenProgress &step) { progress.push_back(step); };
    const ScreenRunResult result = run(request);
    ASSERT_TRUE(result.checked);
    EXPECT_TRUE(result.succeeded);
    // Fatal, because steps[4] is read below and needs five entries.
    ASSERT_EQ(result.steps.size(), 5u);
    for (const ScreenStepResult &step : result.steps)
        EXPECT_EQ(step.state, StepState::Done) << step.problem << step.lastStatus;
    EXPECT_EQ(result.steps[4].lastStatus, "Filtering Done.");
    EXPECT_GT(result.rowsPassed, 0);
    EXPECT_LE(result.rowsPassed, 15);
    // The reported count has to agree with the rows found in the returned sheet, so neither can
    // drift from the other.
    EXPECT_EQ(result.rowsPassed, countIssueRows(result.sheet));
    // Every step says when it starts, and the signal run how far its rows are.
    ASSERT_FALSE(progress.empty());
    // Steps are numbered from 0 while stepCount is a plain count: the first report is step 0 of 5
    // and the last step, the filter, is index 4.
    EXPECT_EQ(progress.front().step, 0);
    EXPECT_EQ(progress.front().stepCount, 5);
    EXPECT_EQ(progress.back().command, "filter");
    const bool rowsCounted = std::any_of(progress.begin(), progress.end(),
                                         [](const ScreenProgress &p) { return p.rowCount > 0; });
    EXPECT_TRUE(rowsCounted);
}

TEST_F(ScreenRunnerTest, AFailingStepEndsTheRunAndSaysWhy) {
    ScreenRunRequest request;
    // The middle step ranks by a heading that the added rows do not have. The last step is valid
    // by itself, so only the failure before it can keep it from running.
    request.screen = screenOf("version = 1\n"
                              "[[step]]\ncommand = \"add\"\ntype = \"metastock\"\ndirectory = "
                              "\"MS\"\n"
                              "[[step]]\ncommand = \"rank\"\ncolumn = \"Alpha\"\n"
                              "[[step]]\ncommand = \"rank\"\ncolumn = 1\n");
    const ScreenRunResult result = run(request);
    // The screen passes the check, and the unknown column comes to light only while the step runs.
    // That is why checked is true and succeeded is false.
    ASSERT_TRUE(result.checked);
    EXPECT_FALSE(result.succeeded);
    // The index counts from 0, so 1 is the rank by "Alpha" and can be used directly on steps.
    EXPECT_EQ(result.failedStep(), 1);
    EXPECT_EQ(result.steps[1].problem, "no column 'Alpha'");
    EXPECT_EQ(result.steps[2].state, StepState::NotRun);
}

TEST_F(ScreenRunnerTest, ABadScreenRunsNothingAndAStopEndsBeforeTheNextStep) {
    ScreenRunRequest bad;
    // The same rank step passes the check when an add step comes before it, as in the test above;
    // as the first step it is refused.
    bad.screen = screenOf("version = 1\n[[step]]\ncommand = \"rank\"\ncolumn = \"Alpha\"\n");
    const ScreenRunResult refused = run(bad);
    EXPECT_FALSE(refused.checked);
    ASSERT_EQ(refused.problems.size(), 1u);
    // A refused screen still gets an entry per step, which is what makes index 0 readable here.
    EXPECT_EQ(refused.steps[0].state, StepState::NotRun);

    std::stop_source stop;
    // The stop is requested before the run starts, so the outcome does not depend on timing.
    stop.request_stop();
    ScreenRunRequest stopped;
    stopped.screen = screenOf(ScreenFile::templateText());
    stopped.stop = stop.get_token();
    const ScreenRunResult result = run(stopped);
    EXPECT_TRUE(result.stopped);
    EXPECT_FALSE(result.succeeded);
    // The step at which the run stopped is marked Stopped, which tells it apart from steps that
    // are merely NotRun.
    EXPECT_EQ(result.steps[0].state, StepState::Stopped);
}

// The run's date reaches the signals: as of a day before every record, no issue trades, so
// each row's cell says so; as of the data's last day the cells are the latest ones.
TEST_F(ScreenRunnerTest, AnAsOfDateReachesTheStepsThatTakeOne) {
    const std::string text = "version = 1\n"
                             "name = \"Close\"\n"
                             "[[step]]\n"
                             "command = \"add\"\n"
                             "type = \"metastock\"\n"
                             "directory = \"MS\"\n"
                             "all = true\n"
                             "[[step]]\n"
                             "command = \"signals\"\n"
                             "signal = [\"ClosePrice\"]\n";
    ScreenRunRequest latest;
    latest.screen = screenOf(text);
    const ScreenRunResult now = run(latest);
    ASSERT_TRUE(now.succeeded) << now.steps[1].lastStatus;
    // The signals step writes the last column. All three runs use the same screen text, so this
    // one index serves for their sheets too.
    const int column = now.sheet.lastUsedColumn();
    // Makes sure that the row loops below compare more than a single row.
    ASSERT_GT(now.sheet.lastUsedRow(), 1);

    ScreenRunRequest before = latest;
    before.asOf = parseIsoDate("1950-01-02");
    const ScreenRunResult early = run(before);
    // Missing data at the date does not fail the step: it ends normally and the message stands in
    // the cells.
    ASSERT_TRUE(early.succeeded) << early.steps[1].lastStatus;
    for (int row = 1; row <= early.sheet.lastUsedRow(); ++row)
        EXPECT_EQ(early.sheet.cellText(row, column), "Error - no data at the as-of date.") << row;

    // Column 8 holds the first row's last record date; the demo's issues share it.
    ScreenRunRequest lastDay = latest;
    // The cell holds the date as a number in text form. A text that is no number makes std::stod
    // throw, which also fails the test.
    lastDay.asOf = dateOfRecordNumber(std::stod(now.sheet.cellText(1, 8)));
    ASSERT_TRUE(lastDay.asOf);
    const ScreenRunResult late = run(lastDay);
    ASSERT_TRUE(late.succeeded);
    for (int row = 1; row <= now.sheet.lastUsedRow(); ++row)
        EXPECT_EQ(late.sheet.cellText(row, column), now.sheet.cellText(row, column)) << row;
}

// The run's date reaches the steps that take one: as of a day after the data no issue trades,
// so every signal cell says so and no issue passes the filter.
TEST_F(ScreenRunnerTest, AnAsOfDateAfterTheDataPassesNothing) {
    ScreenRunRequest request;
    request.screen = screenOf(ScreenFile::templateText());
    request.asOf = parseIsoDate("2099-03-01");
    const ScreenRunResult result = run(request);
    // The signals step, index 3, succeeds even with error texts in its cells; the run fails at
    // index 4, when the filter finds no row to keep. The message prints the signals status to help
    // explain any other result.
    EXPECT_EQ(result.failedStep(), 4) << result.steps[3].lastStatus;
    EXPECT_EQ(result.steps[4].lastStatus,
              "None of the remaining stocks can meet the highlighted conditions/parameters.");
}

} // namespace
} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
// The filtering run with the rows of its signal conditions computed on a thread of their own,
// as the desktop program runs it: the margins reach the worksheet through tasks posted back
// to the owning thread, and the worksheet, the statuses and the markers end as a run on the
// calling thread leaves them. Close lets the run go on to that end; the controller's end stops
// the run's thread.

#include "ScreeningFixture.h"
#include "TaskQueue.h"
#include "app/Settings.h"
#include "demodata/DemoDataGenerator.h"
#include "screening/FilterController.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>

namespace winnow {
namespace {

using Condition = FilterController::Condition;
using Texts = std::vector<std::string>;
using testing::TaskQueue;

constexpr int IssueRows = 30;

// The system's file operations, except that opening one issue's data file throws, as a
// fault in a row's computation does on the run's thread.
class ThrowingDataFile : public FileOperations {
public:
    explicit ThrowingDataFile(std::string pathEnd)
        : m_pathEnd(std::move(pathEnd)) {}
    int open(const char *path, int flags, mode_t mode = 0) override {
        if (std::string_view(path).ends_with(m_pathEnd))
            throw std::runtime_error("The data file cannot be read.");
        return FileOperations::open(path, flags, mode);
    }

private:
    std::string m_pathEnd;
};

// Thirty issues of generated price files, the first labelled as the index.
struct Program : testing::ScreeningFixture {
    explicit Program(const std::string &directory, FileOperations &files = systemFileOperations())
        : ScreeningFixture(files) {
        for (int row = 1; row <= IssueRows; ++row) {
            sheet.setCellText(row, 1, "MetaStock");
            sheet.setCellText(row, 2, directory + "/MS/F" + std::to_string(row));
            sheet.setCellText(row, 3, "28");
            sheet.setCellText(row, 4, "7");
            sheet.setCellText(row, 7, "Issue " + std::to_string(row));
        }
        sheet.setRowHeading(1, "index");
    }
    // Every cell and heading of the worksheet the run filtered, and its row headings.
    Texts cells() const {
        const Sheet &filtered = createdSheets.empty() ? sheet : *createdSheets.back();
        Texts texts;
        for (int column = 1; column <= filtered.lastUsedColumn() + 1; ++column) {
            texts.push_back(filtered.columnHeading(column));
            for (int row = 1; row <= IssueRows; ++row)
                texts.push_back(filtered.cellText(row, column));
        }
        for (int row = 1; row <= IssueRows; ++row)
            texts.push_back(filtered.rowHeading(row));
        return texts;
    }
    // What the view of the worksheet the run filtered has selected.
    const SheetSelection &filteredSelection() {
        return createdSheets.empty() ? selection
                                     : user.createdSelections[createdSheets.back().get()];
    }
    void open(const std::vector<Condition> &conditions, bool same) {
        controller.open(&active);
        controller.clearAll();
        for (Condition condition : conditions)
            controller.toggleCondition(condition);
        if (same)
            controller.same();
    }
    Settings settings;
    FilterController controller{screening, settings, user};
};

struct FilterCase {
    const char *name;
    std::vector<Condition> conditions;
    bool same;
};

class FilterThreadedRunTest : public ::testing::TestWithParam<FilterCase> {
protected:
    static void SetUpTestSuite() {
        demodata::DemoDataOptions options;
        options.issueCount = IssueRows - 1;
        options.recordCount = 200;
        std::string error;
        ASSERT_TRUE(demodata::generateDemoData(data().path().string(), options, error)) << error;
    }
    static testing::TemporaryDirectory &data() {
        static testing::TemporaryDirectory directory;
        return directory;
    }

    Program m_expected{data().path().string()}; // the same run on the calling thread
    Program m_program{data().path().string()};
    TaskQueue m_tasks;
};

TEST_P(FilterThreadedRunTest, EndsAsARunOnTheCallingThread) {
    const FilterCase &test = GetParam();
    m_expected.open(test.conditions, test.same);
    m_expected.controller.filter(&m_expected.active);

    m_program.controller.setTaskPoster(m_tasks.poster());
    std::vector<RunProgress> told;
    m_program.controller.setProgressListener(
        [&told](const RunProgress &progress) { told.push_back(progress); });
    int ends = 0;
    m_program.controller.setRunListener([&ends] { ++ends; });
    m_program.open(test.conditions, test.same);
    m_program.controller.filter(&m_program.active);
    // The button returns with the run going on.
    EXPECT_TRUE(m_program.controller.isBusy());
    EXPECT_TRUE(m_program.screening.filterBusy);
    ASSERT_TRUE(m_tasks.runUntil([&] { return !m_program.controller.isBusy(); }));

    EXPECT_FALSE(m_program.screening.filterBusy);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(m_program.cells(), m_expected.cells());
    EXPECT_NE(m_program.cells(), Program(data().path().string()).cells());
    EXPECT_EQ(m_program.controller.status(), m_expected.controller.status());
    for (const auto &entry : FilterController::conditionTable())
        EXPECT_EQ(m_program.controller.marker(entry.condition),
                  m_expected.controller.marker(entry.condition))
            << entry.caption;
    EXPECT_EQ(m_program.user.beeps, m_expected.user.beeps);
    EXPECT_EQ(m_program.user.waitCursor, m_expected.user.waitCursor);
    EXPECT_EQ(m_program.engine().ResultText, m_expected.engine().ResultText);
    EXPECT_EQ(m_program.engine().PassCount, m_expected.engine().PassCount);
    EXPECT_EQ(m_program.driver.IndexRow(), m_expected.driver.IndexRow());
    const CellRange selection = m_program.filteredSelection().range();
    const CellRange expectedSelection = m_expected.filteredSelection().range();
    EXPECT_EQ(selection.firstColumn, expectedSelection.firstColumn);
    EXPECT_EQ(selection.lastRow, expectedSelection.lastRow);
    // Progress is told from the start of each signal condition to its last row.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front().rowsDone, 0);
    EXPECT_EQ(told.back().rowsDone, told.back().rowCount);
}

// With the inline poster (the command-line tool's) every condition is computed on the
// calling thread through the same scheduler, and the button returns once the run has ended.
TEST_P(FilterThreadedRunTest, EndsWithTheInlinePosterBeforeTheButtonReturns) {
    const FilterCase &test = GetParam();
    m_expected.open(test.conditions, test.same);
    m_expected.controller.filter(&m_expected.active);

    m_program.controller.setTaskPoster(TaskPoster::inlinePoster());
    int ends = 0;
    m_program.controller.setRunListener([&ends] { ++ends; });
    m_program.open(test.conditions, test.same);
    m_program.controller.filter(&m_program.active);

    EXPECT_FALSE(m_program.controller.isBusy());
    EXPECT_FALSE(m_program.screening.filterBusy);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(m_program.cells(), m_expected.cells());
    EXPECT_EQ(m_program.controller.status(), m_expected.controller.status());
    EXPECT_EQ(m_program.user.beeps, m_expected.user.beeps);
    EXPECT_EQ(m_program.engine().PassCount, m_expected.engine().PassCount);
}

INSTANTIATE_TEST_SUITE_P(Conditions, FilterThreadedRunTest,
                         ::testing::Values(FilterCase{"Default",
                                                      {Condition::Volatility, Condition::ClosePrice,
                                                       Condition::BuyVolume},
                                                      false},
                                           FilterCase{"SignalsAndACellValue",
                                                      {Condition::Volatility, Condition::SellVolume,
                                                       Condition::GreaterThan},
                                                      true},
                                           FilterCase{"OneSignal", {Condition::BuyVolume}, true}),
                         [](const ::testing::TestParamInfo<FilterCase> &param) {
                             return std::string(param.param.name);
                         });

TEST_F(FilterThreadedRunTest, CloseLetsTheRunGoOnToItsEnd) {
    m_expected.open({Condition::Volatility, Condition::BuyVolume}, true);
    m_expected.controller.filter(&m_expected.active);

    m_program.controller.setTaskPoster(m_tasks.poster());
    m_program.open({Condition::Volatility, Condition::BuyVolume}, true);
    m_program.controller.filter(&m_program.active);
    ASSERT_TRUE(m_tasks.runOne());
    m_program.controller.close();
    // A second run waits for the first.
    const int beeps = m_program.user.beeps;
    m_program.controller.filter(&m_program.active);
    EXPECT_EQ(m_program.user.beeps, beeps + 1);
    ASSERT_TRUE(m_tasks.runUntil([&] { return !m_program.controller.isBusy(); }));
    EXPECT_EQ(m_program.cells(), m_expected.cells());
}

TEST_F(FilterThreadedRunTest, TheControllersEndStopsTheRun) {
    auto controller =
        std::make_unique<FilterController>(m_program.screening, m_program.settings, m_program.user);
    controller->setTaskPoster(m_tasks.poster());
    controller->open(&m_program.active);
    controller->same();
    controller->filter(&m_program.active);
    ASSERT_TRUE(controller->isBusy());
    controller.reset();
    // The tasks it posted do nothing now.
    m_tasks.runPosted();
    EXPECT_FALSE(m_program.screening.filterBusy);
    EXPECT_EQ(m_program.sheet.cellText(2, 7), "Issue 2");
}

TEST_F(FilterThreadedRunTest, AConditionWhoseThreadFailsKeepsEveryRow) {
    // The last issue's file throws once the rows before it have their margins.
    ThrowingDataFile files("/MS/F" + std::to_string(IssueRows) + ".DAT");
    Program program(data().path().string(), files);
    program.controller.setTaskPoster(m_tasks.poster());
    program.open({Condition::BuyVolume}, true);
    program.controller.filter(&program.active);
    ASSERT_TRUE(m_tasks.runUntil([&] { return !program.controller.isBusy(); }));

    // No row is sorted away or cleared, and the margins written are cleared again.
    EXPECT_EQ(program.cells(), Program(data().path().string()).cells());
    EXPECT_EQ(program.user.messages, Texts{"The data file cannot be read."});
    EXPECT_EQ(program.controller.marker(Condition::BuyVolume), IndicatorColor::Stopped);
    EXPECT_EQ(program.controller.status(),
              "None of the remaining stocks can meet the highlighted conditions/parameters.");
    EXPECT_FALSE(program.screening.filterBusy);
}

} // namespace
} // namespace winnow

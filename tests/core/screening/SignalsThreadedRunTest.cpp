// SPDX-License-Identifier: GPL-3.0-or-later
// The Signals run on a thread of its own, as the desktop program runs it: the rows reach the
// worksheet through tasks posted back to the owning thread, Pause stops at a row boundary
// with every column of the rows done written, Continue goes on from there, and the cells are
// those of a run on the calling thread. Close and the controller's end stop the run's thread.

#include "ScreeningFixture.h"
#include "TaskQueue.h"
#include "app/Settings.h"
#include "demodata/DemoDataGenerator.h"
#include "screening/SignalsController.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace winnow {
namespace {

using testing::TaskQueue;

using Signal = SignalsController::Signal;
using Texts = std::vector<std::string>;

constexpr int IssueRows = 24;

// A generated MetaStock directory, made once: the index F1 and the issues F2...
class SignalsThreadedRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dataDirectory() = (std::filesystem::path(::testing::TempDir()) /
                           ("signals-threaded-" + std::to_string(::getpid())))
                              .string();
        std::filesystem::remove_all(dataDirectory());
        demodata::DemoDataOptions options;
        options.issueCount = IssueRows - 1;
        options.largeIssueCount = 2;
        options.recordCount = 150;
        std::string error;
        ASSERT_TRUE(demodata::generateDemoData(dataDirectory(), options, error)) << error;
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        std::filesystem::remove_all(dataDirectory(), ignored);
    }
    static std::string &dataDirectory() {
        static std::string directory;
        return directory;
    }

    struct Program : testing::ScreeningFixture {
        Program() {
            for (int row = 1; row <= IssueRows; ++row) {
                sheet.setCellText(row, 1, "MetaStock");
                sheet.setCellText(row, 2, dataDirectory() + "/MS/F" + std::to_string(row));
                sheet.setCellText(row, 3, "28");
                sheet.setCellText(row, 4, "7");
                sheet.setCellText(row, 5, "Daily");
                sheet.setCellText(row, 7, "Issue " + std::to_string(row));
            }
            sheet.setRowHeading(1, "index");
            controller.open(&active);
        }
        Texts cells() const {
            Texts texts;
            for (int column = 8; column <= sheet.lastUsedColumn(); ++column) {
                texts.push_back(sheet.columnHeading(column));
                for (int row = 1; row <= IssueRows; ++row)
                    texts.push_back(sheet.cellText(row, column));
            }
            return texts;
        }
        Settings settings;
        SignalsController controller{screening, settings, user};
    };

    void SetUp() override {
        ASSERT_FALSE(HasFatalFailure());
        m_expected.controller.current(&m_expected.active);
        ASSERT_EQ(m_expected.controller.status(), "Done. The current index row is 1");
        m_program.controller.setTaskPoster(m_tasks.poster());
    }

    // The rows 1..rows have every result column written, the rows after none.
    void expectRowsDone(int rows) const {
        for (int column = 8; column <= 19; ++column) {
            for (int row = 1; row <= IssueRows; ++row) {
                EXPECT_EQ(m_program.sheet.cellText(row, column).empty(), row > rows)
                    << "row " << row << " column " << column;
            }
        }
    }

    Program m_expected; // the same run on the calling thread
    Program m_program;
    TaskQueue m_tasks;
};

TEST_F(SignalsThreadedRunTest, WritesTheCellsOfARunOnTheCallingThread) {
    std::vector<RunProgress> told;
    m_program.controller.setProgressListener(
        [&told](const RunProgress &progress) { told.push_back(progress); });
    int ends = 0;
    m_program.controller.setRunListener([&ends] { ++ends; });
    m_program.controller.current(&m_program.active);
    // The button returns with the run going on.
    EXPECT_TRUE(m_program.controller.isBusy());
    ASSERT_TRUE(m_tasks.runUntil([&] { return !m_program.controller.isBusy(); }));

    EXPECT_EQ(m_program.cells(), m_expected.cells());
    EXPECT_EQ(m_program.controller.status(), "Done. The current index row is 1");
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(m_program.user.beeps, m_expected.user.beeps);
    EXPECT_EQ(m_program.engine().ResultText, m_expected.engine().ResultText);
    for (const auto &entry : SignalsController::signalTable())
        EXPECT_FALSE(m_program.controller.isSelected(entry.signal));
    // Progress is told from the start, every few rows even on a worksheet this small, with
    // what the run computes.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front().rowsDone, 0);
    EXPECT_EQ(told.back().rowsDone, IssueRows);
    for (std::size_t i = 0; i < told.size(); ++i) {
        EXPECT_EQ(told[i].rowCount, IssueRows);
        EXPECT_EQ(told[i].message, "Please wait - Retrieving Price Range for all rows.");
        if (i > 0) {
            EXPECT_GE(told[i].rowsDone, told[i - 1].rowsDone);
            EXPECT_LE(told[i].rowsDone - told[i - 1].rowsDone, IssueRows / 8)
                << "after " << told[i - 1].rowsDone << " rows";
        }
    }
}

TEST_F(SignalsThreadedRunTest, ARerunReplacesItsColumnsAsOnTheCallingThread) {
    m_expected.controller.selectAll();
    m_expected.controller.current(&m_expected.active);
    for (int run = 0; run < 2; ++run) {
        m_program.controller.selectAll();
        m_program.controller.current(&m_program.active);
        ASSERT_TRUE(m_tasks.runUntil([&] { return !m_program.controller.isBusy(); }));
    }
    // The second run's columns took the places of the first's.
    EXPECT_EQ(m_program.sheet.lastUsedColumn(), 19);
    EXPECT_EQ(m_program.cells(), m_expected.cells());
    EXPECT_EQ(m_program.controller.status(), "Done. The current index row is 1");
}

struct PauseCase {
    int threads;
    std::vector<int> pausesAfter; // tasks done before each pause
};

class SignalsThreadedRunPauses : public SignalsThreadedRunTest,
                                 public ::testing::WithParamInterface<PauseCase> {};

TEST_P(SignalsThreadedRunPauses, ContinueGoesOnFromTheRowsDoneToTheUninterruptedCells) {
    m_program.settings.workerThreads = GetParam().threads;
    // One row waits at a time, so a pause comes before the run's end.
    m_program.controller.setDeliveryWindow(1);
    int ends = 0;
    m_program.controller.setRunListener([&ends] { ++ends; });
    m_program.controller.current(&m_program.active);
    int pauses = 0;
    for (int tasksBefore : GetParam().pausesAfter) {
        for (int i = 0; i < tasksBefore; ++i)
            ASSERT_TRUE(m_tasks.runOne());
        m_program.controller.pause();
        ASSERT_TRUE(m_tasks.runUntil([&] { return m_program.controller.isPaused(); }));
        ++pauses;
        // Told of every pause and every Continue.
        EXPECT_EQ(ends, 2 * pauses - 1);
        EXPECT_TRUE(m_program.controller.isBusy());
        EXPECT_EQ(m_program.controller.status(), "Pause.");
        // Every column of the rows done, none of the rows after.
        int rowsDone = 0;
        while (rowsDone < IssueRows && !m_program.sheet.cellText(rowsDone + 1, 8).empty())
            ++rowsDone;
        EXPECT_LT(rowsDone, IssueRows);
        expectRowsDone(rowsDone);
        // Nothing more comes while paused; another output button only beeps.
        m_tasks.runPosted();
        expectRowsDone(rowsDone);
        const int beeps = m_program.user.beeps;
        m_program.controller.difference(&m_program.active);
        EXPECT_EQ(m_program.user.beeps, beeps + 1);
        m_program.controller.resume();
        EXPECT_FALSE(m_program.controller.isPaused());
        EXPECT_EQ(m_program.controller.status(),
                  "Please wait - Retrieving Price Range for all rows.");
    }
    ASSERT_TRUE(m_tasks.runUntil([&] { return !m_program.controller.isBusy(); }));
    EXPECT_EQ(m_program.cells(), m_expected.cells());
    EXPECT_EQ(m_program.controller.status(), "Done. The current index row is 1");
    EXPECT_EQ(m_program.engine().ResultText, m_expected.engine().ResultText);
    EXPECT_EQ(m_program.engine().PointCount, m_expected.engine().PointCount);
    // A Continue without a paused run only beeps.
    const int beeps = m_program.user.beeps;
    m_program.controller.resume();
    EXPECT_EQ(m_program.user.beeps, beeps + 1);
}

INSTANTIATE_TEST_SUITE_P(Pauses, SignalsThreadedRunPauses,
                         ::testing::Values(PauseCase{1, {0}}, PauseCase{1, {3, 1, 5}},
                                           PauseCase{4, {2}}, PauseCase{4, {0, 0, 7}},
                                           PauseCase{16, {1, 4}}));

TEST_F(SignalsThreadedRunTest, CloseWritesTheRowsComputedAndPlacesTheColumns) {
    m_program.controller.setDeliveryWindow(2);
    m_program.controller.current(&m_program.active);
    ASSERT_TRUE(m_tasks.runOne());
    m_program.controller.close();
    EXPECT_FALSE(m_program.controller.isBusy());
    EXPECT_FALSE(m_program.controller.isPaused());
    const Texts headings = {"Alpha",      "Beta",       "BuyVol", "SellVol",   "Std",      "Rating",
                            "Volatility", "ClosePrice", "Volume", "HighPrice", "LowPrice", "Range"};
    for (std::size_t k = 0; k < headings.size(); ++k)
        EXPECT_EQ(m_program.sheet.columnHeading(8 + static_cast<int>(k)), headings[k]);
    int rowsDone = 0;
    while (rowsDone < IssueRows && !m_program.sheet.cellText(rowsDone + 1, 8).empty())
        ++rowsDone;
    EXPECT_GE(rowsDone, 1);
    EXPECT_LT(rowsDone, IssueRows);
    expectRowsDone(rowsDone);
    EXPECT_FALSE(m_program.user.waitCursor);
    // What the run had posted does nothing now.
    const Texts after = m_program.cells();
    m_tasks.runPosted();
    EXPECT_EQ(m_program.cells(), after);
}

TEST_F(SignalsThreadedRunTest, ACloseFromTheProgressListenerEndsTheRunThere) {
    m_program.controller.setDeliveryWindow(1);
    bool closed = false;
    m_program.controller.setProgressListener([&](const RunProgress &progress) {
        if (progress.rowsDone >= 1 && !closed) {
            closed = true;
            m_program.controller.close();
        }
    });
    m_program.controller.current(&m_program.active);
    ASSERT_TRUE(m_tasks.runUntil([&] { return closed; }));
    EXPECT_FALSE(m_program.controller.isBusy());
    EXPECT_EQ(m_program.sheet.columnHeading(19), "Range");
    m_tasks.runPosted();
}

TEST_F(SignalsThreadedRunTest, ClosingAPausedRunPlacesItsColumns) {
    m_program.controller.setDeliveryWindow(1);
    m_program.controller.current(&m_program.active);
    ASSERT_TRUE(m_tasks.runOne());
    m_program.controller.pause();
    ASSERT_TRUE(m_tasks.runUntil([&] { return m_program.controller.isPaused(); }));
    m_program.controller.close();
    EXPECT_FALSE(m_program.controller.isBusy());
    EXPECT_EQ(m_program.sheet.columnHeading(19), "Range");
    // The signals of an unfinished run stay selected for the next.
    EXPECT_TRUE(m_program.controller.isSelected(Signal::Alpha));
}

TEST_F(SignalsThreadedRunTest, TheControllersEndStopsTheRunsThread) {
    auto controller = std::make_unique<SignalsController>(m_program.screening, m_program.settings,
                                                          m_program.user);
    controller->setTaskPoster(m_tasks.poster());
    controller->setDeliveryWindow(1);
    controller->open(&m_program.active);
    controller->current(&m_program.active);
    ASSERT_TRUE(m_tasks.runOne());
    controller.reset();
    // The tasks it left behind do nothing.
    m_tasks.runPosted();
    EXPECT_TRUE(m_program.sheet.cellText(IssueRows, 8).empty());
}

// With the inline poster (the command-line tool's) the run is computed on the calling thread
// through the same scheduler, and the button returns once it has ended, paused or closed.
enum class InlineAction { None, Pause, Close };
struct InlineCase {
    const char *name;
    InlineAction action;
    int afterRows; // rows written when the listener acts
};

class SignalsInlineRun : public SignalsThreadedRunTest,
                         public ::testing::WithParamInterface<InlineCase> {};

TEST_P(SignalsInlineRun, EndsBeforeTheButtonReturns) {
    const InlineCase &test = GetParam();
    m_program.controller.setTaskPoster(TaskPoster::inlinePoster());
    int ends = 0;
    m_program.controller.setRunListener([&ends] { ++ends; });
    bool acted = false;
    m_program.controller.setProgressListener([&](const RunProgress &progress) {
        if (acted || test.action == InlineAction::None || progress.rowsDone < test.afterRows)
            return;
        acted = true;
        if (test.action == InlineAction::Pause)
            m_program.controller.pause();
        else
            m_program.controller.close();
    });
    m_program.controller.current(&m_program.active);

    if (test.action == InlineAction::None) {
        EXPECT_FALSE(m_program.controller.isBusy());
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(m_program.cells(), m_expected.cells());
        EXPECT_EQ(m_program.controller.status(), "Done. The current index row is 1");
        EXPECT_EQ(m_program.user.beeps, m_expected.user.beeps);
        EXPECT_EQ(m_program.engine().ResultText, m_expected.engine().ResultText);
        return;
    }
    // The stop comes at the row boundary after the rows the listener saw.
    expectRowsDone(test.afterRows);
    if (test.action == InlineAction::Close) {
        EXPECT_FALSE(m_program.controller.isBusy());
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(m_program.sheet.columnHeading(19), "Range");
        EXPECT_TRUE(m_program.controller.isSelected(Signal::Alpha));
        return;
    }
    EXPECT_TRUE(m_program.controller.isPaused());
    EXPECT_EQ(m_program.controller.status(), "Pause.");
    m_program.controller.resume();
    EXPECT_FALSE(m_program.controller.isBusy());
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(m_program.cells(), m_expected.cells());
    EXPECT_EQ(m_program.controller.status(), "Done. The current index row is 1");
}

INSTANTIATE_TEST_SUITE_P(Actions, SignalsInlineRun,
                         ::testing::Values(InlineCase{"Uninterrupted", InlineAction::None, 0},
                                           InlineCase{"PausedAtTheFirstRow", InlineAction::Pause,
                                                      1},
                                           InlineCase{"PausedMidway", InlineAction::Pause, 9},
                                           InlineCase{"ClosedMidway", InlineAction::Close, 5}),
                         [](const ::testing::TestParamInfo<InlineCase> &param) {
                             return std::string(param.param.name);
                         });

} // namespace
} // namespace winnow

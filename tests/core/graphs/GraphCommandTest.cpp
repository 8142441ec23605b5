// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/GraphCommand.h"

#include "app/Settings.h"
#include "demodata/VendorFileWriter.h"
#include "engine/NumberText.h"
#include "engine/OperationState.h"
#include "engine/RowOperationDriver.h"
#include "marketdata/PriceFileCache.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TemporaryDirectory.h"
#include "worksheet/Sheet.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace winnow {
namespace {

// The chart a graph command opens, or nothing.
std::optional<ChartData> chartOf(GraphCommandKind kind, RowOperationDriver &driver,
                                 const GraphParameters &parameters, int selectedRow) {
    return graphCommandResult(kind, driver, parameters, selectedRow).chart;
}

// A worksheet of an index row and two ASCII issues of 200 daily records each.
struct GraphCommandFixture : ::testing::Test {
    GraphCommandFixture()
        : driver(sheet, fileCache, user) {
        addIssue(1, "MARKET", 0.0f);
        sheet.setRowHeading(1, "index");
        addIssue(2, "ACME", 1.0f);
        addIssue(3, "BOLT", 2.0f);
    }

    void addIssue(int row, const std::string &name, float phase) {
        std::vector<PriceRecord> records;
        for (int i = 0; i < 200; ++i) {
            PriceRecord record;
            record.Date = static_cast<float>(960101 + i);
            record.Close = 50.0f + 5.0f * std::sin(0.3f * i + phase) + 0.05f * i;
            record.High = record.Close + 1.0f;
            record.Low = record.Close - 1.0f;
            record.Vol = 1000.0f + 10.0f * i;
            records.push_back(record);
        }
        const std::string path = (directory / (name + ".TXT")).string();
        testing::TemporaryDirectory::writeFile(path, demodata::encodeTextPriceFile(records));
        sheet.setCellText(row, 1, "ASCII");
        sheet.setCellText(row, 2, path);
        sheet.setCellText(row, 7, name);
    }

    testing::TemporaryDirectory directory;
    Sheet sheet;
    PriceFileCache fileCache;
    testing::ScriptedUserInteraction user;
    RowOperationDriver driver;
    // The row a click selected in the worksheet: the first issue after the index.
    int selectedRow = 2;
};

TEST_F(GraphCommandFixture, EachCommandSetsEveryParameterItsComputationReads) {
    // Whatever an earlier operation ran with (Period 17, DataPoints 33, GraphPoints 99,
    // PeriodsAgo 3), a command sets all four: the Alpha period 7 and data points 30 of the
    // user, the Beta ones 9 and 50 for the beta histogram, the current values and 150 records.
    // The point count is the engine's point counter (-1 below), or the issue rows of the
    // worksheet for the histograms. The alpha-beta plot of a text issue regresses over
    // 8 x Period points without changing DataPoints.
    struct Case {
        GraphCommandKind kind;
        const char *operation;
        int period;
        int dataPoints;
        int pointCount;
    };
    const Case cases[] = {
        {GraphCommandKind::PriceVolume, "PriceVolume", 7, 30, -1},
        {GraphCommandKind::AlphaBetaPlot, "AlphaPlot", 7, 30, -1},
        {GraphCommandKind::ScatterGraph, "ScatterGraph", 7, 30, -1},
        {GraphCommandKind::AlphaHistogram, "AlphaHistogram", 7, 30, 3},
        {GraphCommandKind::BetaHistogram, "BetaHistogram", 9, 50, 3},
    };
    const GraphParameters parameters{{7, 30}, {9, 50}};
    EngineParameters earlier;
    earlier.Period = 17;
    earlier.DataPoints = 33;
    earlier.GraphPoints = 99;
    earlier.PeriodsAgo = 3;
    for (const Case &test : cases) {
        ASSERT_EQ(driver.run(OperationRequest::of(Operation::PriceVolume, earlier)).status, 1);
        std::optional<ChartData> chart = chartOf(test.kind, driver, parameters, selectedRow);
        ASSERT_TRUE(chart) << test.operation;
        const OperationState &state = driver.state();
        EXPECT_EQ(state.Period, test.period) << test.operation;
        EXPECT_EQ(state.DataPoints, test.dataPoints) << test.operation;
        EXPECT_EQ(state.GraphPoints, 150) << test.operation;
        EXPECT_EQ(state.PeriodsAgo, 0) << test.operation;
        EXPECT_EQ(chart->graph.GraphName, test.operation);
        EXPECT_GT(chart->PointCount, 0) << test.operation;
        EXPECT_EQ(chart->PointCount, test.pointCount < 0 ? state.PointCount : test.pointCount)
            << test.operation;
        EXPECT_EQ(chart->graph.GraphSeries(), state.graph.GraphSeries());
        EXPECT_FALSE(user.waitCursor);
    }
    EXPECT_TRUE(user.messages.empty());
}

// A graph's rows scheduled through a poster (computed on the scheduler's thread, or inline)
// give the chart of the run on the calling thread, and the engine is left as that run leaves
// it.
TEST_F(GraphCommandFixture, AScheduledGraphGivesTheChartOfTheRunOnTheCallingThread) {
    const GraphParameters parameters{{7, 30}, {9, 50}};
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> tasks;
    const TaskPoster queued = [&](std::function<void()> task) {
        {
            const std::lock_guard lock(mutex);
            tasks.push_back(std::move(task));
        }
        posted.notify_one();
    };
    for (const GraphCommandInfo &command : graphCommands()) {
        for (const bool inlinePoster : {false, true}) {
            SCOPED_TRACE(std::string(command.menuText) + (inlinePoster ? " inline" : " queued"));
            const OperationResult expected =
                driver.run(graphRequest(command.kind, parameters, selectedRow));
            ASSERT_EQ(expected.status, 1);
            const EngineResults left = driver.state();

            std::optional<GraphCommandResult> told;
            scheduleGraphCommand(command.kind, driver, parameters, selectedRow,
                                 inlinePoster ? TaskPoster::inlinePoster() : queued,
                                 [&told](GraphCommandResult result) { told = std::move(result); });
            while (!told) {
                std::unique_lock lock(mutex);
                ASSERT_TRUE(posted.wait_for(lock, std::chrono::seconds(10),
                                            [&] { return !tasks.empty(); }));
                std::function<void()> task = std::move(tasks.front());
                tasks.pop_front();
                lock.unlock();
                task();
            }
            ASSERT_TRUE(told->chart);
            EXPECT_EQ(told->chart->graph.GraphSeries(), expected.graph.GraphSeries());
            EXPECT_EQ(told->chart->graph.IssueName, expected.graph.IssueName);
            EXPECT_EQ(driver.state().graph.GraphSeries(), left.graph.GraphSeries());
            EXPECT_EQ(driver.state().ResultText, left.ResultText);
            EXPECT_EQ(driver.state().PointCount, left.PointCount);
            EXPECT_FALSE(user.waitCursor);
        }
    }
    EXPECT_TRUE(user.messages.empty());
}

TEST(GraphParametersTest, AreTheRememberedAlphaAndBetaValues) {
    Settings settings = Settings::defaults({});
    EXPECT_EQ(GraphParameters::of(settings), (GraphParameters{{5, 40}, {5, 40}}));
    settings.periods[Settings::Alpha] = 10;
    settings.dataPoints[Settings::Alpha] = 60;
    settings.periods[Settings::Beta] = 3;
    settings.dataPoints[Settings::Beta] = 20;
    settings.periods[Settings::Volatility] = 30;
    EXPECT_EQ(GraphParameters::of(settings), (GraphParameters{{10, 60}, {3, 20}}));
}

// Every graph after a filter, a ranking or a signal run with other parameters draws what the
// same command draws on a fresh engine, and the scatter graph's alpha and beta are the
// worksheet's Alpha and Beta columns.
TEST_F(GraphCommandFixture, GraphsAfterOtherOperationsShowTheWorksheetNumbers) {
    const GraphParameters parameters{{5, 40}, {6, 45}};
    struct Earlier {
        const char *what;
        std::function<void()> run;
    };
    auto runOperation = [this](const char *operation, int period, int dataPoints, int periodsAgo) {
        OperationRequest request;
        request.name = operation;
        request.parameters.Period = period;
        request.parameters.DataPoints = dataPoints;
        request.parameters.PeriodsAgo = periodsAgo;
        ASSERT_EQ(driver.run(request).status, 1) << operation;
    };
    const Earlier earlier[] = {
        // The filter dialog's volatility condition: PeriodsAgo and DataPoints both 1.
        {"a filter", [&] { runOperation("FilterVolatility", 5, 1, 1); }},
        // A ranking of the issue rows by a closing-price column 2 periods ago, highest first.
        {"a ranking",
         [&] {
             runOperation("ClosePrice", 30, 80, 2);
             const int column = sheet.lastUsedColumn();
             sheet.sortRange(2, 1, 3, column, -column);
         }},
        {"a signal run", [&] { runOperation("Volatility", 30, 80, 4); }},
    };
    for (const Earlier &operation : earlier) {
        operation.run();
        for (const GraphCommandInfo &command : graphCommands()) {
            std::optional<ChartData> chart = chartOf(command.kind, driver, parameters, selectedRow);
            PriceFileCache freshCache;
            RowOperationDriver fresh(sheet, freshCache, user);
            std::optional<ChartData> expected =
                chartOf(command.kind, fresh, parameters, selectedRow);
            ASSERT_TRUE(chart && expected)
                << operation.what << ", " << descriptorOf(command.operation).name;
            EXPECT_EQ(chart->graph.GraphSeries(), expected->graph.GraphSeries())
                << operation.what << ", " << descriptorOf(command.operation).name;
            EXPECT_EQ(chart->graph.AlphaValue, expected->graph.AlphaValue);
            EXPECT_EQ(chart->graph.BetaValue, expected->graph.BetaValue);
            EXPECT_EQ(chart->PointCount, expected->PointCount);
            EXPECT_GT(chart->PointCount, 1)
                << operation.what << ", " << descriptorOf(command.operation).name;
        }
    }

    // The worksheet's Alpha and Beta columns of the selected issue, as the Signals dialog
    // computes them, are the scatter graph's (text issues: two decimals).
    const int alphaColumn = sheet.lastUsedColumn() + 1;
    runOperation("Alpha", 5, 40, 0);
    runOperation("Beta", 5, 40, 0);
    std::optional<ChartData> scatter =
        chartOf(GraphCommandKind::ScatterGraph, driver, parameters, selectedRow);
    ASSERT_TRUE(scatter);
    const int row = 2;
    EXPECT_EQ(sheet.cellText(row, alphaColumn), formatFixed(scatter->graph.AlphaValue, 2));
    EXPECT_EQ(sheet.cellText(row, alphaColumn + 1), formatFixed(scatter->graph.BetaValue, 2));
    EXPECT_TRUE(user.messages.empty()) << user.messages.front();
}

TEST_F(GraphCommandFixture, TheChartKeepsItsCopyWhenLaterOperationsRun) {
    std::optional<ChartData> chart =
        chartOf(GraphCommandKind::PriceVolume, driver, {}, selectedRow);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->graph.IssueName, "ACME");
    const std::string series = chart->graph.GraphSeries();
    ASSERT_TRUE(chartOf(GraphCommandKind::AlphaHistogram, driver, {}, selectedRow));
    EXPECT_NE(driver.state().graph.GraphSeries(), series);
    EXPECT_EQ(chart->graph.GraphSeries(), series);
}

TEST_F(GraphCommandFixture, AFailedOperationOpensNoChart) {
    sheet.setRowHeading(1, "");
    const GraphCommandResult noIndex =
        graphCommandResult(GraphCommandKind::ScatterGraph, driver, {}, selectedRow);
    EXPECT_FALSE(noIndex.chart);
    EXPECT_EQ(noIndex.navigation, Navigation::NeedsIndexRow);
    EXPECT_FALSE(user.waitCursor);

    Sheet empty;
    RowOperationDriver emptyDriver(empty, fileCache, user);
    const GraphCommandResult noIssues =
        graphCommandResult(GraphCommandKind::PriceVolume, emptyDriver, {}, selectedRow);
    EXPECT_FALSE(noIssues.chart);
    EXPECT_EQ(noIssues.navigation, Navigation::NoIssues);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_TRUE(user.messages[0].starts_with("Error - No entry in the active document for the "
                                             "PriceVolume operation."));
}

TEST_F(GraphCommandFixture, AGraphOfARowWhoseDataCannotBeReadOpensNoChart) {
    sheet.setCellText(2, 2, (directory / "GONE.TXT").string());
    for (GraphCommandKind kind : {GraphCommandKind::PriceVolume, GraphCommandKind::AlphaBetaPlot,
                                  GraphCommandKind::ScatterGraph}) {
        SCOPED_TRACE(std::string(descriptorOf(graphCommand(kind).operation).name));
        user.messages.clear();
        EXPECT_FALSE(chartOf(kind, driver, {}, selectedRow));
        ASSERT_EQ(user.messages.size(), 1u);
        EXPECT_EQ(user.messages[0], "row 2: Error - cannot find data file.");
        EXPECT_FALSE(user.waitCursor);
    }
    // A histogram of the worksheet leaves the row out and draws the others.
    user.messages.clear();
    EXPECT_TRUE(chartOf(GraphCommandKind::AlphaHistogram, driver, {}, selectedRow));
}

// The table is in the Graphs menu's order, each entry where graphCommand finds its kind, and
// no two commands share a number.
TEST(GraphCommandTableTest, MenuOrderIdentifiersAndPrompts) {
    const auto &commands = graphCommands();
    const GraphCommandKind menuOrder[] = {
        GraphCommandKind::PriceVolume, GraphCommandKind::AlphaBetaPlot,
        GraphCommandKind::ScatterGraph, GraphCommandKind::AlphaHistogram,
        GraphCommandKind::BetaHistogram};
    std::set<int> identifiers;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].kind, menuOrder[i]);
        EXPECT_EQ(&graphCommand(menuOrder[i]), &commands[i]);
        identifiers.insert(commands[i].commandId());
    }
    EXPECT_EQ(identifiers.size(), commands.size());
    EXPECT_STREQ(graphCommand(GraphCommandKind::AlphaBetaPlot).statusPrompt,
                 "Plot aplha/beta graph");
}

} // namespace
} // namespace winnow

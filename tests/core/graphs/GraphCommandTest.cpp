#include "graphs/GraphCommand.h"

#include "demodata/VendorFileWriter.h"
#include "engine/EngineState.h"
#include "engine/RowOperationDriver.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TemporaryDirectory.h"
#include "worksheet/Sheet.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace winnow {
namespace {

// A worksheet of an index row and two ASCII issues of 200 daily records each.
struct GraphCommandFixture : ::testing::Test {
    GraphCommandFixture()
        : driver(sheet, state, user) {
        addIssue(1, "MARKET", 0.0f);
        sheet.setRowHeading(1, "index");
        addIssue(2, "ACME", 1.0f);
        addIssue(3, "BOLT", 2.0f);
        sheet.setSelection(2, 1, 2, 1);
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
        testing::TemporaryDirectory::writeFile(path, demodata::EncodeTextPriceFile(records));
        sheet.setCellText(row, 1, "ASCII");
        sheet.setCellText(row, 2, path);
        sheet.setCellText(row, 7, name);
    }

    testing::TemporaryDirectory directory;
    Sheet sheet;
    EngineState state;
    testing::ScriptedUserInteraction user;
    RowOperationDriver driver;
};

TEST_F(GraphCommandFixture, EachCommandSetsItsOwnSettingsOnly) {
    // The point count is the engine's point counter (-1 below), or the issue rows of the
    // worksheet for the histograms. DataPoints keeps the user's 33, except that the alpha-beta
    // plot of a text issue makes it 8 x Period.
    struct Case {
        GraphCommandKind kind;
        const char *operation;
        int period;      // 17 when the command leaves it
        int graphPoints; // 99 when the command leaves it
        int periodsAgo;  // 3 when the command leaves it
        int dataPoints;
        int pointCount;
    };
    const Case cases[] = {
        {GraphCommandKind::PriceVolume, "PriceVolume", 17, 150, 3, 33, -1},
        {GraphCommandKind::AlphaBetaPlot, "AlphaPlot", 5, 150, 3, 40, -1},
        {GraphCommandKind::ScatterGraph, "ScatterGraph", 5, 99, 0, 33, -1},
        {GraphCommandKind::AlphaHistogram, "AlphaHistogram", 5, 99, 3, 33, 3},
        {GraphCommandKind::BetaHistogram, "BetaHistogram", 5, 99, 3, 33, 3},
    };
    for (const Case &test : cases) {
        state.Period = 17;
        state.DataPoints = 33;
        state.GraphPoints = 99;
        state.PeriodsAgo = 3;
        state.PointCount = -5;
        std::optional<ChartData> chart = runGraphCommand(test.kind, driver);
        ASSERT_TRUE(chart) << test.operation;
        EXPECT_EQ(state.Period, test.period) << test.operation;
        EXPECT_EQ(state.GraphPoints, test.graphPoints) << test.operation;
        EXPECT_EQ(state.PeriodsAgo, test.periodsAgo) << test.operation;
        EXPECT_EQ(state.DataPoints, test.dataPoints) << test.operation;
        EXPECT_EQ(chart->Graph.GraphName, test.operation);
        EXPECT_GT(chart->PointCount, 0) << test.operation;
        EXPECT_EQ(chart->PointCount, test.pointCount < 0 ? state.PointCount : test.pointCount)
            << test.operation;
        EXPECT_EQ(chart->Graph.GraphSeries, state.Graph.GraphSeries);
        EXPECT_FALSE(user.waitCursor);
    }
    EXPECT_TRUE(user.messages.empty());
}

TEST_F(GraphCommandFixture, TheChartKeepsItsCopyWhenLaterOperationsRun) {
    std::optional<ChartData> chart = runGraphCommand(GraphCommandKind::PriceVolume, driver);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->Graph.IssueName, "ACME");
    const std::string series = chart->Graph.GraphSeries;
    ASSERT_TRUE(runGraphCommand(GraphCommandKind::AlphaHistogram, driver));
    EXPECT_NE(state.Graph.GraphSeries, series);
    EXPECT_EQ(chart->Graph.GraphSeries, series);
}

TEST_F(GraphCommandFixture, AFailedOperationOpensNoChart) {
    sheet.setRowHeading(1, "");
    EXPECT_FALSE(runGraphCommand(GraphCommandKind::ScatterGraph, driver)); // no index row
    EXPECT_EQ(user.selectIndexRowOpened, 1);
    EXPECT_FALSE(user.waitCursor);

    Sheet empty;
    RowOperationDriver emptyDriver(empty, state, user);
    EXPECT_FALSE(runGraphCommand(GraphCommandKind::PriceVolume, emptyDriver));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_TRUE(user.messages[0].starts_with("Error - No entry in the active document for the "
                                             "PriceVolume operation."));
}

TEST(GraphCommandTableTest, MenuOrderIdentifiersAndPrompts) {
    const auto &commands = graphCommands();
    EXPECT_EQ(commands[0].CommandId, 32854);
    EXPECT_EQ(commands[1].CommandId, 32841);
    EXPECT_EQ(commands[2].CommandId, 32840);
    EXPECT_EQ(commands[3].CommandId, 32843);
    EXPECT_EQ(commands[4].CommandId, 32844);
    EXPECT_STREQ(graphCommand(GraphCommandKind::AlphaBetaPlot).StatusPrompt,
                 "Plot aplha/beta graph");
}

} // namespace
} // namespace winnow

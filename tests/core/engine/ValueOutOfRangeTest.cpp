// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComputationRunner.h"
#include "MemoryPriceSeries.h"
#include "WorksheetFixture.h"
#include "engine/CompareCellValue.h"
#include "engine/EngineTexts.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <vector>

namespace winnow {
namespace {

using testing::binarySeries;
using testing::MemoryPriceSeries;
using testing::runComputation;
using testing::textSeries;

constexpr PriceFileKind Binary = PriceFileKind::Binary;
constexpr PriceFileKind Text = PriceFileKind::Text;
constexpr const char *OutOfRange = EngineText::ValueOutOfRange;

// A finite price near the top of the single range: two of them add up beyond it.
constexpr float Huge = 3.0e38f;

MemoryPriceSeries seriesOf(PriceFileKind kind, const std::vector<float> &closes) {
    return kind == Binary ? binarySeries(closes) : textSeries(closes);
}

// One record whose high and low lie at the two ends of the single range.
MemoryPriceSeries wideRecord(PriceFileKind kind) {
    PriceRecord record;
    record.High = Huge;
    record.Low = -Huge;
    std::vector<std::optional<PriceRecord>> items;
    if (kind == Binary)
        items.emplace_back(std::nullopt); // the header
    items.emplace_back(record);
    const auto count = static_cast<std::int64_t>(items.size());
    return MemoryPriceSeries(count, kind == Binary ? 1 : 0, std::move(items));
}

// Every computation whose single-precision arithmetic goes beyond the range gives the error
// text, never "inf" or "nan", and passes no filter, for both file kinds.
TEST(ValueOutOfRange, ComputationsThatOverflowGiveTheErrorText) {
    struct Case {
        const char *why;
        const char *operation;
        std::vector<float> closes;
        int period;
        int periodsAgo;
        int dataPoints;
    };
    const Case cases[] = {
        {"the sum of two huge closes", "Std", {1, Huge, Huge}, 2, 0, 40},
        {"a recent deviation beyond the range would pass",
         "FilterVolatility",
         {1, 2, 3, Huge, Huge},
         2,
         3,
         40},
        {"both deviations beyond the range", "FilterVolatility", {Huge, Huge, Huge}, 2, 1, 40},
        {"a change from a huge loss to a huge gain would pass",
         "FilterClosePriceChange",
         {-Huge, Huge},
         0,
         1,
         40},
        {"a recent sum beyond the range", "Rating", {1, 1, Huge, Huge}, 2, 0, 2},
        {"an earlier sum beyond the range would pass for a large divisor",
         "Rating",
         {Huge, Huge, 1, 1},
         2,
         0,
         2},
    };
    for (const PriceFileKind kind : {Binary, Text}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.why);
            MemoryPriceSeries series = seriesOf(kind, c.closes);
            OperationState state;
            state.PassCount = 0;
            state.Period = c.period;
            state.PeriodsAgo = c.periodsAgo;
            state.DataPoints = c.dataPoints;
            EXPECT_EQ(runComputation(state, series, kind, c.operation), OutOfRange);
            EXPECT_EQ(state.PassCount, 0);
        }
        MemoryPriceSeries wide = wideRecord(kind);
        OperationState state;
        EXPECT_EQ(runComputation(state, wide, kind, "Range"), OutOfRange);
        // The prices themselves are finite and shown as they are.
        EXPECT_EQ(runComputation(state, wide, kind, "HighPrice"),
                  "300000000549775575777803994281145270272.0000");
    }
}

// An issue whose closes jump by a factor of 3e38 has returns beyond the single range: the
// regression has no line, its values are undefined and it gives the error text; the graph
// bounds take in only finite returns.
TEST(ValueOutOfRange, RegressionsOverReturnsBeyondTheRange) {
    std::vector<float> issueCloses;
    std::vector<float> indexCloses;
    for (int i = 0; i < 12; ++i) {
        issueCloses.push_back(i % 2 == 0 ? 1.0f : Huge);
        indexCloses.push_back(100.0f + static_cast<float>(i * i));
    }
    for (const char *operation : {"Beta", "Alpha", "BetaHistogram", "AlphaHistogram", "Scatter"}) {
        SCOPED_TRACE(operation);
        MemoryPriceSeries issue = binarySeries(issueCloses);
        MemoryPriceSeries index = binarySeries(indexCloses);
        OperationState state;
        state.DataPoints = 10;
        state.Period = 1;
        EXPECT_EQ(runComputation(state, issue, Binary, operation, &index), OutOfRange);
        EXPECT_EQ(state.graph.BetaValue, EngineText::UndefinedRegression);
        EXPECT_EQ(state.graph.AlphaValue, EngineText::UndefinedRegression);
        EXPECT_TRUE(std::isfinite(state.graph.MaxB)) << state.graph.MaxB;
        EXPECT_TRUE(std::isfinite(state.graph.MinB)) << state.graph.MinB;
        EXPECT_EQ(state.graph.MaxHistogram, -1e8f);
        if (state.graph.histogramEntries.empty())
            continue;
        ASSERT_EQ(state.graph.histogramEntries.size(), 1u);
        EXPECT_TRUE(state.graph.histogramEntries[0].isError);
        EXPECT_EQ(state.graph.GraphSeries(), std::string(OutOfRange) + "\t");
    }
}

// The cell-value filters: a number beyond the single range in the cell, or a margin beyond it,
// compares with nothing.
TEST(ValueOutOfRange, ComparisonsBeyondTheRangePassNothing) {
    struct Case {
        const char *operation;
        const char *cell;
        float threshold;
    };
    const Case cases[] = {
        {"FilterGreaterThan", "1e39", 10.0f}, {"FilterLessThan", "-1e39", 10.0f},
        {"FilterEqualTo", "1e39", 10.0f},     {"FilterGreaterThan", "3e38", -3e38f},
        {"FilterLessThan", "-3e38", 3e38f},   {"FilterEqualTo", "3e38", -3e38f},
    };
    for (const Case &c : cases) {
        const CellComparison thresholds{c.threshold, c.threshold, c.threshold};
        const ComparedCell compared =
            compareCellValue(c.cell, thresholds, operationOf(c.operation));
        EXPECT_EQ(compared.margin, OutOfRange) << c.operation << " " << c.cell;
        EXPECT_FALSE(compared.passes) << c.operation << " " << c.cell;
    }
}

// The difference of two values N records apart goes beyond the range for a huge loss
// followed by a huge gain.
TEST(ValueOutOfRange, DifferenceColumnsBeyondTheRange) {
    testing::WorksheetFixture fixture;
    const std::string path = (fixture.directory / "HUGE.TXT").string();
    testing::TemporaryDirectory::writeFile(path, "1\t1\t1\t-3e38\t100\n"
                                                 "2\t1\t1\t0\t100\n"
                                                 "3\t1\t1\t3e38\t100\n");
    fixture.addRow("ASCII", path, "", "", "HUGE.TXT");
    fixture.addTextIssue({1.0f, 2.0f, 4.0f});
    fixture.parameters.PeriodsAgo = -2;
    EXPECT_EQ(fixture.run("ClosePrice"), 1);
    EXPECT_EQ(fixture.column(8, 2), (std::vector<std::string>{OutOfRange, "3.00"}));
}

} // namespace
} // namespace winnow

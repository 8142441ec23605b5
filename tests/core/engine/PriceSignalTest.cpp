// SPDX-License-Identifier: GPL-3.0-or-later
#include "ComputationRunner.h"
#include "MemoryPriceSeries.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

using testing::binarySeries;
using testing::MemoryPriceSeries;
using testing::runComputation;
using testing::textSeries;

constexpr PriceFileKind Binary = PriceFileKind::Binary;
constexpr PriceFileKind Text = PriceFileKind::Text;

// Closes 1, 2, ..., count.
std::vector<float> risingCloses(int count) {
    std::vector<float> closes;
    for (int i = 1; i <= count; ++i)
        closes.push_back(static_cast<float>(i));
    return closes;
}

TEST(PriceSignals, SingleRecordValuesCountBackFromTheEnd) {
    struct Case {
        const char *source;
        PriceFileKind kind;
        const char *operation;
        int periodsAgo;
        const char *expected;
    };
    // 100 data records with closes 1..100: a binary header count of 101, a text file of 100
    // lines. High is close + 1, Low close - 1, Vol 100, Date the record number.
    const Case cases[] = {
        {"record 100, the last", Binary, "ClosePrice", 0, "100.0000"},
        {"record 95", Binary, "ClosePrice", 5, "95.0000"},
        {"PA past the data reads record 1", Binary, "ClosePrice", 500, "1.0000"},
        {"last line", Text, "ClosePrice", 0, "100.0000"},
        {"PA past the data reads line 0", Text, "Close", 500, "1.0000"},
        {"high", Binary, "HighPrice", 1, "100.0000"},
        {"low", Text, "LOWPRICE", 0, "99.0000"},
        {"range is high - low", Binary, "Range", 0, "2.0000"},
        {"volume prints no decimals", Binary, "Volume", 0, "100"},
        {"start date ignores PA", Binary, "StartDate", 7, "     1"},
        {"end date ignores PA", Text, "EndDate", 7, "   100"},
        {"name matching none", Binary, "Momentum", 0, "Error-Function not yet implemented."},
    };
    for (const Case &c : cases) {
        MemoryPriceSeries series =
            c.kind == Binary ? binarySeries(risingCloses(100)) : textSeries(risingCloses(100));
        OperationState state;
        state.PeriodsAgo = c.periodsAgo;
        EXPECT_EQ(runComputation(state, series, c.kind, c.operation), c.expected) << c.source;
    }
}

TEST(PriceSignals, SingleRecordThatCannotBeRead) {
    // A header that claims 101 records over a file of 10: the record 0 back lies past the end.
    std::vector<std::optional<PriceRecord>> items(11, testing::recordWithClose(5.0f));
    MemoryPriceSeries series(101, 1, items);
    OperationState state;
    EXPECT_EQ(runComputation(state, series, Binary, "ClosePrice"),
              "Error-Cannot read the requested record");
    EXPECT_EQ(runComputation(state, series, Binary, "EndDate"),
              "Error-Cannot read the requested record");
    EXPECT_EQ(runComputation(state, series, Binary, "StartDate"), "     0");
}

TEST(PriceSignals, PriceFormatsKeepFourDecimals) {
    MemoryPriceSeries series(2, 1, {std::nullopt, testing::recordWithClose(10.25f)});
    OperationState state;
    EXPECT_EQ(runComputation(state, series, Binary, "ClosePrice"), "10.2500");

    // A price file's -0 is shown as 0, as is a price that rounds to it.
    for (const float close : {-0.0f, -0.00001f}) {
        MemoryPriceSeries zero(1, 0, {testing::recordWithClose(close)});
        EXPECT_EQ(runComputation(state, zero, Text, "ClosePrice"), "0.0000") << close;
    }
}

// P = (high 10, low 9, vol 100) followed by R.
PriceRecord record(float high, float low, float vol) {
    PriceRecord r;
    r.High = high;
    r.Low = low;
    r.Vol = vol;
    return r;
}

TEST(PriceSignals, VolumeSignals) {
    struct Case {
        const char *operation;
        PriceRecord later;
        const char *expected;
    };
    const PriceRecord earlier = record(10, 9, 100);
    const Case cases[] = {
        {"BuyVol", record(11, 9.5f, 150), "1"},
        {"BuyVol", record(11, 9.5f, 100), "0"}, // equal volume
        {"BuyVol", record(11, 9, 150), "0"},    // equal low
        {"BuyVol", record(10, 9.5f, 150), "0"}, // equal high
        {"SellVol", record(9.5f, 8, 120), "1"},
        {"SellVol", record(9.5f, 8, 90), "0"},   // volume fell
        {"SellVol", record(11, 9.5f, 150), "0"}, // a buy is no sell
        {"FilterBuyVolume", record(11, 9.5f, 150), "1"},
        {"FilterSellVolume", record(9.5f, 8, 120), "1"},
        {"FilterSellVolume", record(9.5f, 9, 120), "0"},
    };
    for (const PriceFileKind kind : {Binary, Text}) {
        for (const Case &c : cases) {
            // The pair is the record 1 back and the last record (PA 0), with an older record
            // before them.
            std::vector<std::optional<PriceRecord>> items;
            if (kind == Binary)
                items.emplace_back(std::nullopt);
            items.emplace_back(record(50, 1, 1));
            items.emplace_back(earlier);
            items.emplace_back(c.later);
            MemoryPriceSeries series(static_cast<std::int64_t>(items.size()),
                                     kind == Binary ? 1 : 0, items);
            OperationState state;
            state.PassCount = 0;
            EXPECT_EQ(runComputation(state, series, kind, c.operation), c.expected) << c.operation;
            EXPECT_EQ(state.PassCount, c.expected[0] == '1' ? 1 : 0) << c.operation;
        }
    }
}

TEST(PriceSignals, VolumeSignalPairMovesBackWithPeriodsAgo) {
    // PA 1: P is the record 2 back, R the record 1 back; the last record plays no part.
    MemoryPriceSeries series(
        4, 1, {std::nullopt, record(10, 9, 100), record(11, 10, 200), record(1, 1, 1)});
    OperationState state;
    state.PeriodsAgo = 1;
    EXPECT_EQ(runComputation(state, series, Binary, "BuyVol"), "1");
    // A PA past the data starts at record 1: P record 1, R record 2.
    state.PeriodsAgo = 50;
    EXPECT_EQ(runComputation(state, series, Binary, "BuyVol"), "1");
}

TEST(PriceSignals, VolumeSignalRecordsThatCannotBeRead) {
    // A header count beyond the file: P (the record 1 back) is the file's last record and R
    // lies past the end; further back, both lie past it.
    std::vector<std::optional<PriceRecord>> items = {std::nullopt, record(1, 1, 1),
                                                     record(2, 2, 2)};
    MemoryPriceSeries shortByOne(4, 1, items);
    OperationState state;
    EXPECT_EQ(runComputation(state, shortByOne, Binary, "BuyVol"),
              "Error5-Cannot read the requested record");
    MemoryPriceSeries shortByTwo(5, 1, items);
    EXPECT_EQ(runComputation(state, shortByTwo, Binary, "SellVol"),
              "Error1-Cannot read the requested record");
}

TEST(PriceSignals, ClosePriceChange) {
    struct Case {
        const char *source;
        PriceFileKind kind;
        std::vector<float> closes;
        int periodsAgo;
        const char *expected;
        bool passes;
    };
    const Case cases[] = {
        // Binary: the record PA back against the record after it.
        {"PA 1: the last two records", Binary, {5, 6, 8}, 1, "2.0000", true},
        {"PA 3: 3 back against 2 back", Binary, {1, 4, 9, 20, 50}, 3, "5.0000", true},
        {"PA 0: the record after lies past the end",
         Binary,
         {5, 6},
         0,
         "Error-Cannot read the second requested record",
         false},
        {"a falling close gives 0 and fails", Binary, {5, 8, 6}, 1, "0.0000", false},
        {"an unchanged close passes", Binary, {5, 7, 7}, 1, "0.0000", true},
        // Text: the line PA back against the last line.
        {"PA 0: the last line with itself", Text, {5, 6, 7}, 0, "0.0000", true},
        {"PA 3: 3 back against the last line", Text, {1, 4, 9, 20, 50}, 3, "46.0000", true},
        {"falling", Text, {9, 8, 7}, 2, "0.0000", false},
    };
    for (const Case &c : cases) {
        MemoryPriceSeries series = c.kind == Binary ? binarySeries(c.closes) : textSeries(c.closes);
        OperationState state;
        state.PassCount = 0;
        state.PeriodsAgo = c.periodsAgo;
        EXPECT_EQ(runComputation(state, series, c.kind, "FilterClosePriceChange"), c.expected)
            << c.source;
        EXPECT_EQ(state.PassCount, c.passes ? 1 : 0) << c.source;
    }
}

TEST(PriceSignals, ClosePriceChangeFirstRecordMissing) {
    MemoryPriceSeries series(10, 1, {std::nullopt, testing::recordWithClose(3)});
    OperationState state;
    state.PeriodsAgo = 2;
    EXPECT_EQ(runComputation(state, series, Binary, "FilterClos"),
              "Error-Cannot read the first requested record");
}

TEST(PriceSignals, TextLinesWithoutFiveNumbersGiveTheReadFailureTexts) {
    // The last line holds no data: single values and pairs that need it report it.
    std::vector<std::optional<PriceRecord>> items = {testing::recordWithClose(1),
                                                     testing::recordWithClose(2), std::nullopt};
    MemoryPriceSeries series(3, 0, items);
    OperationState state;
    EXPECT_EQ(runComputation(state, series, Text, "ClosePrice"),
              "Error-Cannot read the requested record");
    EXPECT_EQ(runComputation(state, series, Text, "BuyVol"),
              "Error5-Cannot read the requested record");
    EXPECT_EQ(runComputation(state, series, Text, "FilterClosePriceChange"),
              "Error-Cannot read the first requested record");
}

} // namespace
} // namespace winnow

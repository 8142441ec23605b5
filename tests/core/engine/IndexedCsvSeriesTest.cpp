// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/IndexedCsvSeries.h"

#include "engine/CsvPriceSeries.h"
#include "marketdata/CsvPriceFile.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

// Every window and item the computations read is the one the records read whole give, though
// the indexed series counts lines, not records: windows inside the file, windows reaching
// before its start (read from the oldest record), single items and pairs.
namespace winnow {
namespace {

// Twelve data lines, three of them unusable, in both orders.
std::string pricesText(bool newestFirst) {
    std::vector<std::string> lines;
    for (int day = 1; day <= 12; ++day) {
        const bool usable = day != 1 && day != 6 && day != 12;
        lines.push_back("2024-01-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "," +
                        std::to_string(day) + (usable ? ".5,100" : ".5,null"));
    }
    std::string text = "Date,Close,Volume\n";
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += lines[newestFirst ? lines.size() - 1 - i : i] + "\n";
    return text;
}

struct Both {
    explicit Both(const std::string &text) {
        whole.parse(text, false);
        indexed.parse(text, false);
        wholeSeries.emplace(whole.records(), static_cast<std::int64_t>(whole.records().size()));
    }
    CsvPriceFile whole;
    IndexedCsvFile indexed;
    std::optional<CsvPriceSeries> wholeSeries;
    IndexedCsvSeries indexedSeries{indexed};
};

// Reads through both series what read(series) asks for, once on a series fresh from
// indexing and once on one that has read before.
template <typename Read>
void expectSame(Both &reused, const std::string &text, Read &&read, const std::string &what) {
    Both fresh(text);
    const PriceWindow expected = read(static_cast<PriceSeries &>(*fresh.wholeSeries));
    EXPECT_EQ(read(static_cast<PriceSeries &>(fresh.indexedSeries)), expected) << what;
    EXPECT_EQ(read(static_cast<PriceSeries &>(reused.indexedSeries)), expected) << what;
}

TEST(IndexedCsvSeriesTest, ReadsTheWindowsOfTheWholeRecords) {
    for (bool newestFirst : {false, true}) {
        const std::string text = pricesText(newestFirst);
        Both reused(text);
        ASSERT_EQ(reused.whole.records().size(), 9u);
        for (std::int64_t length : {0, 1, 2, 3, 5, 9, 10, 20}) {
            for (std::int64_t endBack : {0, 1, 3, 6, 8, 9, 12, 40}) {
                expectSame(
                    reused, text,
                    [&](PriceSeries &series) {
                        PriceWindow window;
                        series.read(series.windowEndingBack(length, endBack), window);
                        return window;
                    },
                    "window " + std::to_string(length) + " ending " + std::to_string(endBack) +
                        " back, newest first " + std::to_string(newestFirst));
            }
        }
        for (std::int64_t back : {0, 1, 4, 7, 8, 9, 11, 30}) {
            const std::string what = std::to_string(back) + " back";
            expectSame(
                reused, text,
                [&](PriceSeries &series) {
                    PriceWindow window;
                    window.push_back(series.itemBack(back));
                    return window;
                },
                "item " + what);
            expectSame(
                reused, text,
                [&](PriceSeries &series) {
                    PriceWindow window;
                    series.read({itemBack(series.count(), back, series.firstDataItem()), 2},
                                window);
                    return window;
                },
                "pair from " + what);
        }
        expectSame(
            reused, text,
            [](PriceSeries &series) {
                PriceWindow window;
                window.push_back(series.itemAt(series.firstDataItem()));
                return window;
            },
            "first item");
    }
}

} // namespace
} // namespace winnow

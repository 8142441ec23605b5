// SPDX-License-Identifier: GPL-3.0-or-later
#include "sweep/ScreenSweep.h"

#include "app/SilentUserInteraction.h"
#include "core/engine/DatedUniverse.h"
#include "screen/ScreenFile.h"
#include "screen/ScreenRunner.h"
#include "worksheet/WorksheetFile.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace winnow {
namespace {

using namespace testing::dated;

constexpr FileMode AllModes[] = {FileMode::Binary, FileMode::Text, FileMode::Csv};

// A screen that opens the fixture's worksheet, saved beside it, and runs the given steps
// (TOML tables after the opening one).
Screen screenOver(testing::WorksheetFixture &fixture, const std::string &steps) {
    EXPECT_EQ(WorksheetFile::save(fixture.sheet, fixture.directory / "universe.wnw"), "");
    const std::string text = "version = 1\nname = \"sweep\"\n"
                             "[[step]]\ncommand = \"open\"\nsheet = \"universe.wnw\"\n" +
                             steps;
    ScreenFileResult read = ScreenFile::read(text, fixture.directory.path());
    EXPECT_TRUE(read.screen) << read.problem.text("sweep");
    return read.screen.value_or(Screen{});
}

const char *const TwelveSignalsTopThree =
    "[[step]]\ncommand = \"signals\"\nindex-row = 1\n"
    "signal = [\"Alpha\", \"Beta\", \"BuyVol\", \"SellVol\", \"Std\", \"Rating\", "
    "\"Volatility\", \"ClosePrice\", \"Volume\", \"HighPrice\", \"LowPrice\", \"Range\"]\n"
    "[[step]]\ncommand = \"rank\"\ncolumn = \"Alpha\"\ntop = 3\n";

// Every cell of a worksheet, row by row.
std::vector<std::vector<std::string>> cellsOf(const Sheet &sheet) {
    std::vector<std::vector<std::string>> rows;
    for (int row = 1; row <= sheet.lastUsedRow(); ++row) {
        std::vector<std::string> cells{sheet.rowHeading(row)};
        for (int column = 1; column <= sheet.lastUsedColumn(); ++column)
            cells.push_back(sheet.cellText(row, column));
        rows.push_back(cells);
    }
    return rows;
}

// The screen run as of one date, as `screen run --as-of` runs it.
Sheet runAsOf(const Screen &screen, const CalendarDate &date) {
    ScreenRunRequest request;
    request.screen = screen;
    request.asOf = date;
    SilentUserInteraction user;
    ScreenRunResult result =
        runScreen(request, [&user](const StepOptions &) -> UserInteraction & { return user; });
    EXPECT_TRUE(result.succeeded);
    return std::move(result.sheet);
}

// A universe around a sweep from 1 March to 27 May 2022: the index and four issues every
// weekday, one delisted in April, one listed in April, one with holidays of its own.
std::vector<std::vector<PriceRecord>> sweepUniverse() {
    const std::vector<CalendarDate> calendar = tradingDays({2021, 6, 1}, 300);
    const auto between = [&calendar](CalendarDate from, CalendarDate to) {
        std::vector<CalendarDate> days;
        for (const CalendarDate &day : calendar) {
            if (day >= from && day <= to)
                days.push_back(day);
        }
        return days;
    };
    std::vector<std::vector<PriceRecord>> issues;
    for (int i = 0; i < 5; ++i)
        issues.push_back(recordsOn(calendar, 0.6f * static_cast<float>(i)));
    issues.push_back(recordsOn(between({2021, 1, 1}, {2022, 4, 8}), 3.1f));  // delisted
    issues.push_back(recordsOn(between({2022, 4, 11}, {2023, 1, 1}), 1.7f)); // listed late
    issues.push_back(recordsOn(
        tradingDays({2021, 6, 1}, 300, {{2022, 3, 15}, {2022, 3, 16}, {2022, 4, 20}}), 2.3f));
    return issues;
}

// At every date the sweep's cells and picks are those of the screen run as of that date:
// 22 dates, every row and all twelve signals, in all three file modes.
TEST(ScreenSweep, EachDateIsTheScreenRunAsOfIt) {
    for (FileMode mode : AllModes) {
        SCOPED_TRACE(modeName(mode));
        testing::WorksheetFixture fixture;
        addUniverse(fixture, mode, sweepUniverse());
        SweepRequest request;
        request.screen = screenOver(fixture, TwelveSignalsTopThree);
        request.from = {2022, 3, 1};
        request.to = {2022, 5, 27};
        request.every = 3; // 64 weekdays: 22 dates
        request.hold = 5;
        std::vector<CalendarDate> dates;
        request.dateResult = [&](const CalendarDate &date, const Sheet &result) {
            dates.push_back(date);
            SCOPED_TRACE(isoDateText(date));
            EXPECT_EQ(cellsOf(result), cellsOf(runAsOf(request.screen, date)));
            EXPECT_EQ(result.lastUsedColumn(), 7 + 12); // the twelve signals, after the issue
            EXPECT_EQ(result.lastUsedRow(), 3);         // the index and two picks
        };
        const SweepResult result = runSweep(request, fixture.fileCache);
        ASSERT_TRUE(result.ran) << result.problem;
        EXPECT_EQ(dates.size(), 22u);
        ASSERT_EQ(result.dates.size(), 22u);
        EXPECT_EQ(result.dates.front().date, (CalendarDate{2022, 3, 1}));
        EXPECT_EQ(result.dates[1].date, (CalendarDate{2022, 3, 4}));
        for (const SweepDate &date : result.dates)
            EXPECT_EQ(date.picks.size(), 2u) << isoDateText(date.date); // the index is one of 3
        EXPECT_FALSE(result.survivorshipWarning); // a universe of seven issues
    }
}

// An issue delisted mid-sweep is a pick while it trades and for none of the dates after; one
// listed late only once it trades; their returns follow their own records.
TEST(ScreenSweep, IssuesEnterAtTheirFirstRecordAndLeaveAfterTheirLast) {
    // The closing price, and the rows whose closing price is a number above 0.
    const char *const trading = "[[step]]\ncommand = \"signals\"\nsignal = [\"ClosePrice\"]\n"
                                "[[step]]\ncommand = \"filter\"\ngreater = 0\n"
                                "column = \"ClosePrice\"\n";
    const std::vector<std::vector<PriceRecord>> universe = sweepUniverse();
    for (FileMode mode : AllModes) {
        SCOPED_TRACE(modeName(mode));
        testing::WorksheetFixture fixture;
        addUniverse(fixture, mode, universe);
        SweepRequest request;
        request.screen = screenOver(fixture, trading);
        request.from = {2022, 4, 1};
        request.to = {2022, 4, 29};
        request.hold = 2;
        const SweepResult result = runSweep(request, fixture.fileCache);
        ASSERT_TRUE(result.ran) << result.problem;
        ASSERT_EQ(result.dates.size(), 21u);
        for (const SweepDate &date : result.dates) {
            SCOPED_TRACE(isoDateText(date.date));
            std::set<std::string> picked;
            for (const SweepPick &pick : date.picks)
                picked.insert(pick.symbol);
            // The delisted issue trades within ten days of 8 April, the late one from 11 April.
            const CalendarDate lastTrading{2022, 4, 18};
            const CalendarDate listed{2022, 4, 11};
            EXPECT_EQ(picked.count("issue6"), date.date <= lastTrading ? 1u : 0u);
            EXPECT_EQ(picked.count("issue7"), date.date >= listed ? 1u : 0u);
            EXPECT_EQ(picked.count("issue1"), 0u); // the index row is no pick
            for (const SweepPick &pick : date.picks) {
                // The delisted issue has no close two records after 7 April and later.
                const CalendarDate lastWithReturn{2022, 4, 6};
                const bool delistedSoon = pick.symbol == "issue6" && date.date > lastWithReturn;
                EXPECT_EQ(pick.forwardReturn.has_value(), !delistedSoon) << pick.symbol;
            }
        }
        // Row 1's forward return: its close two records on over its close then, as the
        // records were written.
        const std::vector<PriceRecord> &index = universe.front();
        const SweepDate &first = result.dates.front(); // 1 April 2022, a Friday
        std::size_t at = 0;
        while (dateOf(index[at].Date) < first.date)
            ++at;
        ASSERT_TRUE(first.indexReturn);
        EXPECT_NEAR(*first.indexReturn, (index[at + 2].Close / index[at].Close - 1.0) * 100.0,
                    1e-3);
    }
}

TEST(ScreenSweep, WhatStopsASweepBeforeItStarts) {
    testing::WorksheetFixture fixture;
    addUniverse(fixture, FileMode::Csv, sweepUniverse());
    SweepRequest request;
    request.screen =
        screenOver(fixture, "[[step]]\ncommand = \"signals\"\nsignal = [\"Volume\"]\n");
    request.from = {2030, 1, 1};
    request.to = {2030, 2, 1};
    SweepResult result = runSweep(request, fixture.fileCache);
    EXPECT_FALSE(result.ran);
    EXPECT_EQ(result.problem, "the index has no record from 2030-01-01 to 2030-02-01");
    // The index's range is kept for the desktop's message: 300 weekdays from Tuesday 1 June
    // 2021 end on Monday 25 July 2022.
    EXPECT_EQ(result.indexFirst, (CalendarDate{2021, 6, 1}));
    EXPECT_EQ(result.indexLast, (CalendarDate{2022, 7, 25}));
    request.from = {2030, 3, 1};
    result = runSweep(request, fixture.fileCache);
    EXPECT_EQ(result.problem, "--from is after --to");
    fixture.sheet.setRowHeading(1, "");
    request.screen =
        screenOver(fixture, "[[step]]\ncommand = \"signals\"\nsignal = [\"Volume\"]\n");
    request.from = {2022, 1, 1};
    result = runSweep(request, fixture.fileCache);
    EXPECT_EQ(result.problem,
              "the screen has no index row: a sweep takes its dates from the index");
    request.screen =
        screenOver(fixture, "[[step]]\ncommand = \"signals\"\nsignal = [\"Volume\"]\n"
                            "[[step]]\ncommand = \"open\"\nsheet = \"universe.wnw\"\n");
    result = runSweep(request, fixture.fileCache);
    EXPECT_EQ(result.problem, "step 3 (open) comes after the screening began: a sweep makes its "
                              "universe with the steps before the first signals, rank or filter");
}

} // namespace
} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "DatedUniverse.h"
#include "WorksheetFixture.h"
#include "app/CalendarDate.h"
#include "engine/EngineTexts.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace winnow {
namespace {

using namespace testing::dated;

// The signal cells of every row after a run of the twelve signals.
std::vector<std::vector<std::string>> signalCells(testing::WorksheetFixture &fixture,
                                                  std::optional<CalendarDate> asOf,
                                                  int periodsAgo = 0) {
    OperationRequest request = OperationRequest::ofColumns(twelveSignals());
    request.parameters.PeriodsAgo = periodsAgo;
    request.asOf = asOf;
    request.indexRow = 1;
    request.threads = 2;
    const OperationResult result = fixture.driver.run(request);
    EXPECT_TRUE(result.succeeded());
    std::vector<std::vector<std::string>> rows;
    const int lastRow = fixture.sheet.lastUsedRow();
    for (int row = 1; row <= lastRow; ++row) {
        std::vector<std::string> cells;
        for (int column = 8; column < 8 + 12; ++column)
            cells.push_back(fixture.sheet.cellText(row, column));
        rows.push_back(cells);
    }
    return rows;
}

constexpr FileMode AllModes[] = {FileMode::Binary, FileMode::Text, FileMode::Csv};

// Where every issue trades on one calendar, a run as of the date N records back gives the
// cells of a run N periods ago; a date between two records (a weekend) is the record before.
TEST(AsOfRun, EqualsPeriodsAgoOnASharedCalendar) {
    const std::vector<CalendarDate> days = tradingDays({2021, 3, 1}, 260);
    std::vector<std::vector<PriceRecord>> issues;
    for (int i = 0; i < 4; ++i)
        issues.push_back(recordsOn(days, 0.4f * static_cast<float>(i)));
    struct Case {
        int periodsAgo;
        int daysAfterRecord; // the as-of date lies this many days after the record
    };
    const Case cases[] = {{0, 0}, {1, 0}, {7, 0}, {45, 0}, {3, 1}, {12, 2}};
    for (FileMode mode : AllModes) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(modeName(mode)) + " " + std::to_string(c.periodsAgo) +
                         " periods ago, " + std::to_string(c.daysAfterRecord) + " days after");
            // A date on a weekend is taken after the Friday at or before N records back.
            int periodsAgo = c.periodsAgo;
            const auto recordBack = [&days](int back) {
                return days[days.size() - 1 - static_cast<std::size_t>(back)];
            };
            while (c.daysAfterRecord > 0 && weekdayOf(recordBack(periodsAgo)) != 4)
                ++periodsAgo;
            const CalendarDate asOf = addDays(recordBack(periodsAgo), c.daysAfterRecord);
            testing::WorksheetFixture asOfSheet;
            testing::WorksheetFixture periodsAgoSheet;
            addUniverse(asOfSheet, mode, issues);
            addUniverse(periodsAgoSheet, mode, issues);
            const auto asOfCells = signalCells(asOfSheet, asOf);
            EXPECT_EQ(asOfCells, signalCells(periodsAgoSheet, std::nullopt, periodsAgo));
            // Every signal has a value then, Alpha and Beta against the index included.
            for (const std::string &cell : asOfCells[1])
                EXPECT_EQ(cell.find("Error"), std::string::npos) << cell;
        }
    }
}

// On issues with holidays of their own, late starts and early ends, a run as of a date gives
// every issue trading then the cells its file cut after the date gives, and every other one
// the as-of error; the records after the date (here sky-high) are never read into a value.
TEST(AsOfRun, EachIssueEndsAtItsLastRecordOnOrBeforeTheDate) {
    const CalendarDate asOf{2022, 6, 15}; // a Wednesday
    const std::vector<CalendarDate> calendar = tradingDays({2021, 6, 1}, 320);
    const auto spikeAfter = [&asOf](std::vector<PriceRecord> records) {
        for (PriceRecord &record : records) {
            if (dateOf(record.Date) > asOf) {
                record.Close *= 1000.0f;
                record.High *= 1000.0f;
                record.Vol *= 1000.0f;
            }
        }
        return records;
    };
    const auto daysBetween = [&](CalendarDate from, CalendarDate to) {
        std::vector<CalendarDate> days;
        for (const CalendarDate &day : calendar) {
            if (day >= from && day <= to)
                days.push_back(day);
        }
        return days;
    };
    struct Issue {
        const char *what;
        std::vector<CalendarDate> days;
        bool trading;
    };
    const std::vector<Issue> universe = {
        {"the index, every day", calendar, true},
        {"every day", calendar, true},
        {"a holiday of its own at the date and the day before",
         tradingDays({2021, 6, 1}, 320, {asOf, addDays(asOf, -1)}), true},
        {"listed five weeks before the date", daysBetween({2022, 5, 10}, {2023, 12, 31}), true},
        {"listed two days before the date", daysBetween({2022, 6, 13}, {2023, 12, 31}), true},
        {"listed after the date", daysBetween({2022, 6, 16}, {2023, 12, 31}), false},
        {"delisted a week before the date", daysBetween({2021, 1, 1}, {2022, 6, 8}), true},
        {"delisted eleven days before the date", daysBetween({2021, 1, 1}, {2022, 6, 3}), false},
        {"delisted two months before the date", daysBetween({2021, 1, 1}, {2022, 4, 15}), false},
    };
    std::vector<std::vector<PriceRecord>> full;
    std::vector<std::vector<PriceRecord>> cut;
    for (std::size_t i = 0; i < universe.size(); ++i) {
        const std::vector<PriceRecord> records = recordsOn(universe[i].days, 0.3f * float(i));
        full.push_back(spikeAfter(records));
        const std::vector<PriceRecord> upTo = recordsUpTo(records, asOf);
        cut.push_back(upTo.empty() ? records : upTo);
    }
    for (FileMode mode : AllModes) {
        SCOPED_TRACE(modeName(mode));
        testing::WorksheetFixture asOfSheet;
        testing::WorksheetFixture cutSheet;
        addUniverse(asOfSheet, mode, full);
        addUniverse(cutSheet, mode, cut);
        const auto asOfCells = signalCells(asOfSheet, asOf);
        const auto cutCells = signalCells(cutSheet, std::nullopt);
        for (std::size_t i = 0; i < universe.size(); ++i) {
            SCOPED_TRACE(universe[i].what);
            if (universe[i].trading) {
                EXPECT_EQ(asOfCells[i], cutCells[i]);
                EXPECT_NE(asOfCells[i][7].find('.'), std::string::npos); // a closing price
            } else
                EXPECT_EQ(asOfCells[i], std::vector<std::string>(12, EngineText::NoDataAtAsOf));
        }
    }
}

// An issue not trading at the date passes no filter; one trading then passes as its values
// say.
TEST(AsOfRun, AnIssueNotTradingPassesNoFilter) {
    const CalendarDate asOf{2022, 6, 15};
    const std::vector<CalendarDate> calendar = tradingDays({2022, 1, 3}, 200);
    std::vector<CalendarDate> delisted;
    for (const CalendarDate &day : calendar) {
        if (day <= CalendarDate{2022, 5, 2})
            delisted.push_back(day);
    }
    // Closes that rise every day: the close price change filter passes every issue trading.
    const auto rising = [](const std::vector<CalendarDate> &days) {
        std::vector<PriceRecord> records = recordsOn(days, 0.0f);
        for (std::size_t i = 0; i < records.size(); ++i)
            records[i].Close = 10.0f + static_cast<float>(i);
        return records;
    };
    for (FileMode mode : AllModes) {
        SCOPED_TRACE(modeName(mode));
        testing::WorksheetFixture fixture;
        addUniverse(fixture, mode, {rising(calendar), rising(delisted), rising(calendar)});
        fixture.sheet.setRowHeading(1, "");
        OperationRequest request = OperationRequest::of(Operation::FilterClosePriceChange);
        request.parameters.PeriodsAgo = 3;
        request.asOf = asOf;
        request.filter.deleteFailingRows = true;
        const OperationResult result = fixture.driver.run(request);
        EXPECT_EQ(result.PassCount, 2);
        EXPECT_EQ(fixture.column(7, 3), (std::vector<std::string>{"issue1", "issue3", ""}));
    }
}

// Dates compare in calendar order across the turn of the century in every file form.
TEST(AsOfRun, DatesCompareAcrossTheCentury) {
    struct Line {
        const char *textDate; // as a text file writes it
        CalendarDate date;
        float close;
    };
    const Line lines[] = {
        {"991229", {1999, 12, 29}, 11.0f}, {"991230", {1999, 12, 30}, 12.0f},
        {"991231", {1999, 12, 31}, 13.0f}, {"000103", {2000, 1, 3}, 14.0f},
        {"000104", {2000, 1, 4}, 15.0f},   {"000105", {2000, 1, 5}, 16.0f},
    };
    struct Case {
        CalendarDate asOf;
        const char *close; // the closing price as of the date
    };
    const Case cases[] = {
        {{1999, 12, 31}, "13.0000"},
        {{2000, 1, 1}, "13.0000"},
        {{2000, 1, 3}, "14.0000"},
        {{2000, 1, 4}, "15.0000"},
        {{2030, 1, 4}, EngineText::NoDataAtAsOf},
        {{1999, 12, 28}, EngineText::NoDataAtAsOf},
    };
    // Binary records hold CYYMMDD; text lines YYMMDD, CYYMMDD or YYYYMMDD; CSV ISO dates.
    enum class Form { Binary, TextYYMMDD, TextCYYMMDD, TextYYYYMMDD, Csv };
    for (Form form :
         {Form::Binary, Form::TextYYMMDD, Form::TextCYYMMDD, Form::TextYYYYMMDD, Form::Csv}) {
        SCOPED_TRACE(static_cast<int>(form));
        testing::WorksheetFixture fixture;
        std::vector<PriceRecord> records;
        std::string text;
        for (const Line &line : lines) {
            PriceRecord record;
            record.Date = dateNumber(line.date);
            record.Close = line.close;
            record.High = line.close + 1.0f;
            record.Low = line.close - 1.0f;
            record.Vol = 100.0f;
            records.push_back(record);
            const int year = line.date.year;
            const std::string yyyymmdd =
                std::to_string(year * 10000 + line.date.month * 100 + line.date.day);
            const std::string date = form == Form::TextYYMMDD ? std::string(line.textDate)
                                     : form == Form::TextCYYMMDD
                                         ? std::to_string(static_cast<int>(record.Date))
                                         : yyyymmdd;
            text += date + "\t" + std::to_string(record.High) + "\t" + std::to_string(record.Low) +
                    "\t" + std::to_string(record.Close) + "\t100\n";
        }
        if (form == Form::Binary) {
            addUniverse(fixture, FileMode::Binary, {records});
        } else if (form == Form::Csv) {
            addUniverse(fixture, FileMode::Csv, {records});
        } else {
            const std::string path = (fixture.directory / "century.txt").string();
            testing::TemporaryDirectory::writeFile(path, text);
            fixture.addRow("ASCII", path, "", "", "century");
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(isoDateText(c.asOf));
            OperationRequest request = OperationRequest::of(Operation::NotImplemented);
            request.name = "ClosePrice";
            request.asOf = c.asOf;
            fixture.driver.run(request);
            EXPECT_EQ(fixture.sheet.cellText(1, fixture.sheet.lastUsedColumn()), c.close);
        }
    }
}

} // namespace
} // namespace winnow

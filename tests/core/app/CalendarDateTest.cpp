// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CalendarDate.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace winnow {
namespace {

// Dates in every form the price files write them, read as days of the calendar.
TEST(CalendarDate, ReadsEveryFileFormAcrossCenturies) {
    struct Case {
        const char *form;
        std::optional<CalendarDate> read;
        std::optional<CalendarDate> expected;
    };
    const Case cases[] = {
        // MetaStock and CSV date numbers count the years from 1900 (CYYMMDD).
        {"CYYMMDD 991231", dateOfRecordNumber(991231), CalendarDate{1999, 12, 31}},
        {"CYYMMDD 1000103, the century digit", dateOfRecordNumber(1000103),
         CalendarDate{2000, 1, 3}},
        {"CYYMMDD 100103, the 1910s", dateOfRecordNumber(100103), CalendarDate{1910, 1, 3}},
        {"eight digits are the full year", dateOfRecordNumber(20240229), CalendarDate{2024, 2, 29}},
        {"no 29 February in 1900", dateOfRecordNumber(2290), std::nullopt},
        {"a fraction is no date", dateOfRecordNumber(1000103.5), std::nullopt},
        {"a negative number is no date", dateOfRecordNumber(-1000103), std::nullopt},
        // Text lines give YYMMDD, CYYMMDD or YYYYMMDD; two-digit years as POSIX reads them.
        {"text YYMMDD 991231", dateOfTextToken("991231\t1\t2\t3\t4\n"), CalendarDate{1999, 12, 31}},
        {"text YYMMDD 000103 is 2000", dateOfTextToken("000103\t1\t2\t3\t4\n"),
         CalendarDate{2000, 1, 3}},
        {"text YYMMDD 680101 is 2068", dateOfTextToken("680101 1 2 3 4"), CalendarDate{2068, 1, 1}},
        {"text YYMMDD 690101 is 1969", dateOfTextToken("690101 1 2 3 4"), CalendarDate{1969, 1, 1}},
        {"text leading zeros dropped: 103", dateOfTextToken("103 1 2 3 4"),
         CalendarDate{2000, 1, 3}},
        {"text CYYMMDD 1000103", dateOfTextToken("1000103\t1"), CalendarDate{2000, 1, 3}},
        {"text YYYYMMDD odd day, beyond a float's even days", dateOfTextToken("20230105\t1"),
         CalendarDate{2023, 1, 5}},
        {"text date with a fraction", dateOfTextToken(" 20230105.0\t1"), CalendarDate{2023, 1, 5}},
        {"text date run into letters", dateOfTextToken("20230105x\t1"), std::nullopt},
        {"text nine digits", dateOfTextToken("202301050\t1"), std::nullopt},
        {"text no digits", dateOfTextToken("Date\tHigh"), std::nullopt},
        {"text month 13", dateOfTextToken("20231301\t1"), std::nullopt},
        // What an as-of date is typed as.
        {"ISO date", parseIsoDate("2000-02-29"), CalendarDate{2000, 2, 29}},
        {"ISO date of no day", parseIsoDate("2001-02-29"), std::nullopt},
        {"ISO date without dashes", parseIsoDate("20010228"), std::nullopt},
        {"ISO date with one digit", parseIsoDate("2001-2-28x"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_EQ(c.read, c.expected);
    }
}

// Day numbers make distances; dates compare in calendar order however their files wrote them.
TEST(CalendarDate, DayNumbersAndOrder) {
    EXPECT_EQ(dayNumber({1970, 1, 1}), 0);
    EXPECT_EQ(dayNumber({2000, 1, 3}) - dayNumber({1999, 12, 31}), 3);
    EXPECT_EQ(dayNumber({2000, 3, 1}) - dayNumber({2000, 2, 28}), 2); // 2000 is a leap year
    EXPECT_EQ(dayNumber({1900, 3, 1}) - dayNumber({1900, 2, 28}), 1); // 1900 is not
    EXPECT_EQ(dayNumber({1969, 12, 31}), -1);
    for (std::int64_t day = -800000; day < 800000; day += 997)
        EXPECT_EQ(dayNumber(dateOfDayNumber(day)), day);
    EXPECT_EQ(weekdayOf({2027, 1, 4}), 0); // a Monday
    EXPECT_EQ(weekdayOf({2000, 1, 1}), 5); // a Saturday
    EXPECT_LT(*dateOfTextToken("991231 1"), *dateOfTextToken("000103 1"));
    EXPECT_LT(*dateOfRecordNumber(991231), *dateOfRecordNumber(1000103));
    EXPECT_EQ(isoDateText({2000, 1, 3}), "2000-01-03");
}

} // namespace
} // namespace winnow

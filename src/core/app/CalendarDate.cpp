// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CalendarDate.h"

#include <cmath>
#include <cstdio>

namespace winnow {

namespace {

// Converts calendar dates to and from ISO text, day counts and the digit forms of price data. The
// readers of text and numbers take year, month and day apart and hand them to checked, so a date
// they return exists. The day count functions are plain arithmetic and leave validity to the
// caller. No state is kept between calls.
bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the table, so it must be 1 to 12 here; isValidDate tests that first.
    return month == 2 && isLeapYear(year) ? 29 : Days[month - 1];
}

std::optional<CalendarDate> checked(int year, int month, int day) {
    const CalendarDate date{year, month, day};
    if (!isValidDate(date))
        return std::nullopt;
    return date;
}

// The day of a YYYYMMDD number, or of a number of years from 1900 (fewer than eight digits).
std::optional<CalendarDate> dateOfDigits(std::int64_t number) {
    int year = static_cast<int>(number / 10000);
    // Below eight digits the year is a count from 1900: 1240229 gives 124, so 29 February 2024.
    if (number < 10000000)
        year += 1900;
    return checked(year, static_cast<int>(number / 100 % 100), static_cast<int>(number % 100));
}

} // namespace

bool isValidDate(const CalendarDate &date) {
    return date.year >= 1 && date.year <= 9999 && date.month >= 1 && date.month <= 12 &&
           date.day >= 1 && date.day <= daysInMonth(date.year, date.month);
}

std::optional<CalendarDate> parseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int fields[3] = {0, 0, 0};
    static constexpr std::size_t Starts[] = {0, 5, 8};
    static constexpr std::size_t Lengths[] = {4, 2, 2};
    for (std::size_t field = 0; field < 3; ++field) {
        for (std::size_t i = Starts[field]; i < Starts[field] + Lengths[field]; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            fields[field] = fields[field] * 10 + (text[i] - '0');
        }
    }
    return checked(fields[0], fields[1], fields[2]);
}

std::string isoDateText(const CalendarDate &date) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::int64_t dayNumber(const CalendarDate &date) {
    // Counted in years that start on 1 March, so that the leap day is the last of its year.
    const std::int64_t year = date.month <= 2 ? date.year - 1 : date.year;
    // Integer division rounds toward zero, so a negative year is shifted first to round down: -1
    // becomes year 399 of era -1.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t month = date.month > 2 ? date.month - 3 : date.month + 9;
    // The first term is the days before the month, counted from March: 0, 31 and 61 for March,
    // April and May.
    const std::int64_t dayOfYear = (153 * month + 2) / 5 + date.day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 400 years have 146097 days; 719468 moves day 0 from 1 March of year 0 to 1 January 1970.
    return era * 146097 + dayOfEra - 719468;
}

CalendarDate dateOfDayNumber(std::int64_t days) {
    // The inverse of dayNumber, in the same years that start on 1 March.
    const std::int64_t shifted = days + 719468;
    const std::int64_t era = (shifted >= 0 ? shifted : shifted - 146096) / 146097;
    const std::int64_t dayOfEra = shifted - era * 146097;
    // Leap days are taken out before dividing by 365. The last day of an era gives 146096 - 100 +
    // 4 - 1 = 145999, so year 399; without the last term it would be 400.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t month = (5 * dayOfYear + 2) / 153;
    CalendarDate date;
    date.day = static_cast<int>(dayOfYear - (153 * month + 2) / 5 + 1);
    date.month = static_cast<int>(month < 10 ? month + 3 : month - 9);
    // January and February end a year begun the March before, so they belong to the next calendar
    // year.
    date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
    return date;
}

int weekdayOf(const CalendarDate &date) {
    // 1 January 1970 was a Thursday.
    const std::int64_t weekday = (dayNumber(date) + 3) % 7;
    // The remainder can be negative: 28 December 1969 is day -4, which gives -1, so 6, a Sunday.
    return static_cast<int>(weekday < 0 ? weekday + 7 : weekday);
}

std::optional<CalendarDate> dateOfRecordNumber(double number) {
    // The negated test refuses NaN too, and the upper bound keeps the cast below in range.
    if (!(number >= 0.0) || number >= 100000000.0 || number != std::floor(number))
        return std::nullopt;
    return dateOfDigits(static_cast<std::int64_t>(number));
}

std::optional<CalendarDate> dateOfTextToken(std::string_view line) {
    std::size_t position = 0;
    while (position < line.size() && (line[position] == ' ' || line[position] == '\t'))
        ++position;
    if (position < line.size() && line[position] == '+')
        ++position;
    std::int64_t number = 0;
    std::size_t digits = 0;
    for (; position < line.size() && line[position] >= '0' && line[position] <= '9'; ++position) {
        if (++digits > 8)
            return std::nullopt;
        number = number * 10 + (line[position] - '0');
    }
    if (digits == 0)
        return std::nullopt;
    if (position < line.size() && line[position] == '.') {
        for (++position; position < line.size() && line[position] >= '0' && line[position] <= '9';)
            ++position;
    }
    if (position < line.size() && line[position] != ' ' && line[position] != '\t' &&
        line[position] != '\r' && line[position] != '\n')
        return std::nullopt;
    // The digits as written, leading zeros included, choose the form: 240315 is 15 March 2024,
    // while 0991231 has seven and goes to dateOfDigits for 1999.
    if (digits <= 6) {
        const int twoDigitYear = static_cast<int>(number / 10000);
        const int century = twoDigitYear >= 69 ? 1900 : 2000;
        return checked(century + twoDigitYear, static_cast<int>(number / 100 % 100),
                       static_cast<int>(number % 100));
    }
    return dateOfDigits(number);
}

} // namespace winnow

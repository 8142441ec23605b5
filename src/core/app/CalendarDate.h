// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace winnow {

// A day of the calendar: what an as-of run is asked for, what a chart's date axis shows, and
// what the date of a price record or line stands for, whatever form its file writes it in.
// Dates compare in calendar order.
struct CalendarDate {
    int year = 0;
    int month = 0;
    int day = 0;

    bool operator==(const CalendarDate &) const = default;
    // The defaulted comparison compares with a literal 0, which clang-tidy takes for a null
    // pointer.
    std::strong_ordering
    operator<=>(const CalendarDate &) const = default; // NOLINT(modernize-use-nullptr)
};

// Whether the day exists (years 1 to 9999).
bool isValidDate(const CalendarDate &date);

// "YYYY-MM-DD", exactly ten characters, of a day that exists; nothing otherwise.
std::optional<CalendarDate> parseIsoDate(std::string_view text);

// "YYYY-MM-DD".
std::string isoDateText(const CalendarDate &date);

// The days from 1 January 1970 to the date (negative before it), so that the distance of two
// dates is a difference.
std::int64_t dayNumber(const CalendarDate &date);
// The date a day number stands for (see dayNumber).
CalendarDate dateOfDayNumber(std::int64_t days);
// The day of the week: 0 for Monday to 6 for Sunday.
int weekdayOf(const CalendarDate &date);

// The day a date number of the price records names: years counted from 1900 (CYYMMDD, as the
// MetaStock files and the CSV reader write them: 991231 is 31 December 1999, 1000103 is 3
// January 2000), or the full year when the number has eight digits (20000103). Nothing for a
// negative number, a fraction, or a day that does not exist.
std::optional<CalendarDate> dateOfRecordNumber(double number);

// The day the date token of a text price line names, read from its digits (a float holds an
// eight-digit date only to the nearest even day): eight digits are YYYYMMDD, seven CYYMMDD,
// six or fewer YYMMDD, whose two-digit year is taken as POSIX reads one (69 to 99 in the
// 1900s, 00 to 68 in the 2000s), so that a file of YYMMDD lines runs on in order from 991231
// to 000103. The token ends at white space; a fraction after the digits is ignored. Nothing
// when it is no such date.
std::optional<CalendarDate> dateOfTextToken(std::string_view line);

} // namespace winnow

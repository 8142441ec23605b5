// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/IsoDate.h"

#include <cstdio>

namespace winnow {

namespace {

// Reads and writes dates as YYYY-MM-DD. parse checks the shape, turns each field into a number and
// then tests that the day exists; text formats the fields without testing them.
bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : Days[month - 1];
}

// The number of exactly count digits at text's start, or -1.
int digits(std::string_view text, std::size_t start, std::size_t count) {
    int number = 0;
    for (std::size_t i = start; i < start + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        number = number * 10 + (text[i] - '0');
    }
    return number;
}

} // namespace

std::optional<IsoDate> IsoDate::parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const IsoDate date{digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2)};
    // A field with a non-digit is -1 and fails here as well. The month is tested before
    // daysInMonth uses it as an index, and 2023-02-29 fails against 28.
    if (date.year < 1 || date.month < 1 || date.month > 12 || date.day < 1 ||
        date.day > daysInMonth(date.year, date.month))
        return std::nullopt;
    return date;
}

std::string IsoDate::text() const {
    // Room for three int values of up to eleven characters, two dashes and the end.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year, month, day);
    return buffer;
}

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "audit/AuditDate.h"

#include <cmath>
#include <cstdio>

namespace winnow {

namespace {

constexpr bool isLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int daysInMonth(std::int64_t year, int month) {
    constexpr int Days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : Days[month - 1];
}

// Days from 1 January 1970 to 1 January of year, for years from 1900 on.
std::int64_t daysBeforeYear(std::int64_t year) {
    const std::int64_t years = year - 1970;
    // Leap days between 1970 and the year, counted from year 1 to keep the rule exact.
    const auto leapsBefore = [](std::int64_t y) { return y / 4 - y / 100 + y / 400; };
    return years * 365 + leapsBefore(year - 1) - leapsBefore(1969);
}

// floor(a / b) for b > 0.
std::int64_t floorDivide(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Weekdays in the days from the Monday 5 January 1970 (day 4) up to day, not counting day.
std::int64_t weekdaysBefore(std::int64_t day) {
    const std::int64_t sinceMonday = day - 4;
    const std::int64_t weeks = floorDivide(sinceMonday, 7);
    const std::int64_t rest = sinceMonday - weeks * 7;
    return weeks * 5 + (rest < 5 ? rest : 5);
}

} // namespace

std::optional<std::int64_t> dayNumberOf(float dateNumber) {
    if (!std::isfinite(dateNumber) || dateNumber < 0.0f || dateNumber > 99991231.0f)
        return std::nullopt;
    const auto value = static_cast<std::int64_t>(dateNumber);
    if (static_cast<float>(value) != dateNumber)
        return std::nullopt;
    const std::int64_t year = 1900 + value / 10000;
    const int month = static_cast<int>((value / 100) % 100);
    const int day = static_cast<int>(value % 100);
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return std::nullopt;
    // Days before the first of each month in a common year.
    constexpr int BeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int leapDay = month > 2 && isLeapYear(year) ? 1 : 0;
    return daysBeforeYear(year) + BeforeMonth[month - 1] + leapDay + day - 1;
}

void DayNumbers::workOutMonth(std::int64_t monthKey) {
    const std::optional<std::int64_t> first = dayNumberOf(static_cast<float>(monthKey * 100 + 1));
    m_monthKey = monthKey;
    m_monthDays = 0; // a month that is none holds no day
    if (!first)
        return;
    m_monthStart = *first;
    m_monthDays = daysInMonth(1900 + monthKey / 100, static_cast<int>(monthKey % 100));
}

std::int64_t weekdaysBetween(std::int64_t earlier, std::int64_t later) {
    if (later <= earlier + 1)
        return 0;
    return weekdaysBefore(later) - weekdaysBefore(earlier + 1);
}

std::string isoDateText(float dateNumber) {
    char text[32];
    if (!dayNumberOf(dateNumber)) {
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(dateNumber));
        return text;
    }
    const auto value = static_cast<long>(dateNumber);
    std::snprintf(text, sizeof text, "%04ld-%02ld-%02ld", 1900 + value / 10000, (value / 100) % 100,
                  value % 100);
    return text;
}

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/StoredDate.h"

#include "app/AsciiCase.h"

namespace winnow {

// Turns the digits of a stored date into a calendar date, and recognises the headings of date
// columns. The two functions share no state and do not call each other. Both skip leading blanks,
// and only the space character counts as one, so a tab makes a date fail.
std::optional<CalendarDate> calendarDateOf(std::string_view token) {
    // Digits with blanks around them, as the series formats write a date.
    const std::size_t first = token.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t last = token.find_last_not_of(' ');
    const std::string_view digits = token.substr(first, last - first + 1);
    // At most eight digits keep number below 100,000,000, which fits a long of 32 bits, so the
    // loop below cannot overflow.
    if (digits.size() < 5 || digits.size() > 8)
        return std::nullopt;
    long number = 0;
    for (char character : digits) {
        if (character < '0' || character > '9')
            return std::nullopt;
        number = number * 10 + (character - '0');
    }
    CalendarDate date;
    // 1260817 splits into 126, 8 and 17; the addition below then makes the year 2026.
    date.year = static_cast<int>(number / 10000);
    date.month = static_cast<int>(number / 100 % 100);
    date.day = static_cast<int>(number % 100);
    // Seven digits or fewer count the years from 1900; eight give the year itself.
    if (number < 10000000)
        date.year += 1900;
    if (date.year < 1900 || !isValidDate(date))
        return std::nullopt;
    return date;
}

bool isDateColumnHeading(std::string_view heading) {
    const std::size_t first = heading.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return false;
    heading.remove_prefix(first);
    const auto startsWith = [heading](std::string_view word) {
        return heading.size() >= word.size() &&
               equalsIgnoringAsciiCase(heading.substr(0, word.size()), word);
    };
    return startsWith("startdate") || startsWith("enddate");
}

} // namespace winnow

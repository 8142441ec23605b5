// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace winnow {

// The date numbers of price records (years since 1900 x 10000 + month x 100 + day, so
// 1240105 is 5 January 2024) as days, weekdays and ISO texts, for the data audit.

// Days since 1 January 1970 of a date number; nothing for a number that is no date.
std::optional<std::int64_t> dayNumberOf(float dateNumber);

// The same for the dates of a series, which mostly stay in the month of the date before: the
// days before the month are worked out once a month.
class DayNumbers {
public:
    // Inline for a day of the month worked out last, as every record of a series asks.
    std::optional<std::int64_t> of(float dateNumber) {
        if (!(dateNumber >= 0.0f && dateNumber <= 99991231.0f))
            return std::nullopt;
        const auto value = static_cast<std::int64_t>(dateNumber);
        if (static_cast<float>(value) != dateNumber)
            return std::nullopt;
        const std::int64_t monthKey = value / 100;
        const int day = static_cast<int>(value - monthKey * 100);
        if (monthKey != m_monthKey)
            workOutMonth(monthKey);
        if (day < 1 || day > m_monthDays)
            return std::nullopt;
        return m_monthStart + day - 1;
    }

private:
    // Makes monthKey the month worked out last: its first day and its days (none for a
    // month that is none).
    void workOutMonth(std::int64_t monthKey);

    std::int64_t m_monthKey = -1; // years x 100 + month of the last month worked out
    int m_monthDays = 0;
    std::int64_t m_monthStart = 0;
};

// The weekdays (Monday to Friday) of the days strictly between two day numbers.
std::int64_t weekdaysBetween(std::int64_t earlier, std::int64_t later);

// "2024-01-05"; a number that is no date is written as it stands ("0", "1241399").
std::string isoDateText(float dateNumber);

} // namespace winnow

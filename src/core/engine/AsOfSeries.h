// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CalendarDate.h"
#include "engine/PriceSeries.h"

#include <cstdint>
#include <optional>

namespace winnow {

// An issue whose last record on or before the as-of date lies more than this many calendar
// days before it is not trading then.
inline constexpr int AsOfTradingDays = 10;

// The position of the last item of [first, end) dated on or before asOf, found by halving
// the range (the items run oldest first); items without a date (dateAt gives nothing) are
// passed over. Nothing when no dated item is that old.
// dateAt(position) gives the date of an item, or nothing.
template <typename DateAt>
std::optional<std::int64_t> lastPositionAsOf(std::int64_t first, std::int64_t end,
                                             const CalendarDate &asOf, DateAt &&dateAt) {
    std::optional<std::int64_t> found;
    std::int64_t low = first;
    std::int64_t high = end;
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        // The dated item nearest before the middle, at or after low.
        std::int64_t position = middle;
        std::optional<CalendarDate> date = dateAt(position);
        while (!date && position > low)
            date = dateAt(--position);
        if (!date || *date <= asOf) {
            if (date)
                found = position;
            low = middle + 1;
        } else {
            high = position;
        }
    }
    return found;
}

// The count a series of `end` items is cut to as of a date: one past the position of its last
// item dated on or before asOf. Nothing when that item is more than AsOfTradingDays before
// the date, or there is none: the issue is not trading at the date.
template <typename DateAt>
std::optional<std::int64_t> asOfCount(std::int64_t first, std::int64_t end,
                                      const CalendarDate &asOf, DateAt &&dateAt) {
    const std::optional<std::int64_t> last = lastPositionAsOf(first, end, asOf, dateAt);
    if (!last)
        return std::nullopt;
    const std::optional<CalendarDate> date = dateAt(*last);
    if (!date || dayNumber(asOf) - dayNumber(*date) > AsOfTradingDays)
        return std::nullopt;
    return *last + 1;
}

// The same for a series whose records hold date numbers (binary and CSV files: years from
// 1900, see dateOfRecordNumber).
std::optional<std::int64_t> asOfRecordCount(PriceSeries &series, const CalendarDate &asOf);

// The date number a record of a binary or CSV file holds for a day (years from 1900).
float recordNumberOf(const CalendarDate &date);

// A series seen as of a date: the items of another one up to a count, as if the file ended
// there. Windows are counted back from that count and never reach past it, so no item after
// the date is read into a value. A series whose positions may stray from its records (a CSV
// file whose repeated dates were merged) is given the date number of the day as well: items
// dated after it are left off the end of a window.
class AsOfSeries final : public PriceSeries {
public:
    AsOfSeries(PriceSeries &series, std::int64_t count, std::optional<float> lastDate = {})
        : m_series(&series)
        , m_count(count)
        , m_lastDate(lastDate) {}

    std::int64_t count() const override { return m_count; }
    std::int64_t firstDataItem() const override { return m_series->firstDataItem(); }
    void read(const RecordWindow &range, PriceWindow &window) override;
    std::optional<PriceRecord> itemAt(std::int64_t position) override;

private:
    PriceSeries *m_series;
    std::int64_t m_count;
    std::optional<float> m_lastDate;
};

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/AsOfSeries.h"

#include <algorithm>

namespace winnow {

// Cuts a price series to what was there at a date. The count is found by halving, with single
// records fetched through itemAt and a missing one treated as undated; AsOfSeries then serves only
// positions below its count and, when given a last date, also withholds records dated after it.
std::optional<std::int64_t> asOfRecordCount(PriceSeries &series, const CalendarDate &asOf) {
    return asOfCount(series.firstDataItem(), series.count(), asOf,
                     [&series](std::int64_t position) -> std::optional<CalendarDate> {
                         const std::optional<PriceRecord> record = series.itemAt(position);
                         if (!record)
                             return std::nullopt;
                         return dateOfRecordNumber(record->Date);
                     });
}

float recordNumberOf(const CalendarDate &date) {
    // 15 March 2024 gives 124 * 10000 + 3 * 100 + 15 = 1240315.
    return static_cast<float>((date.year - 1900) * 10000 + date.month * 100 + date.day);
}

void AsOfSeries::read(const RecordWindow &range, PriceWindow &window) {
    window.clear();
    if (range.length <= 0 || range.first >= m_count)
        return;
    // With a count of 100, a window of 10 from position 95 is cut to 5.
    const std::int64_t length = std::min(range.length, m_count - range.first);
    m_series->read({range.first, length}, window);
    if (!m_lastDate)
        return;
    while (!window.empty() && window.back() && window.back()->Date > *m_lastDate)
        window.pop_back();
}

std::optional<PriceRecord> AsOfSeries::itemAt(std::int64_t position) {
    if (position >= m_count)
        return std::nullopt;
    std::optional<PriceRecord> item = m_series->itemAt(position);
    if (item && m_lastDate && item->Date > *m_lastDate)
        return std::nullopt;
    return item;
}

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/CsvPriceSeries.h"

#include <algorithm>

namespace winnow {

// Copies a window of the records held in memory, clipped to those that exist, so it may come back
// shorter than asked, or empty.
void CsvPriceSeries::read(const RecordWindow &range, PriceWindow &window) {
    window.clear();
    const std::int64_t size = static_cast<std::int64_t>(m_records->size());
    const std::int64_t first = std::max<std::int64_t>(range.first, 0);
    if (range.length <= 0 || first >= size)
        return;
    // Comparing with size - first keeps a huge length from overflowing the sum.
    const std::int64_t end = range.length >= size - first ? size : first + range.length;
    window.reserve(static_cast<std::size_t>(end - first));
    for (std::int64_t k = first; k < end; ++k)
        window.emplace_back((*m_records)[static_cast<std::size_t>(k)]);
}

} // namespace winnow

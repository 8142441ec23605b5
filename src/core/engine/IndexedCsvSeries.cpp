// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/IndexedCsvSeries.h"

#include <algorithm>

namespace winnow {

void IndexedCsvSeries::read(const RecordWindow &range, PriceWindow &window) {
    window.clear();
    const std::int64_t size = count();
    const std::int64_t first = std::max<std::int64_t>(range.first, 0);
    if (range.length <= 0 || first >= size)
        return;
    const std::int64_t end = range.length >= size - first ? size : first + range.length;
    if (first > 0) {
        // The window counted back from the newest record, when the file reaches so far back.
        const std::int64_t oldestBack = size - 1 - first;
        if (m_file->recordBack(oldestBack)) {
            window.reserve(static_cast<std::size_t>(end - first));
            for (std::int64_t back = oldestBack; back >= size - end; --back)
                window.emplace_back(m_file->recordBack(back));
            return;
        }
    }
    // A window from the oldest record: positions past the last record have no slot.
    for (std::int64_t k = 0; k < range.length; ++k) {
        std::optional<PriceRecord> record = m_file->recordFromOldest(k);
        if (!record)
            return;
        window.emplace_back(*record);
    }
}

} // namespace winnow

/*
 * Copies the requested records into the caller's window, replacing its old contents; a length of
 * zero or less leaves it empty.
 */
#include "engine/BinaryPriceSeries.h"

namespace winnow {

void BinaryPriceSeries::read(const RecordWindow &range, PriceWindow &window) {
    window.clear();
    if (range.length <= 0)
        return;
    m_file->readWindow(range.first, range.length,
                       [&window](const PriceRecord &record) { window.emplace_back(record); });
}

} // namespace winnow

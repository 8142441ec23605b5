// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/PriceSeries.h"

#include <optional>
#include <vector>

namespace winnow::testing {

// A price file held in memory: item k of `items` is position k of the file (position 0 of a
// binary file is its header and is never read as data). An empty item stands for a text line
// without its five numbers. count() may differ from the items held, as a binary header's
// RecordCount may.
class MemoryPriceSeries : public PriceSeries {
public:
    MemoryPriceSeries(std::int64_t count, std::int64_t firstDataItem,
                      std::vector<std::optional<PriceRecord>> items)
        : m_count(count)
        , m_firstDataItem(firstDataItem)
        , m_items(std::move(items)) {}

    std::int64_t count() const override { return m_count; }
    std::int64_t firstDataItem() const override { return m_firstDataItem; }
    void read(const RecordWindow &range, PriceWindow &window) override {
        window.clear();
        ++windowsRead;
        for (std::int64_t k = range.first; k < range.first + range.length; ++k) {
            if (k < 0 || k >= static_cast<std::int64_t>(m_items.size()))
                break;
            window.push_back(m_items[static_cast<std::size_t>(k)]);
        }
    }

    int windowsRead = 0;

private:
    std::int64_t m_count;
    std::int64_t m_firstDataItem;
    std::vector<std::optional<PriceRecord>> m_items;
};

// A record with the given close; the other prices around it, the date and volume from the
// position, so a test can tell records apart.
inline PriceRecord recordWithClose(float close, float date = 0.0f) {
    PriceRecord record;
    record.Date = date;
    record.Close = close;
    record.High = close + 1.0f;
    record.Low = close - 1.0f;
    record.Vol = 100.0f;
    return record;
}

// A binary file whose data records hold the given closes (dates 1, 2, ...), with the header
// count telling the truth.
inline MemoryPriceSeries binarySeries(const std::vector<float> &closes) {
    std::vector<std::optional<PriceRecord>> items;
    items.emplace_back(std::nullopt); // the header
    for (std::size_t i = 0; i < closes.size(); ++i)
        items.emplace_back(recordWithClose(closes[i], static_cast<float>(i + 1)));
    const auto count = static_cast<std::int64_t>(items.size());
    return MemoryPriceSeries(count, 1, std::move(items));
}

// A text file whose lines hold the given closes (dates 1, 2, ...).
inline MemoryPriceSeries textSeries(const std::vector<float> &closes) {
    std::vector<std::optional<PriceRecord>> items;
    for (std::size_t i = 0; i < closes.size(); ++i)
        items.emplace_back(recordWithClose(closes[i], static_cast<float>(i + 1)));
    const auto count = static_cast<std::int64_t>(items.size());
    return MemoryPriceSeries(count, 0, std::move(items));
}

} // namespace winnow::testing

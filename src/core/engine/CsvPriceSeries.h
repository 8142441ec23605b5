// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/PriceSeries.h"
#include "marketdata/PriceRecord.h"

#include <vector>

namespace winnow {

// The records of a CSV price file, held in memory oldest first and counted back from a given
// count as the lines of a text file are: the last record is the most recent period. Every
// record is usable (the reader skipped the lines that are not), so no slot is empty.
class CsvPriceSeries : public PriceSeries {
public:
    CsvPriceSeries(const std::vector<PriceRecord> &records, std::int64_t count)
        : m_records(&records)
        , m_count(count) {}

    std::int64_t count() const override { return m_count; }
    std::int64_t firstDataItem() const override { return FirstTextDataLine; }
    void read(const RecordWindow &range, PriceWindow &window) override;

private:
    const std::vector<PriceRecord> *m_records;
    std::int64_t m_count;
};

} // namespace winnow

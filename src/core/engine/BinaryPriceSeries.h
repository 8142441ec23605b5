#pragma once

#include "engine/PriceSeries.h"
#include "marketdata/BinaryPriceFile.h"

namespace winnow {

// The records of a binary price file, counted back from a given RecordCount. Only the bytes
// of a window's records are read, with one seek and one read per window.
class BinaryPriceSeries : public PriceSeries {
public:
    BinaryPriceSeries(BinaryPriceFile &file, std::int64_t recordCount)
        : m_file(&file)
        , m_recordCount(recordCount) {}

    std::int64_t count() const override { return m_recordCount; }
    std::int64_t firstDataItem() const override { return FirstBinaryDataRecord; }
    void read(const RecordWindow &range, PriceWindow &window) override;

private:
    BinaryPriceFile *m_file;
    std::int64_t m_recordCount;
};

} // namespace winnow

#pragma once

#include "engine/PriceSeries.h"
#include "marketdata/TextPriceFile.h"

namespace winnow {

// The lines of a text price file, counted back from a given line count. Only the lines of a
// window are parsed.
class TextPriceSeries : public PriceSeries {
public:
    TextPriceSeries(const TextPriceFile &file, std::int64_t lineCount)
        : m_file(&file)
        , m_lineCount(lineCount) {}

    std::int64_t count() const override { return m_lineCount; }
    std::int64_t firstDataItem() const override { return FirstTextDataLine; }
    void read(const RecordWindow &range, PriceWindow &window) override;

private:
    const TextPriceFile *m_file;
    std::int64_t m_lineCount;
};

} // namespace winnow

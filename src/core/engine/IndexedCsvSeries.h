// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/PriceSeries.h"
#include "marketdata/IndexedCsvFile.h"

#include <cstdint>

namespace winnow {

// The records of a CSV price file read as a computation asks for them, counted back from the
// end as CsvPriceSeries counts them, with the same windows and the same records.
//
// The number of records is known only once every line has been parsed, so count() is the
// file's number of data lines, at least the number of records. The positions the computations
// read are counted back from count() or are the first data item (a window clamped to the
// start), and read() takes them so: position p > 0 is the record count() - 1 - p back from
// the newest, unless the file holds fewer records than that, in which case the window, like
// any window that reaches before the first record, starts at the oldest record instead.
class IndexedCsvSeries : public PriceSeries {
public:
    explicit IndexedCsvSeries(IndexedCsvFile &file)
        : m_file(&file) {}

    std::int64_t count() const override { return m_file->lineCount(); }
    std::int64_t firstDataItem() const override { return FirstTextDataLine; }
    void read(const RecordWindow &range, PriceWindow &window) override;

private:
    IndexedCsvFile *m_file;
};

} // namespace winnow

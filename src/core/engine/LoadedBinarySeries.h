// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/PriceSeries.h"
#include "marketdata/FieldLayout.h"
#include "marketdata/ReadOnlyFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace winnow {

// The records of one binary price file that a run has read into memory: whole records from
// position `first` on, and the file they came from, kept open for the rare window that
// reaches outside them. Read-only once loaded, so any number of threads may read it.
struct BinaryRecords {
    ReadOnlyFile file;
    int recordLength = 0;
    std::int64_t first = 0;
    std::string bytes;
    // The bytes run to the end of the file: nothing lies after them.
    bool reachesEnd = false;

    std::int64_t loadedCount() const {
        return recordLength > 0 ? static_cast<std::int64_t>(bytes.size()) / recordLength : 0;
    }
};

// Reads the header record of an open binary price file and takes RecordCount from its offset
// 2. Returns false when the file holds fewer than max(recordLength, 6) bytes.
bool readBinaryRecordCount(const ReadOnlyFile &file, int recordLength, std::int32_t &recordCount);

// Reads into records the records from position first on that a run needs: up to `count`
// records, fewer at the end of the file. records.file must be open.
void loadBinaryRecords(BinaryRecords &records, int recordLength, std::int64_t first,
                       std::int64_t count);

// A binary price file read from memory, through one field layout, counted back from a given
// RecordCount: the records a computation sees are exactly those a read of the file gives.
class LoadedBinarySeries : public PriceSeries {
public:
    // decoded, when given, holds the loaded records already decoded through layout (one
    // entry for each record of records.bytes, in order): the computations of one row that
    // share a layout decode each record once. Without it each window decodes its own.
    LoadedBinarySeries(const BinaryRecords &records, std::int64_t recordCount,
                       const FieldLayout &layout, const std::vector<PriceRecord> *decoded = nullptr)
        : m_records(&records)
        , m_recordCount(recordCount)
        , m_layout(layout)
        , m_decoded(decoded) {}

    std::int64_t count() const override { return m_recordCount; }
    std::int64_t firstDataItem() const override { return FirstBinaryDataRecord; }
    void read(const RecordWindow &range, PriceWindow &window) override;

private:
    // Reads records [position, position + count) from the file itself; returns how many
    // were read in full.
    std::int64_t readFromFile(std::int64_t position, std::int64_t count, PriceWindow &window) const;

    const BinaryRecords *m_records;
    std::int64_t m_recordCount;
    FieldLayout m_layout;
    const std::vector<PriceRecord> *m_decoded = nullptr;
};

// Every loaded record of records decoded through layout, in order, into a vector whose room
// is reused (its records are replaced).
void decodeLoadedRecords(const BinaryRecords &records, const FieldLayout &layout,
                         std::vector<PriceRecord> &decoded);

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "marketdata/FieldLayout.h"
#include "marketdata/Mbf.h"
#include "marketdata/PriceRecord.h"
#include "marketdata/ReadOnlyFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace winnow {

class PriceFileCache;

// The binary price file of a MetaStock or Computrac issue (the issue path followed by
// ".dat"): fixed-length records of 4-byte MBF fields, record 0 the header, records 1 to
// RecordCount - 1 the periods, oldest first. The header holds RecordCount, a 32-bit signed
// little-endian number, at offset 2.
//
// Typical use by a computation:
//   BinaryPriceFile file;
//   if (!file.open(path + ".dat", recordLength, layout, errorText)) -> errorText is the result
//   if (!file.readRecordCount(count, errorText)) -> errorText is the result
//   if (count <= 0) -> no result
//   RecordWindow window = binaryRecordWindow(count, n, back);
//   file.readWindow(window.first, window.length, [&](const PriceRecord &record) { ... });
//
// Records that cannot be read in full (past the end of the file) are skipped. Positions are
// 64-bit, so no RecordCount or window position can overflow an offset.
class BinaryPriceFile {
public:
    // The engine keeps one record in a buffer of this size; longer records are refused.
    static constexpr int MaxRecordLength = 64;

    BinaryPriceFile() = default;
    BinaryPriceFile(const BinaryPriceFile &) = delete;
    BinaryPriceFile &operator=(const BinaryPriceFile &) = delete;
    BinaryPriceFile(BinaryPriceFile &&other) noexcept = default;
    BinaryPriceFile &operator=(BinaryPriceFile &&other) noexcept = default;

    // Checks the record shape and opens the data file by its exact name, then by a
    // case-insensitive match in its directory. Fails with
    //   ErrorText::ParametersWrong         for a record length below 1,
    //   ErrorText::RecordLengthAbove64     for a record length above 64,
    //   ErrorText::FieldBeyondRecordLength when the 4 bytes of the Date or the Close position
    //                                      lie outside the record,
    //   ErrorText::CannotFindDataFile      when the file cannot be opened.
    // Every computation reads Date or Close. The other positions may be left over from an
    // earlier issue's layout (a layout file need not name them all), so they are not refused
    // here: a position outside the record reads as 0, and a computation that needs such a
    // quantity asks checkField first.
    bool open(const std::string &dataFileName, int recordLength, const FieldLayout &layout,
              std::string &errorText);

    // The same, trying first the name the cache found the file under last time.
    bool open(const std::string &dataFileName, int recordLength, const FieldLayout &layout,
              std::string &errorText, PriceFileCache &cache);
    bool isOpen() const { return m_file.isOpen(); }
    void close();

    // Reads the header record and takes RecordCount from its offset 2. Fails with
    // ErrorText::CannotReadFirstRecord when the file holds fewer than RecordLength bytes (or
    // fewer than the 6 bytes that reach past the count). The count may be 0, negative or far
    // above the records the file holds; callers treat 0 and below as "no records".
    bool readRecordCount(std::int32_t &recordCount, std::string &errorText);

    // Reads record k (no clamping: record 0 is the header) through the layout. Returns false
    // when k is negative or the record cannot be read in full.
    bool readRecord(std::int64_t k, PriceRecord &record);

    // Reads `count` records from record `first` on, first clamped to record 1, with one
    // positioned read of count x RecordLength bytes (in slices for very long windows), and calls
    // onRecord for every record read in full, oldest first. Returns the number of records
    // read; the rest lay past the end of the file.
    std::int64_t readWindow(std::int64_t first, std::int64_t count,
                            const std::function<void(const PriceRecord &)> &onRecord);

    // Whether the 4 bytes of a field position lie inside the record; if not, errorText is
    // set to ErrorText::FieldBeyondRecordLength.
    bool checkField(int position, std::string &errorText) const;

    int recordLength() const { return m_recordLength; }
    const FieldLayout &layout() const { return m_layout; }

private:
    bool open(const std::string &dataFileName, int recordLength, const FieldLayout &layout,
              std::string &errorText, PriceFileCache *cache);
    std::int64_t readRecords(std::int64_t first, std::int64_t count,
                             const std::function<void(const PriceRecord &)> &onRecord);
    PriceRecord decode(const unsigned char *record) const;

    ReadOnlyFile m_file;
    int m_recordLength = 0;
    FieldLayout m_layout;
};

// Whether the 4 bytes of field `position` lie inside a record of recordLength bytes.
inline bool fieldWithinRecord(int position, int recordLength) {
    return position >= 0 && recordLength >= 4 && position <= (recordLength - 4) / 4;
}

// Decodes one record of recordLength bytes through a layout. A position whose 4 bytes lie
// outside the record (or is negative) gives 0 for that quantity. Inline, as it runs for every
// record a run reads.
inline PriceRecord decodePriceRecord(const unsigned char *record, int recordLength,
                                     const FieldLayout &layout) {
    const auto field = [&](int position) {
        return fieldWithinRecord(position, recordLength)
                   ? MbfToIeee(record + 4 * static_cast<std::ptrdiff_t>(position))
                   : 0.0f;
    };
    PriceRecord result;
    result.Date = field(layout.Date);
    result.Time = field(layout.Time);
    result.Open = field(layout.Open);
    result.High = field(layout.High);
    result.Low = field(layout.Low);
    result.Close = field(layout.Close);
    result.Vol = field(layout.Vol);
    result.Oi = field(layout.Oi);
    return result;
}

// Opens the data file, reads its header and closes it again: the start of every computation
// on a binary issue after ReadFieldLayout. Errors as BinaryPriceFile::open and
// readRecordCount.
bool ReadRecordCount(const std::string &dataFileName, int recordLength, const FieldLayout &layout,
                     std::int32_t &recordCount, std::string &errorText);
bool ReadRecordCount(const std::string &dataFileName, int recordLength, const FieldLayout &layout,
                     std::int32_t &recordCount, std::string &errorText, PriceFileCache &cache);

} // namespace winnow

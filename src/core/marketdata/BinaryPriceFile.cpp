// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/BinaryPriceFile.h"

#include "marketdata/ErrorTexts.h"
#include "marketdata/Mbf.h"
#include "marketdata/PriceFileCache.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace winnow {

namespace {

// The header must reach past RecordCount at offsets 2 to 5, whatever the record length.
constexpr int HeaderCountEnd = 6;

// Window reads go through a buffer of this many bytes: one read for every window the engine
// asks for (at most 400 records of at most 64 bytes), slices for longer ones.
constexpr std::size_t WindowBufferSize = 32768;

} // namespace

bool BinaryPriceFile::open(const std::string &dataFileName, int recordLength,
                           const FieldLayout &layout, std::string &errorText) {
    // The null pointer selects the private overload, where it means opening without a cache.
    return open(dataFileName, recordLength, layout, errorText, nullptr);
}

bool BinaryPriceFile::open(const std::string &dataFileName, int recordLength,
                           const FieldLayout &layout, std::string &errorText,
                           PriceFileCache &cache) {
    return open(dataFileName, recordLength, layout, errorText, &cache);
}

// Both public overloads end here. The record's shape is checked before the disk is touched, so a
// wrong shape is reported even when the file is missing too.
bool BinaryPriceFile::open(const std::string &dataFileName, int recordLength,
                           const FieldLayout &layout, std::string &errorText,
                           PriceFileCache *cache) {
    // Any earlier file is closed first, so after a failed open the object is closed rather than
    // still reading the previous issue.
    close();
    if (recordLength < 1) {
        errorText = ErrorText::ParametersWrong;
        return false;
    }
    if (recordLength > MaxRecordLength) {
        errorText = ErrorText::RecordLengthAbove64;
        return false;
    }
    // Positions count 4-byte fields from 0: a 28-byte record has positions 0 to 6, since (28 - 4)
    // / 4 is 6. A record shorter than 4 bytes has none and is refused here.
    if (!fieldWithinRecord(layout.Date, recordLength) ||
        !fieldWithinRecord(layout.Close, recordLength)) {
        errorText = ErrorText::FieldBeyondRecordLength;
        return false;
    }
    bool exists = false;
    if (!(cache ? cache->open(dataFileName, m_file, exists) : m_file.open(dataFileName, exists))) {
        errorText = ErrorText::CannotFindDataFile;
        return false;
    }
    // Length and layout are taken over only once the file is open, so the reading methods can rely
    // on a length of 4 to 64.
    m_recordLength = recordLength;
    m_layout = layout;
    return true;
}

void BinaryPriceFile::close() {
    m_file.close();
}

bool BinaryPriceFile::readRecordCount(std::int32_t &recordCount, std::string &errorText) {
    std::array<unsigned char, MaxRecordLength> header{};
    // A 4-byte record still needs 6 bytes read to reach the end of the count, while a 28-byte one
    // needs all 28. The most wanted is 64, the size of the buffer.
    const std::size_t wanted = static_cast<std::size_t>(std::max(m_recordLength, HeaderCountEnd));
    if (!m_file.isOpen() || m_file.readAt(0, header.data(), wanted) != wanted) {
        errorText = ErrorText::CannotReadFirstRecord;
        return false;
    }
    // Put together byte by byte, so the result does not depend on the machine's byte order: 2C 01
    // 00 00 gives 300. The unsigned word keeps the top byte's shift clear of the sign bit.
    const std::uint32_t word = std::uint32_t(header[2]) | (std::uint32_t(header[3]) << 8) |
                               (std::uint32_t(header[4]) << 16) | (std::uint32_t(header[5]) << 24);
    recordCount = static_cast<std::int32_t>(word);
    return true;
}

// On false, record keeps what it held before. This goes straight to readRecords, since readWindow
// would turn record 0 into record 1.
bool BinaryPriceFile::readRecord(std::int64_t k, PriceRecord &record) {
    bool found = false;
    readRecords(k, 1, [&](const PriceRecord &read) {
        record = read;
        found = true;
    });
    return found;
}

std::int64_t BinaryPriceFile::readWindow(std::int64_t first, std::int64_t count,
                                         const std::function<void(const PriceRecord &)> &onRecord) {
    // Only the start is clamped; count is not shortened. A first of -3 with a count of 5 reads
    // records 1 to 5.
    return readRecords(std::max<std::int64_t>(first, 1), count, onRecord);
}

std::int64_t
BinaryPriceFile::readRecords(std::int64_t first, std::int64_t count,
                             const std::function<void(const PriceRecord &)> &onRecord) {
    if (!m_file.isOpen() || count <= 0 || first < 0)
        return 0;
    const std::int64_t length = m_recordLength;
    // Positions past any possible file are past its end.
    if (first > INT64_MAX / 2 / length)
        return 0;
    // The check above keeps this product within half the 64-bit range, leaving room for offset to
    // advance.
    std::int64_t offset = first * length;

    std::array<unsigned char, WindowBufferSize> buffer;
    // A slice holds whole records only, so none is split between two reads: 1170 records of 28
    // bytes, or 512 of 64.
    const std::int64_t recordsPerSlice = static_cast<std::int64_t>(WindowBufferSize) / length;
    std::int64_t read = 0;
    while (read < count) {
        const std::int64_t wanted = std::min(count - read, recordsPerSlice);
        const std::size_t got =
            m_file.readAt(offset, buffer.data(), static_cast<std::size_t>(wanted * length));
        offset += wanted * length;
        // Division drops a record cut off by the end of the file: 100 bytes at length 28 give 3
        // records, and the last 16 bytes are ignored.
        const std::int64_t whole = static_cast<std::int64_t>(got) / length;
        for (std::int64_t i = 0; i < whole; ++i)
            onRecord(decode(buffer.data() + i * length));
        read += whole;
        if (whole < wanted)
            break; // the end of the file: the rest of the window cannot be read
    }
    return read;
}

// For the positions open does not check, which would otherwise decode to 0 without an error.
// Before the first successful open the length is 0 and every position is refused.
bool BinaryPriceFile::checkField(int position, std::string &errorText) const {
    if (fieldWithinRecord(position, m_recordLength))
        return true;
    errorText = ErrorText::FieldBeyondRecordLength;
    return false;
}

PriceRecord BinaryPriceFile::decode(const unsigned char *record) const {
    return decodePriceRecord(record, m_recordLength, m_layout);
}

bool ReadRecordCount(const std::string &dataFileName, int recordLength, const FieldLayout &layout,
                     std::int32_t &recordCount, std::string &errorText) {
    BinaryPriceFile file;
    // The count is read only if the open succeeded, so errorText comes from the first step that
    // failed and recordCount is then left unchanged. The local file object closes the file on
    // return.
    return file.open(dataFileName, recordLength, layout, errorText) &&
           file.readRecordCount(recordCount, errorText);
}

bool ReadRecordCount(const std::string &dataFileName, int recordLength, const FieldLayout &layout,
                     std::int32_t &recordCount, std::string &errorText, PriceFileCache &cache) {
    BinaryPriceFile file;
    return file.open(dataFileName, recordLength, layout, errorText, cache) &&
           file.readRecordCount(recordCount, errorText);
}

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LoadedBinarySeries.h"

#include "marketdata/BinaryPriceFile.h"

#include <algorithm>
#include <array>
#include <limits>
#include <new>

namespace winnow {

namespace {

// The header must reach past RecordCount at offsets 2 to 5, whatever the record length.
constexpr int HeaderCountEnd = 6;

// Windows outside the loaded records are read through a buffer of this many bytes.
constexpr std::size_t FileSliceSize = 32768;

// Positions past any possible file are past its end.
bool beyondAnyFile(std::int64_t position, int recordLength) {
    // Dividing the limit, rather than multiplying the position, keeps the test itself from
    // overflowing. A position that passes has a byte offset of at most half the 64-bit range.
    // recordLength must be at least 1, which the callers' own checks ensure before they get here.
    return position > std::numeric_limits<std::int64_t>::max() / 2 / recordLength;
}

} // namespace

bool readBinaryRecordCount(const ReadOnlyFile &file, int recordLength, std::int32_t &recordCount) {
    std::array<unsigned char, BinaryPriceFile::MaxRecordLength> header{};
    // The upper bound keeps the read inside the buffer: a longer record length still reads only
    // header.size() bytes.
    const std::size_t wanted =
        static_cast<std::size_t>(std::clamp(recordLength, HeaderCountEnd, int(header.size())));
    if (!file.isOpen() || file.readAt(0, header.data(), wanted) != wanted)
        return false;
    // Built byte by byte, lowest first, so the result does not depend on the machine's byte order:
    // 2C 01 00 00 gives 300.
    const std::uint32_t word = std::uint32_t(header[2]) | (std::uint32_t(header[3]) << 8) |
                               (std::uint32_t(header[4]) << 16) | (std::uint32_t(header[5]) << 24);
    recordCount = static_cast<std::int32_t>(word);
    return true;
}

void loadBinaryRecords(BinaryRecords &records, int recordLength, std::int64_t first,
                       std::int64_t count) {
    records.recordLength = recordLength;
    records.first = std::max<std::int64_t>(first, 0);
    records.bytes.clear();
    // The early returns below leave this true with no bytes held, so a later read gives nothing
    // from `first` on and goes to the file only for earlier positions.
    records.reachesEnd = true;
    if (recordLength < 1 || count <= 0 || beyondAnyFile(records.first, recordLength))
        return;
    const std::int64_t offset = records.first * recordLength;
    const std::int64_t available = records.file.size() - offset;
    if (available <= 0)
        return;
    // The extra record takes in a partial one at the end, and bounding count by the file's size
    // keeps the product below from overflowing. With 28-byte records, 100 bytes available and a
    // count of 10, this gives 4 records, then 100 bytes.
    const std::int64_t wantedRecords = std::min(count, available / recordLength + 1);
    const std::int64_t wanted = std::min(wantedRecords * recordLength, available);
    try {
        records.bytes.resize(static_cast<std::size_t>(wanted));
    } catch (const std::bad_alloc &) {
        // Too large to hold in memory: the windows are read from the file instead.
        records.bytes = std::string();
        // With no bytes held, read would otherwise take `first` for the end of the file.
        records.reachesEnd = false;
        return;
    }
    const std::size_t got = records.file.readAt(offset, records.bytes.data(), records.bytes.size());
    // Only whole records are kept: 100 bytes read at length 28 leave 84, three records.
    records.bytes.resize(got - got % static_cast<std::size_t>(recordLength));
    // A read that came back short counts as the end too, whatever size the file reported.
    records.reachesEnd = static_cast<std::int64_t>(got) < wanted || wanted >= available;
}

std::int64_t LoadedBinarySeries::readFromFile(std::int64_t position, std::int64_t count,
                                              PriceWindow &window) const {
    const ReadOnlyFile &file = m_records->file;
    const int length = m_records->recordLength;
    if (!file.isOpen() || beyondAnyFile(position, length))
        return 0;
    std::array<unsigned char, FileSliceSize> buffer;
    // Whole records only, so none straddles two slices: at length 28 a slice is 1170 records,
    // 32760 bytes.
    const std::int64_t recordsPerSlice = static_cast<std::int64_t>(FileSliceSize) / length;
    std::int64_t read = 0;
    while (read < count) {
        const std::int64_t wanted = std::min(count - read, recordsPerSlice);
        const std::size_t got = file.readAt((position + read) * length, buffer.data(),
                                            static_cast<std::size_t>(wanted * length));
        const std::int64_t whole = static_cast<std::int64_t>(got) / length;
        for (std::int64_t i = 0; i < whole; ++i)
            window.emplace_back(decodePriceRecord(buffer.data() + i * length, length, m_layout));
        read += whole;
        // Records decoded before the short slice stay in the window and are counted.
        if (whole < wanted)
            break;
    }
    return read;
}

void decodeLoadedRecords(const BinaryRecords &records, const FieldLayout &layout,
                         std::vector<PriceRecord> &decoded) {
    const int length = records.recordLength;
    const auto count = static_cast<std::size_t>(records.loadedCount());
    // Sized once and filled in place: the loop then holds nothing but the decoding, for every
    // record of every row of a run.
    decoded.resize(count);
    const auto *data = reinterpret_cast<const unsigned char *>(records.bytes.data());
    const FieldLayout fields = layout;
    for (std::size_t i = 0; i < count; ++i)
        decoded[i] = decodePriceRecord(data + i * static_cast<std::size_t>(length), length, fields);
}

void LoadedBinarySeries::read(const RecordWindow &range, PriceWindow &window) {
    window.clear();
    const BinaryRecords &records = *m_records;
    const int length = records.recordLength;
    if (range.length <= 0 || length < 1)
        return;
    // As a read of the file: from record 1 at the earliest, whole records only, up to the
    // first record that cannot be read.
    std::int64_t position = std::max<std::int64_t>(range.first, 1);
    // Raising the start to 1 does not shorten the window: first -2 with length 5 reads records 1
    // to 5.
    std::int64_t remaining = range.length;
    if (beyondAnyFile(position, length))
        return;
    const std::int64_t loadedEnd = records.first + records.loadedCount();
    // Each turn serves one stretch, from memory or from the file. With records 100 to 149 loaded,
    // a window of 70 from 90 takes 10 from the file, 50 from memory, then 10 from the file unless
    // reachesEnd is set.
    while (remaining > 0) {
        if (position >= records.first && position < loadedEnd) {
            const std::int64_t take = std::min(remaining, loadedEnd - position);
            if (m_decoded) {
                // The vector is borrowed and indexed from records.first, so it must not be
                // refilled while this series is in use.
                const auto from = m_decoded->begin() + (position - records.first);
                window.insert(window.end(), from, from + take);
                position += take;
                remaining -= take;
                continue;
            }
            const unsigned char *data = reinterpret_cast<const unsigned char *>(
                records.bytes.data() + (position - records.first) * length);
            for (std::int64_t i = 0; i < take; ++i)
                window.emplace_back(decodePriceRecord(data + i * length, length, m_layout));
            position += take;
            remaining -= take;
            continue;
        }
        if (position >= loadedEnd && records.reachesEnd)
            return;
        // Before the loaded records the file read stops where they begin, so the next turn goes on
        // from memory.
        const std::int64_t take =
            position < records.first ? std::min(remaining, records.first - position) : remaining;
        const std::int64_t got = readFromFile(position, take, window);
        // Going on after a short read would leave a gap, with later records placed as if they
        // followed directly.
        if (got < take)
            return;
        position += take;
        remaining -= take;
    }
}

} // namespace winnow

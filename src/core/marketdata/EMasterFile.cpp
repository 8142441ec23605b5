// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/EMasterFile.h"

#include "marketdata/DirectoryIndexFile.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace winnow {

namespace {

// A 16-bit count reaches 65,535 records.
constexpr std::size_t MaximumBytes = EMasterFile::RecordSize * 65536;

// memcpy reads the four bytes at any alignment. NaN, infinities, zero and negative values all come
// back as 0.
float readDate(const unsigned char *bytes) {
    float value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return std::isfinite(value) && value > 0 ? value : 0.0f;
}

} // namespace

// Should two records share a file number, the first in file order wins.
const EMasterRecord *EMasterFile::find(int fileNumber) const {
    for (const EMasterRecord &record : records) {
        if (record.fileNumber == fileNumber)
            return &record;
    }
    return nullptr;
}

EMasterFile parseEMasterFile(std::string_view bytes) {
    EMasterFile file;
    file.found = true;
    if (bytes.size() < EMasterFile::RecordSize) {
        file.damaged = true;
        return file;
    }
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t claimed = readIndexUnsigned16(data);
    // One record's length is the header: 960 bytes give 960 / 192 - 1 = 4 issue records, and a
    // partial record at the end is dropped. The size check above keeps the subtraction from
    // wrapping below zero.
    const std::size_t available = bytes.size() / EMasterFile::RecordSize - 1;
    if (claimed > available)
        file.damaged = true;
    file.uncounted = claimed == 0 && available > 0;
    // A header claiming 10 with 4 available gives 4 and marks the file damaged; one claiming 0
    // with 4 available also gives 4, but as uncounted.
    const std::size_t count = file.uncounted ? available : std::min(claimed, available);
    file.records.reserve(count);
    for (std::size_t i = 1; i <= count; ++i) {
        // Counting from 1 steps over the header. The last field ends at 139 + 53 = 192, so no read
        // leaves the record.
        const unsigned char *record = data + i * EMasterFile::RecordSize;
        EMasterRecord entry;
        // A single byte, so file numbers stay within 0 to 255.
        entry.fileNumber = record[2];
        entry.symbol = zeroEndedText(record + 11, 14);
        entry.name = zeroEndedText(record + 32, 16);
        entry.firstDate = readDate(record + 64);
        entry.lastDate = readDate(record + 72);
        entry.fullName = zeroEndedText(record + 139, 53);
        file.records.push_back(std::move(entry));
    }
    return file;
}

EMasterFile readEMasterFile(const std::string &directory, FileOperations &files) {
    std::string bytes;
    if (!readDirectoryIndexFile(directory, "EMASTER", MaximumBytes, bytes, files)) {
        EMasterFile absent;
        absent.absence = indexFileAbsence(directory, "EMASTER", files);
        return absent;
    }
    return parseEMasterFile(bytes);
}

} // namespace winnow

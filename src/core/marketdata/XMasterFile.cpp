/*
 * Turns the bytes of an XMASTER file into a sorted list of issue records. readXMasterFile fetches
 * the bytes and hands them to parseXMasterFile, which checks the header, walks the fixed-size
 * records and drops the unusable ones. Two failures stay apart: when no bytes could be read found
 * stays false, while a bad header leaves found true and sets corrupted.
 */
#include "marketdata/XMasterFile.h"

#include "marketdata/DirectoryIndexFile.h"

#include <algorithm>
#include <bit>
#include <unordered_set>

namespace winnow {

namespace {

// A 16-bit count reaches 65,535 records.
constexpr std::size_t MaximumBytes = XMasterFile::RecordSize * 65536;

std::uint32_t readUnsigned32(const unsigned char *bytes) {
    return std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) |
           (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24);
}

} // namespace

float dateNumberOfYearMonthDay(std::uint32_t yearMonthDay) {
    if (yearMonthDay == 0)
        return 0;
    // Signed arithmetic lets a date before 1900 come out negative instead of wrapping. 20240315
    // gives 1240315, small enough for a float to hold exactly.
    return static_cast<float>(static_cast<std::int64_t>(yearMonthDay) - 19000000);
}

XMasterFile parseXMasterFile(std::string_view bytes) {
    XMasterFile file;
    file.found = true;
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    if (bytes.size() < XMasterFile::RecordSize || data[2] != 'X' || data[3] != 'M') {
        file.corrupted = true;
        return file;
    }
    file.claimed = static_cast<int>(readIndexUnsigned16(data + 10));
    // The size check above guarantees one whole record, so taking off the header cannot wrap below
    // zero. 1000 bytes give 1000 / 150 - 1 = 5 records; a header that claims 8 then leaves count
    // at 5 and skipped at 3.
    const std::size_t available = bytes.size() / XMasterFile::RecordSize - 1;
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(file.claimed), available);
    file.skipped = file.claimed - static_cast<int>(count);

    std::unordered_set<int> numbers;
    file.records.reserve(count);
    for (std::size_t i = 1; i <= count; ++i) {
        const unsigned char *record = data + i * XMasterFile::RecordSize;
        XMasterRecord entry;
        entry.fileNumber = static_cast<int>(readIndexUnsigned16(record + 65));
        entry.fieldCount = std::popcount(record[70]);
        // The insert stands last so that a record refused for its field bits does not claim its
        // number: a later usable record with the same number is still taken.
        if (entry.fileNumber == 0 || entry.fieldCount == 0 ||
            !numbers.insert(entry.fileNumber).second) {
            ++file.skipped;
            continue;
        }
        entry.recordLength = 4 * entry.fieldCount;
        entry.periodicity = record[62];
        entry.symbol = zeroEndedText(record + 1, 15);
        entry.name = zeroEndedText(record + 16, 46);
        entry.firstDate = dateNumberOfYearMonthDay(readUnsigned32(record + 108));
        entry.lastDate = dateNumberOfYearMonthDay(readUnsigned32(record + 116));
        file.records.push_back(std::move(entry));
    }
    std::sort(
        file.records.begin(), file.records.end(),
        [](const XMasterRecord &a, const XMasterRecord &b) { return a.fileNumber < b.fileNumber; });
    return file;
}

XMasterFile readXMasterFile(const std::string &directory, FileOperations &files) {
    std::string bytes;
    if (!readDirectoryIndexFile(directory, "XMASTER", MaximumBytes, bytes, files))
        return {};
    return parseXMasterFile(bytes);
}

} // namespace winnow

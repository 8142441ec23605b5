// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/XMasterFile.h"

#include "marketdata/DirectoryIndexFile.h"

#include <algorithm>
#include <bit>
#include <unordered_set>

namespace winnow {

namespace {

// A 16-bit count reaches 65,535 records.
constexpr std::size_t MaximumBytes = XMasterFile::RecordSize * 65536;

// The value is put together byte by byte, so neither the machine's byte order nor the alignment of
// the field matters. Each byte is widened before its shift, which keeps a high top byte out of a
// signed int's sign bit. The bytes 01 02 00 00 give 1 + 2 * 256 = 513.
std::uint32_t readUnsigned32(const unsigned char *bytes) {
    return std::uint32_t(bytes[0]) | (std::uint32_t(bytes[1]) << 8) |
           (std::uint32_t(bytes[2]) << 16) | (std::uint32_t(bytes[3]) << 24);
}

} // namespace

float dateNumberOfYearMonthDay(std::uint32_t yearMonthDay) {
    if (yearMonthDay == 0)
        return 0;
    // The subtraction is signed, so a value below 19000000 turns negative instead of wrapping
    // round. 20240315 becomes 1240315, and 19991231 becomes 991231.
    return static_cast<float>(static_cast<std::int64_t>(yearMonthDay) - 19000000);
}

bool isYearMonthDayOrZero(std::uint32_t yearMonthDay) {
    if (yearMonthDay == 0)
        return true;
    const std::uint32_t year = yearMonthDay / 10000;
    // For 20240315 the first division leaves 202403, whose last two digits are the month, 3.
    const std::uint32_t month = yearMonthDay / 100 % 100;
    const std::uint32_t day = yearMonthDay % 100;
    // The filler 0xFFFFFFFF fails here: 4294967295 / 10000 is 429496, far above year 9999.
    return year >= 1900 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

namespace {

// A date field as a date number, or 0 and valid false when it holds no date.
float readDate(const unsigned char *bytes, bool &valid) {
    const std::uint32_t yearMonthDay = readUnsigned32(bytes);
    valid = isYearMonthDayOrZero(yearMonthDay);
    // A field of 0 also gives 0 but stays valid, so only the flag tells "no date given" from "not
    // a date".
    return valid ? dateNumberOfYearMonthDay(yearMonthDay) : 0.0f;
}

} // namespace

XMasterFile parseXMasterFile(std::string_view bytes) {
    XMasterFile file;
    file.found = true;
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    // The size is tested first, so the signature and the count at offset 10 are read only when a
    // whole header is there. found stays true for a corrupted file.
    if (bytes.size() < XMasterFile::RecordSize || data[2] != 'X' || data[3] != 'M') {
        file.corrupted = true;
        return file;
    }
    file.claimed = static_cast<int>(readIndexUnsigned16(data + 10));
    // Only whole records count: 400 bytes hold two, the header and one issue. The size check above
    // keeps the subtraction from wrapping below zero.
    const std::size_t available = bytes.size() / XMasterFile::RecordSize - 1;
    file.uncounted = file.claimed == 0 && available > 0;
    // With 10 claimed and 7 available, 7 are read and 3 start off as skipped. Records beyond a
    // non-zero claim are not read.
    const std::size_t count =
        file.uncounted ? available
                       : std::min<std::size_t>(static_cast<std::size_t>(file.claimed), available);
    file.skipped = file.uncounted ? 0 : file.claimed - static_cast<int>(count);

    std::unordered_set<int> numbers;
    file.records.reserve(count);
    for (std::size_t i = 1; i <= count; ++i) {
        const unsigned char *record = data + i * XMasterFile::RecordSize;
        XMasterRecord entry;
        entry.fileNumber = static_cast<int>(readIndexUnsigned16(record + 65));
        entry.fieldCount = std::popcount(record[70]);
        // The insertion comes last on purpose: a record rejected for having no fields does not use
        // up its file number, so a later record with that number can still be taken.
        if (entry.fileNumber == 0 || entry.fieldCount == 0 ||
            !numbers.insert(entry.fileNumber).second) {
            ++file.skipped;
            continue;
        }
        entry.recordLength = 4 * entry.fieldCount;
        entry.periodicity = record[62];
        entry.symbol = zeroEndedText(record + 1, 15);
        entry.name = zeroEndedText(record + 16, 46);
        entry.firstDate = readDate(record + 108, entry.firstDateValid);
        entry.lastDate = readDate(record + 116, entry.lastDateValid);
        // An undated record is counted but still kept.
        if (!entry.firstDateValid || !entry.lastDateValid)
            ++file.undatedRecords;
        file.records.push_back(std::move(entry));
    }
    // File numbers are unique by now, so the unstable sort can give only one order.
    std::sort(
        file.records.begin(), file.records.end(),
        [](const XMasterRecord &a, const XMasterRecord &b) { return a.fileNumber < b.fileNumber; });
    return file;
}

XMasterFile readXMasterFile(const std::string &directory, FileOperations &files) {
    std::string bytes;
    if (!readDirectoryIndexFile(directory, "XMASTER", MaximumBytes, bytes, files)) {
        XMasterFile absent;
        absent.absence = indexFileAbsence(directory, "XMASTER", files);
        return absent;
    }
    return parseXMasterFile(bytes);
}

} // namespace winnow

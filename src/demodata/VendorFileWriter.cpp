// SPDX-License-Identifier: GPL-3.0-or-later
#include "demodata/VendorFileWriter.h"

#include "app/AsciiCase.h"
#include "app/AtomicFileWriter.h"
#include "marketdata/Mbf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace winnow::demodata {

namespace {

// Converts value to its four MBF bytes and lays them at offset. Like the other put helpers it
// overwrites in place and does not grow the string, so bytes must already reach past the field's
// end.
void putMbf(std::string &bytes, std::size_t offset, float value) {
    unsigned char word[4];
    ieeeToMbf(value, word);
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>(word[i]);
}

// Writes the low byte first whatever the host's byte order. Shifting an unsigned copy keeps
// negative values well defined. For example 751 (0x2EF) becomes EF 02 00 00.
void putInt32(std::string &bytes, std::size_t offset, std::int32_t value) {
    const auto word = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((word >> (8 * i)) & 0xFFu);
}

// Copies text into a blank-padded field of width bytes, cutting it when longer.
void putPadded(std::string &bytes, std::size_t offset, std::size_t width, const std::string &text) {
    for (std::size_t i = 0; i < width; ++i)
        bytes[offset + i] = i < text.size() ? text[i] : ' ';
}

// Picks one quantity of a record by its field name, ignoring case, so lower-case names and the
// upper-case ones of a layout file select alike.
float quantity(const PriceRecord &record, const std::string &name) {
    const std::string lower = asciiLowerCase(name);
    if (lower == "date")
        return record.Date;
    if (lower == "time")
        return record.Time;
    if (lower == "open")
        return record.Open;
    if (lower == "high")
        return record.High;
    if (lower == "low")
        return record.Low;
    if (lower == "close")
        return record.Close;
    if (lower == "vol")
        return record.Vol;
    if (lower == "oi")
        return record.Oi;
    // An unknown name still yields a value, so it takes up its four bytes and the fields after it
    // keep their positions.
    return 0;
}

std::string upper(const std::string &text) {
    std::string result = text;
    for (char &c : result) {
        // Only ASCII letters change; every other byte passes through, independent of the locale.
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

// A number as a text price file holds it: whole numbers without decimals, others with up to
// four decimals and no trailing zeros.
std::string formatNumber(float value) {
    // The largest float has 39 digits before the point; with sign, point, four decimals and the
    // terminator it still fits.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(value));
    std::string text = buffer;
    // Zeros are stripped only when there is a point, and stripping stops at it, so the zeros of a
    // whole number survive: 12.5 goes from "12.5000" to "12.5", and 100 from "100.0000" through
    // "100." to "100".
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    return text;
}

} // namespace

bool writeFileAtomically(const std::string &path, const std::string &bytes,
                         std::string &errorText) {
    std::string reason;
    if (AtomicFileWriter::write(path, bytes, &reason))
        return true;
    // errorText is touched only on failure; the writer's reason is appended when it gave one.
    errorText = "Cannot write " + path + (reason.empty() ? "" : ": " + reason);
    return false;
}

FieldNames standardFieldNames(int fieldCount) {
    switch (fieldCount) {
    case 5:
        return {"date", "open", "high", "low", "close"};
    case 6:
        return {"date", "open", "high", "low", "close", "vol"};
    case 7:
        return {"date", "open", "high", "low", "close", "vol", "oi"};
    case 8:
        return {"date", "time", "open", "high", "low", "close", "vol", "oi"};
    // Any other count gives an empty list, not an error, so a caller passing a variable count has
    // to check for it.
    default:
        return {};
    }
}

std::string encodeFieldLayoutFile(const FieldNames &names) {
    std::string text;
    for (const std::string &name : names) {
        text += '"';
        text += upper(name);
        text += "\"\n";
    }
    return text;
}

// Resolves the names to values, record by record, and leaves the byte layout to
// encodeBinaryPriceFileFields.
std::string encodeBinaryPriceFile(const std::vector<PriceRecord> &records, const FieldNames &names,
                                  int recordLength, std::optional<std::int32_t> headerRecordCount) {
    std::vector<std::vector<float>> fields;
    fields.reserve(records.size());
    for (const PriceRecord &record : records) {
        std::vector<float> values;
        for (const std::string &name : names)
            values.push_back(quantity(record, name));
        fields.push_back(std::move(values));
    }
    // Has to be settled here, since the function called below does not treat 0 as a default. Seven
    // names give 28 bytes.
    if (recordLength == 0)
        recordLength = 4 * static_cast<int>(names.size());
    return encodeBinaryPriceFileFields(fields, recordLength, headerRecordCount);
}

std::string encodeBinaryPriceFileFields(const std::vector<std::vector<float>> &records,
                                        int recordLength,
                                        std::optional<std::int32_t> headerRecordCount) {
    // The header is one record long and its count occupies bytes 2 to 5, so a slot is never
    // shorter than 6 bytes. The same length spaces the records, so a smaller recordLength widens
    // them too.
    const std::size_t length = static_cast<std::size_t>(recordLength > 6 ? recordLength : 6);
    std::string bytes((records.size() + 1) * length, '\0');
    // The count includes the header's own slot: 750 records are stored as 751. A caller's
    // headerRecordCount replaces it unchecked, which lets a fixture disagree with the real size.
    putInt32(bytes, 2, headerRecordCount.value_or(static_cast<std::int32_t>(records.size() + 1)));
    for (std::size_t r = 0; r < records.size(); ++r) {
        const std::size_t start = (r + 1) * length;
        // Only fields that fit whole are written. With length 28 the field at index 6 ends exactly
        // at 28 and is kept, while index 7 would need 32 and is dropped. This keeps a record from
        // running into the next one or past the end of the string.
        for (std::size_t f = 0; f < records[r].size() && 4 * f + 4 <= length; ++f)
            putMbf(bytes, start + 4 * f, records[r][f]);
    }
    return bytes;
}

// Slot 0 is the header and entry i goes to slot i + 1, so the first entry starts at byte 53. Bytes
// that no statement sets stay zero.
std::string encodeMasterFile(const std::vector<MasterEntry> &entries, int headerCount) {
    constexpr std::size_t RecordSize = 53;
    std::string bytes((entries.size() + 1) * RecordSize, '\0');
    // Any negative headerCount means the real number of entries. The count has a single byte, so
    // 255 is the highest it can state.
    bytes[0] =
        static_cast<char>(headerCount < 0 ? entries.size() : static_cast<std::size_t>(headerCount));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const MasterEntry &entry = entries[i];
        const std::size_t start = (i + 1) * RecordSize;
        bytes[start + 0] = static_cast<char>(entry.fileNumber);
        bytes[start + 3] = static_cast<char>(entry.recordLength);
        bytes[start + 4] = static_cast<char>(entry.fieldCount);
        putPadded(bytes, start + 7, 16, entry.name);
        // Dates are MBF singles here, unlike in EMASTER, which holds IEEE singles.
        putMbf(bytes, start + 25, entry.firstDate);
        putMbf(bytes, start + 29, entry.lastDate);
        bytes[start + 33] = entry.periodicity;
        putPadded(bytes, start + 36, 14, entry.symbol);
    }
    return bytes;
}

namespace {

// Copies text into a zero-padded field of width bytes, cutting it when longer.
void putZeroPadded(std::string &bytes, std::size_t offset, std::size_t width,
                   const std::string &text) {
    // Text that fills the whole width leaves no zero behind it, so the field is not always a
    // terminated string.
    for (std::size_t i = 0; i < width; ++i)
        bytes[offset + i] = i < text.size() ? text[i] : '\0';
}

void putUnsigned16(std::string &bytes, std::size_t offset, unsigned value) {
    bytes[offset] = static_cast<char>(value & 0xFFu);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFFu);
}

// Copies the IEEE bit pattern unchanged, then lets putInt32 fix the byte order. Not
// interchangeable with putMbf, whose four bytes encode the same number differently.
void putFloat(std::string &bytes, std::size_t offset, float value) {
    std::uint32_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    putInt32(bytes, offset, static_cast<std::int32_t>(word));
}

// Turns a YYYMMDD date number into YYYYMMDD: 1240102 + 19000000 = 20240102. Such numbers lie below
// 2^24, so a float holds them exactly. Zero, used for an issue without records, stays 0 instead of
// becoming 19000000.
std::uint32_t yearMonthDay(float dateNumber) {
    return dateNumber > 0 ? static_cast<std::uint32_t>(dateNumber) + 19000000u : 0u;
}

} // namespace

std::string encodeEMasterFile(const std::vector<EMasterEntry> &entries, int headerCount) {
    constexpr std::size_t RecordSize = 192;
    std::string bytes((entries.size() + 1) * RecordSize, '\0');
    const unsigned count = headerCount < 0 ? static_cast<unsigned>(entries.size())
                                           : static_cast<unsigned>(headerCount);
    putUnsigned16(bytes, 0, count);
    // Gathered over all entries because they need not be sorted by number; it goes into the header
    // after the loop and stays 0 when there are no entries.
    int highest = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const EMasterEntry &entry = entries[i];
        const std::size_t start = (i + 1) * RecordSize;
        bytes[start] = '6';
        bytes[start + 1] = '6';
        bytes[start + 2] = static_cast<char>(entry.fileNumber);
        bytes[start + 6] = static_cast<char>(entry.fieldCount);
        bytes[start + 9] = ' ';
        putZeroPadded(bytes, start + 11, 14, entry.symbol);
        putZeroPadded(bytes, start + 32, 16, entry.name);
        bytes[start + 60] = entry.periodicity;
        putFloat(bytes, start + 64, entry.firstDate);
        putFloat(bytes, start + 72, entry.lastDate);
        // The first date is stored a second time, as a YYYYMMDD integer beside the single at
        // offset 64. Both come from the same value, so they agree.
        putInt32(bytes, start + 126, static_cast<std::int32_t>(yearMonthDay(entry.firstDate)));
        // 139 + 53 = 192, so this field ends exactly at the record's end; widening it would
        // overwrite the next record.
        putZeroPadded(bytes, start + 139, 53, entry.fullName);
        highest = std::max(highest, entry.fileNumber);
    }
    putUnsigned16(bytes, 2, static_cast<unsigned>(highest));
    return bytes;
}

std::string encodeXMasterFile(const std::vector<XMasterEntry> &entries, int headerCount) {
    constexpr std::size_t RecordSize = 150;
    std::string bytes((entries.size() + 1) * RecordSize, '\0');
    bytes[0] = static_cast<char>(0x5D);
    bytes[1] = static_cast<char>(0xFE);
    bytes[2] = 'X';
    bytes[3] = 'M';
    const unsigned count = headerCount < 0 ? static_cast<unsigned>(entries.size())
                                           : static_cast<unsigned>(headerCount);
    // The same count is stored at both offsets, so a headerCount override changes the two
    // together.
    putUnsigned16(bytes, 10, count);
    putUnsigned16(bytes, 14, count);
    // Starting at 255 makes an empty file store 256 at offset 18, the first number beyond the
    // single-byte range. With entries 256 to 300 it stores 301.
    int highest = 255;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const XMasterEntry &entry = entries[i];
        const std::size_t start = (i + 1) * RecordSize;
        bytes[start] = 1;
        putZeroPadded(bytes, start + 1, 15, entry.symbol);
        putZeroPadded(bytes, start + 16, 46, entry.name);
        bytes[start + 62] = entry.periodicity;
        // Two bytes, since the numbers listed here exceed what one byte holds.
        putUnsigned16(bytes, start + 65, static_cast<unsigned>(entry.fileNumber));
        bytes[start + 70] = static_cast<char>(entry.fieldBits);
        bytes[start + 80] = entry.periodicity;
        // Dates are integers in this format, with the first date written at both 104 and 108.
        putInt32(bytes, start + 104, static_cast<std::int32_t>(entry.firstDate));
        putInt32(bytes, start + 108, static_cast<std::int32_t>(entry.firstDate));
        putInt32(bytes, start + 116, static_cast<std::int32_t>(entry.lastDate));
        highest = std::max(highest, entry.fileNumber);
    }
    putUnsigned16(bytes, 18, static_cast<unsigned>(highest + 1));
    return bytes;
}

std::string encodeQMasterFile(const std::vector<QMasterEntry> &entries, bool withEndRecord) {
    constexpr std::size_t RecordSize = 64;
    // There is no header slot here, so entry i starts at i * 64. No entries and no end record give
    // an empty string.
    const std::size_t recordCount = entries.size() + (withEndRecord ? 1 : 0);
    // Filled with blanks, not zeros as in the other master files, so unset bytes read as spaces.
    std::string bytes(recordCount * RecordSize, ' ');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QMasterEntry &entry = entries[i];
        const std::size_t start = i * RecordSize;
        putPadded(bytes, start + 4, 19, entry.name);
        bytes[start + 24] = entry.periodicity;
        putPadded(bytes, start + 45, 5, entry.code);
    }
    // The end mark sits where a name would start, in a slot of its own after the last entry.
    if (withEndRecord)
        putPadded(bytes, entries.size() * RecordSize + 4, 5, "99999");
    return bytes;
}

std::string encodeTextPriceFile(const std::vector<PriceRecord> &records, char separator,
                                const std::string &lineEnd) {
    std::string text;
    for (const PriceRecord &record : records) {
        text += formatNumber(record.Date);
        // Open, time and open interest are not part of this form. The date keeps its YYYMMDD
        // number, so 2024-01-02 appears as 1240102.
        for (float value : {record.High, record.Low, record.Close, record.Vol}) {
            text += separator;
            text += formatNumber(value);
        }
        text += lineEnd;
    }
    return text;
}

// Goes through the issues once, writing each one's price and layout files and collecting its
// master entry, then writes the master files with MASTER last. It stops at the first failure;
// files written by then stay, but no MASTER listing the new issues is written.
bool writeMetaStockDirectory(const std::string &directory,
                             const std::vector<MetaStockIssue> &issues, std::string &errorText,
                             bool extendedMasters) {
    std::vector<MasterEntry> entries;
    std::vector<EMasterEntry> extendedEntries;
    std::vector<XMasterEntry> beyondEntries;
    for (const MetaStockIssue &issue : issues) {
        const int recordLength = issue.recordLength != 0
                                     ? issue.recordLength
                                     : 4 * static_cast<int>(issue.fields.size());
        // One byte holds the file number in MASTER and EMASTER, so 255 is the dividing line.
        // Without extendedMasters every issue goes to MASTER, whatever its number.
        const bool beyond = extendedMasters && issue.fileNumber > 255;
        // The dates are taken by position, so records must be in date order. An issue without
        // records gets 0 for both.
        const float firstDate = issue.records.empty() ? 0.0f : issue.records.front().Date;
        const float lastDate = issue.records.empty() ? 0.0f : issue.records.back().Date;
        if (beyond) {
            XMasterEntry entry;
            entry.fileNumber = issue.fileNumber;
            // Sets the lowest bits, one per field: seven fields give (1 << 7) - 1 = 0x7F, eight
            // give 0xFF.
            entry.fieldBits = static_cast<unsigned char>((1u << issue.fields.size()) - 1u);
            entry.symbol = issue.symbol;
            entry.name = issue.name;
            entry.periodicity = issue.periodicity;
            entry.firstDate = yearMonthDay(firstDate);
            entry.lastDate = yearMonthDay(lastDate);
            beyondEntries.push_back(entry);
        } else {
            MasterEntry entry;
            entry.fileNumber = issue.fileNumber;
            entry.recordLength = recordLength;
            entry.fieldCount = static_cast<int>(issue.fields.size());
            entry.name = issue.name;
            entry.symbol = issue.symbol;
            entry.periodicity = issue.periodicity;
            entry.firstDate = firstDate;
            entry.lastDate = lastDate;
            entries.push_back(entry);
            // Collected even without extendedMasters; the list is then simply not written.
            EMasterEntry extended;
            extended.fileNumber = issue.fileNumber;
            extended.fieldCount = entry.fieldCount;
            extended.symbol = issue.symbol;
            extended.name = issue.name.substr(0, 16);
            // The full name is filled only when the 16-byte field cuts the name. A 20-character
            // name appears cut in one and whole in the other; a shorter one leaves this field
            // zero.
            extended.fullName = issue.name.size() > 16 ? issue.name : std::string();
            extended.periodicity = issue.periodicity;
            extended.firstDate = firstDate;
            extended.lastDate = lastDate;
            extendedEntries.push_back(extended);
        }

        const std::string base = directory + "/F" + std::to_string(issue.fileNumber);
        if (!writeFileAtomically(base + (beyond ? ".MWD" : ".DAT"),
                                 encodeBinaryPriceFile(issue.records, issue.fields, recordLength),
                                 errorText))
            return false;
        // The layout file is called .DOP for either kind of price file; writeLayoutFile alone
        // decides whether it is written.
        if (issue.writeLayoutFile &&
            !writeFileAtomically(base + ".DOP", encodeFieldLayoutFile(issue.fields), errorText))
            return false;
    }
    // XMASTER is written even when no issue is numbered above 255; it then consists of the header
    // alone.
    if (extendedMasters &&
        (!writeFileAtomically(directory + "/EMASTER", encodeEMasterFile(extendedEntries),
                              errorText) ||
         !writeFileAtomically(directory + "/XMASTER", encodeXMasterFile(beyondEntries), errorText)))
        return false;
    return writeFileAtomically(directory + "/MASTER", encodeMasterFile(entries), errorText);
}

} // namespace winnow::demodata

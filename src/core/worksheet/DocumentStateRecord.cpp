// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/DocumentStateRecord.h"

#include "worksheet/Sheet.h"
#include "worksheet/WorksheetDocument.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace winnow {

namespace {

// The option bytes after the reserved flag, in their order in the record.
constexpr std::array<DocumentOption, 6> RecordOptions{
    DocumentOption::Gridlines, DocumentOption::RowHeading, DocumentOption::ColumnHeading,
    DocumentOption::Zeros,     DocumentOption::Formulas,   DocumentOption::EnableProtection};

// The largest length the 16-bit prefix can state. write cuts a longer text to it, so the prefix
// and the bytes that follow agree.
constexpr std::size_t MaxTextLength = 0xFFFF;
constexpr int MaxRecordedNumber = 0x7FFF;

// Low byte first, whatever the machine's own byte order: 300 (0x012C) becomes the bytes 2C 01. The
// value must fit a signed 16-bit number, which is why write caps the row and the column before it
// calls.
void appendInt16(std::string &bytes, int value) {
    const auto bits = static_cast<std::uint16_t>(static_cast<std::int16_t>(value));
    bytes += static_cast<char>(bits & 0xFF);
    bytes += static_cast<char>(bits >> 8);
}

// Reads the record from front to back; every read checks that the bytes are there.
class RecordReader {
public:
    // Keeps a view and no copy, so the bytes must outlive the reader.
    explicit RecordReader(std::string_view bytes)
        : m_bytes(bytes) {}

    bool readByte(std::uint8_t &value) {
        if (m_position >= m_bytes.size())
            return false;
        value = static_cast<std::uint8_t>(m_bytes[m_position++]);
        return true;
    }

    bool readUint16(unsigned &value) {
        std::uint8_t low = 0;
        std::uint8_t high = 0;
        if (!readByte(low) || !readByte(high))
            return false;
        // The bytes 2C 01 give 0x2C | 0x01 << 8 = 300, the reverse of appendInt16.
        value = static_cast<unsigned>(low) | static_cast<unsigned>(high) << 8;
        return true;
    }

    bool readInt16(int &value) {
        unsigned bits = 0;
        if (!readUint16(bits))
            return false;
        // Going through the signed 16-bit type restores the sign: FF FF reads as -1 and not as
        // 65535, and read then refuses it as a row or column.
        value = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
        return true;
    }

    bool readText(std::string &text) {
        std::uint8_t shortLength = 0;
        if (!readByte(shortLength))
            return false;
        // The length byte 255 is a mark and not a length, so texts of 255 bytes or more use the
        // long form: 254 bytes start with FE, 255 bytes with FF FF 00.
        unsigned length = shortLength;
        if (shortLength == 0xFF && !readUint16(length))
            return false;
        // m_position never passes the size, so the subtraction cannot wrap, and a stated length
        // larger than what is left fails here before anything is taken.
        if (m_bytes.size() - m_position < length)
            return false;
        text = std::string(m_bytes.substr(m_position, length));
        m_position += length;
        return true;
    }

    bool atEnd() const { return m_position == m_bytes.size(); }

private:
    std::string_view m_bytes;
    std::size_t m_position = 0;
};

} // namespace

std::string DocumentStateRecord::write(const WorksheetDocument &document) {
    std::string bytes;
    bytes += static_cast<char>(document.reservedFlag());
    for (const DocumentOption option : RecordOptions)
        bytes += static_cast<char>(document.option(option) ? 1 : 0);
    const std::string text = document.reservedText().substr(0, MaxTextLength);
    if (text.size() < 0xFF) {
        bytes += static_cast<char>(text.size());
    } else {
        bytes += static_cast<char>(0xFF);
        bytes += static_cast<char>(text.size() & 0xFF);
        bytes += static_cast<char>(text.size() >> 8);
    }
    bytes += text;
    appendInt16(bytes, std::min(document.activeRow(), MaxRecordedNumber));
    appendInt16(bytes, std::min(document.activeColumn(), MaxRecordedNumber));
    return bytes;
}

bool DocumentStateRecord::read(std::string_view bytes, WorksheetDocument &document) {
    RecordReader reader(bytes);
    std::uint8_t reservedFlag = 0;
    if (!reader.readByte(reservedFlag))
        return false;
    // Options, text and position are collected in locals. The setters run after the last check,
    // which is how a refused record leaves the document alone.
    std::array<bool, RecordOptions.size()> options{};
    for (bool &option : options) {
        std::uint8_t value = 0;
        if (!reader.readByte(value) || value > 1)
            return false;
        option = value == 1;
    }
    std::string reservedText;
    int activeRow = 0;
    int activeColumn = 0;
    if (!reader.readText(reservedText) || !reader.readInt16(activeRow) ||
        !reader.readInt16(activeColumn) || !reader.atEnd())
        return false;
    // The signed read can yield zero or negative numbers, so the lower bounds need a test of their
    // own.
    if (activeRow < 1 || activeColumn < 1 || activeColumn > Sheet::MaxColumns)
        return false;

    document.setReservedFlag(reservedFlag);
    for (std::size_t index = 0; index < RecordOptions.size(); ++index)
        document.setOption(RecordOptions[index], options[index]);
    document.setReservedText(reservedText);
    document.setActiveCell(activeRow, activeColumn);
    return true;
}

} // namespace winnow

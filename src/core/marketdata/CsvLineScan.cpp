// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/CsvLineScan.h"

#include "marketdata/CsvLineEnds.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace winnow {

namespace {

bool isBlankLine(std::string_view line) {
    for (char c : line) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

} // namespace

// Out of the loop of addBlock, which it would crowd.
__attribute__((noinline)) void CsvLineScan::addLine(std::string_view text, bool tooLong) {
    // Line numbers matter up to the first data line.
    if (m_dataLines == 0)
        ++m_lineNumber;
    if (!tooLong && isBlankLine(text))
        return;
    if (m_dataLines++ == 0)
        m_firstDataLine = m_lineNumber;
    if (!tooLong && m_check.oneWay())
        m_check.addLine(text, m_fields);
}

std::size_t CsvLineScan::lineAfter(std::string_view block, std::size_t stop) {
    std::size_t next = stop + 1;
    if (block[stop] == '\r') {
        if (next < block.size() && block[next] == '\n')
            ++next;
        else if (next == block.size())
            m_afterReturn = true;
    }
    return next;
}

std::size_t CsvLineScan::finishCarried(std::string_view block, std::size_t start) {
    const std::size_t found = block.find_first_of("\r\n", start);
    const std::size_t stop = found == std::string_view::npos ? block.size() : found;
    const std::string_view piece = block.substr(start, stop - start);
    m_carriedTooLong = m_carriedTooLong || m_carried.size() + piece.size() > MaximumCsvLineBytes;
    if (m_carriedTooLong)
        m_carried.clear();
    else
        m_carried.append(piece);
    if (stop == block.size())
        return stop;
    addLine(m_carriedTooLong ? std::string_view() : std::string_view(m_carried), m_carriedTooLong);
    m_carried.clear();
    m_carriedTooLong = false;
    return lineAfter(block, stop);
}

CsvLineScan::QuickState CsvLineScan::quickState() const {
    return {m_dataLines,           m_check.m_rising,
            m_check.m_falling,     m_check.m_previousIsKey,
            m_check.m_previousKey, m_check.m_previousHead};
}

void CsvLineScan::storeQuickState(const QuickState &state) {
    // The key and head of the line before change only the general way.
    m_dataLines = state.dataLines;
    m_check.m_rising = state.rising;
    m_check.m_falling = state.falling;
    m_check.m_previousKey = state.previousKey;
}

inline bool CsvLineScan::takeQuickly(QuickState &state, const char *line, std::size_t length,
                                     char separator) {
    // The first data line is taken the general way, for its number.
    if (state.dataLines == 0)
        return false;
    // Out of order already: only counted.
    if (!state.rising && !state.falling)
        return length > MaximumCsvLineBytes || (length > 0 && line[0] != ' ' && line[0] != '\t');
    if (!state.previousIsKey || length < 10 || length > MaximumCsvLineBytes ||
        (length != 10 && line[10] != separator))
        return false;
    std::uint64_t head = 0;
    std::uint16_t day = 0;
    std::memcpy(&head, line, sizeof head);
    std::memcpy(&day, line + 8, sizeof day);
    if constexpr (std::endian::native == std::endian::little) {
        head = __builtin_bswap64(head);
        day = __builtin_bswap16(day);
    }
    const unsigned tens = static_cast<unsigned>(day >> 8) - '0';
    const unsigned units = static_cast<unsigned>(day & 0xFF) - '0';
    if (head != state.previousHead || tens > 9 || units > 9)
        return false;
    const std::uint64_t key = (state.previousKey & ~std::uint64_t(0xFFFF)) | day;
    state.rising = state.rising && key > state.previousKey;
    state.falling = state.falling && key < state.previousKey;
    state.previousKey = key;
    return true;
}

void CsvLineScan::addBlock(std::string_view block) {
    const char *const base = block.data();
    const std::size_t size = block.size();
    std::size_t start = 0;
    if (m_afterReturn) {
        m_afterReturn = false;
        if (size > 0 && base[0] == '\n')
            start = 1;
    }
    if (!m_carried.empty() || m_carriedTooLong) {
        start = finishCarried(block, start);
        if (start == size)
            return;
    }
    // The lines wholly in the block. The common ones are taken here, with what they change
    // held in locals: a data line once the dates are known to stray, and a line whose date
    // has the year and month of the date of the line before, taken by its key (see
    // CsvOrderCheck). Any other is taken the general way.
    const char separator = m_check.m_header->separator;
    QuickState state = quickState();
    std::uint16_t ends[CsvLineEndRoom];
    for (std::size_t stretch = 0; stretch < size; stretch += CsvLineEndStretch) {
        const std::size_t found =
            findCsvLineEnds(base + stretch, std::min(CsvLineEndStretch, size - stretch), ends);
        for (std::size_t i = 0; i < found; ++i) {
            const std::size_t stop = stretch + ends[i];
            // Before start: the line feed after a carriage return, or the end of the line
            // carried into this block.
            if (stop < start)
                continue;
            const char *const line = base + start;
            const std::size_t length = stop - start;
            if (takeQuickly(state, line, length, separator)) {
                ++state.dataLines;
            } else {
                storeQuickState(state);
                addLine(length <= MaximumCsvLineBytes ? std::string_view(line, length)
                                                      : std::string_view(),
                        length > MaximumCsvLineBytes);
                state = quickState();
            }
            start = lineAfter(block, stop);
        }
    }
    storeQuickState(state);
    if (start < size) {
        // No line end after start in this block: the line runs on.
        const std::string_view piece = block.substr(start);
        m_carriedTooLong = piece.size() > MaximumCsvLineBytes;
        if (!m_carriedTooLong)
            m_carried.assign(piece);
    }
}

void CsvLineScan::finish() {
    if (!m_carried.empty() || m_carriedTooLong)
        addLine(m_carriedTooLong ? std::string_view() : std::string_view(m_carried),
                m_carriedTooLong);
    m_carried.clear();
    m_carriedTooLong = false;
}

} // namespace winnow

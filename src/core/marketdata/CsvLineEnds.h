// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace winnow {

// The line ends of CSV text are found a stretch at a time: the line feeds and carriage returns
// of 64 bytes are marked with a few compares (32 bytes each where the processor allows) and
// their offsets written out in order, eight at a time without a branch for each. A reader
// then runs through the offsets, one line each, rather than calling a library search for every
// line or stepping through the marks bit by bit, whose branches go one way for one line and
// the other way for the next.
inline constexpr std::size_t CsvLineEndStretch = 4096;
// Room for the offsets of one stretch and the few written past them.
inline constexpr std::size_t CsvLineEndRoom = CsvLineEndStretch + 64;

// Writes the offsets (from bytes) of the line feeds and carriage returns among the `count`
// bytes at bytes (at most CsvLineEndStretch) into ends, in order, and returns how many there
// are. ends has room for CsvLineEndRoom offsets; those after the last found are left unset.
std::size_t findCsvLineEnds(const char *bytes, std::size_t count, std::uint16_t *ends);

// Calls onLineEnd(offset) for the offset of every line feed and carriage return of text, in
// order, until it returns false. Returns false when it was stopped so.
template <typename OnLineEnd> bool forEachCsvLineEnd(std::string_view text, OnLineEnd &&onLineEnd) {
    std::uint16_t ends[CsvLineEndRoom];
    for (std::size_t stretch = 0; stretch < text.size(); stretch += CsvLineEndStretch) {
        const std::size_t count = std::min(CsvLineEndStretch, text.size() - stretch);
        const std::size_t found = findCsvLineEnds(text.data() + stretch, count, ends);
        for (std::size_t i = 0; i < found; ++i) {
            if (!onLineEnd(stretch + ends[i]))
                return false;
        }
    }
    return true;
}

} // namespace winnow

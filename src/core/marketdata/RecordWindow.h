// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace winnow {

// Windows of records or lines counted back from the end of a price file.
//
// With C the count of a file (RecordCount of a binary file, the header record included;
// LineCount of a text file), the item e back is item C - 1 - e, and the window of n items
// ending e back is the n items from C - e - n on, read oldest first. A window whose first
// position lies before the first data item starts at the first data item instead and still
// reads n items; items past the end of the file are skipped by the readers.

// The first data item: record 1 of a binary file (record 0 is the header), line 0 of a text
// file.
inline constexpr std::int64_t FirstBinaryDataRecord = 1;
inline constexpr std::int64_t FirstTextDataLine = 0;

struct RecordWindow {
    std::int64_t first = 0;  // position of the first item to read
    std::int64_t length = 0; // number of items to read from there (never negative)

    bool operator==(const RecordWindow &) const = default;
};

// The window of `length` items ending `endBack` back in a file of `count` items, its first
// position clamped to firstDataItem. Computed in 64-bit arithmetic, so any 32-bit count,
// length and distance is safe. A negative length gives an empty window.
RecordWindow windowEndingBack(std::int64_t count, std::int64_t length, std::int64_t endBack,
                              std::int64_t firstDataItem);

// The same for binary files (first data item 1) and text files (first data line 0).
RecordWindow binaryRecordWindow(std::int64_t recordCount, std::int64_t length,
                                std::int64_t endBack);
RecordWindow textLineWindow(std::int64_t lineCount, std::int64_t length, std::int64_t endBack);

// The position of the single item `back` back (C - 1 - back), clamped to firstDataItem.
std::int64_t itemBack(std::int64_t count, std::int64_t back, std::int64_t firstDataItem);

} // namespace winnow

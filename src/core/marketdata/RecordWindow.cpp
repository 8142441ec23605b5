// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/RecordWindow.h"

#include <algorithm>

namespace winnow {

RecordWindow windowEndingBack(std::int64_t count, std::int64_t length, std::int64_t endBack,
                              std::int64_t firstDataItem) {
    RecordWindow window;
    // Clamped before the start is derived from it, so a negative length cannot push the start
    // forward.
    window.length = std::max<std::int64_t>(length, 0);
    // With count 5, length 10 and endBack 0, a binary file gives max(-5, 1) = 1; length stays 10,
    // so the window runs past record 4.
    window.first = std::max(count - endBack - window.length, firstDataItem);
    return window;
}

RecordWindow binaryRecordWindow(std::int64_t recordCount, std::int64_t length,
                                std::int64_t endBack) {
    return windowEndingBack(recordCount, length, endBack, FirstBinaryDataRecord);
}

RecordWindow textLineWindow(std::int64_t lineCount, std::int64_t length, std::int64_t endBack) {
    return windowEndingBack(lineCount, length, endBack, FirstTextDataLine);
}

std::int64_t itemBack(std::int64_t count, std::int64_t back, std::int64_t firstDataItem) {
    // Only the lower end is clamped: count 1 and back 0 with first data item 1 give 1, already
    // past the last item.
    return std::max(count - 1 - back, firstDataItem);
}

} // namespace winnow

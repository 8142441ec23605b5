#include "marketdata/RecordWindow.h"

#include <algorithm>

namespace winnow {

RecordWindow WindowEndingBack(std::int64_t count, std::int64_t length, std::int64_t endBack,
                              std::int64_t firstDataItem) {
    RecordWindow window;
    window.length = std::max<std::int64_t>(length, 0);
    window.first = std::max(count - endBack - window.length, firstDataItem);
    return window;
}

RecordWindow BinaryRecordWindow(std::int64_t recordCount, std::int64_t length,
                                std::int64_t endBack) {
    return WindowEndingBack(recordCount, length, endBack, FirstBinaryDataRecord);
}

RecordWindow TextLineWindow(std::int64_t lineCount, std::int64_t length, std::int64_t endBack) {
    return WindowEndingBack(lineCount, length, endBack, FirstTextDataLine);
}

std::int64_t ItemBack(std::int64_t count, std::int64_t back, std::int64_t firstDataItem) {
    return std::max(count - 1 - back, firstDataItem);
}

} // namespace winnow

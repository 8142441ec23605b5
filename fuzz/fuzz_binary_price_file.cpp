// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile binary price files: the first byte chooses the record length, the next five the
// Date, High, Low, Close and Vol positions; the rest is the file. The file is served from
// memory under an upper-case extension, so that its opening finds it by another spelling.
#include "MarketDataFuzzSupport.h"
#include "MemoryFileOperations.h"
#include "marketdata/BinaryPriceFile.h"
#include "marketdata/PriceFileCache.h"
#include "marketdata/RecordWindow.h"

#include <climits>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace winnow;
    if (size < 6)
        return 0;
    const int recordLength = static_cast<int>(data[0] % 80) - 4; // -4 to 75
    FieldLayout layout;
    layout.Date = static_cast<signed char>(data[1]) % 20;
    layout.High = static_cast<signed char>(data[2]) % 20;
    layout.Low = static_cast<signed char>(data[3]) % 20;
    layout.Close = static_cast<signed char>(data[4]) % 20;
    layout.Vol = static_cast<signed char>(data[5]) % 20;
    // No disk write per input.
    fuzzing::MemoryFileOperations files("/fuzz");
    files.setFile("F1.DAT", std::string_view(reinterpret_cast<const char *>(data) + 6, size - 6));
    PriceFileCache cache(files);

    BinaryPriceFile prices;
    std::string error;
    if (!prices.open(files.pathOf("F1.dat"), recordLength, layout, error, cache))
        return 0;
    fuzzing::require(recordLength >= 1 && recordLength <= BinaryPriceFile::MaxRecordLength);
    std::int32_t count = 0;
    if (!prices.readRecordCount(count, error))
        return 0;
    const std::int64_t held = static_cast<std::int64_t>(size - 6) / recordLength;
    for (std::int64_t endBack : {std::int64_t(0), std::int64_t(1), std::int64_t(5),
                                 std::int64_t(INT_MAX), std::int64_t(INT_MIN)}) {
        for (std::int64_t length : {std::int64_t(1), std::int64_t(40), std::int64_t(400)}) {
            const RecordWindow window = binaryRecordWindow(count, length, endBack);
            std::int64_t seen = 0;
            const std::int64_t read = prices.readWindow(window.first, window.length,
                                                        [&](const PriceRecord &) { ++seen; });
            fuzzing::require(read == seen && read <= window.length);
            fuzzing::require(read <= std::max<std::int64_t>(held - window.first, 0));
        }
    }
    PriceRecord record;
    for (std::int64_t k : {std::int64_t(0), std::int64_t(count) - 1, std::int64_t(count),
                           std::int64_t(INT_MAX) * 64, std::int64_t(LLONG_MAX)})
        prices.readRecord(k, record);
    return 0;
}

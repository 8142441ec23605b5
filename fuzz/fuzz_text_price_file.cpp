// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile text price files: every line and window must be what reading the file line by line
// gives, whole lines however long, and the checks must not fail on any content.
#include "MarketDataFuzzSupport.h"
#include "MemoryFileOperations.h"
#include "marketdata/RecordWindow.h"
#include "marketdata/TextModeInput.h"
#include "marketdata/TextPriceFile.h"

#include <algorithm>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace winnow;
    // The file is served from memory, to the reader and to the stream reading that it must
    // agree with: no disk write per input.
    fuzzing::MemoryFileOperations files("/fuzz");
    files.setFile("ISSUE.TXT", std::string_view(reinterpret_cast<const char *>(data), size));
    const std::string path = files.pathOf("ISSUE.TXT");

    std::vector<std::string> lines;
    if (std::FILE *input =
            size > 0 ? fmemopen(const_cast<std::uint8_t *>(data), size, "rb") : nullptr) {
        std::string line;
        while (readTextModeLine(input, SIZE_MAX, line))
            lines.push_back(line);
        std::fclose(input);
    }

    TextPriceFile prices;
    std::string error;
    const bool opened = prices.open("/fuzz/issue.txt", error, files);
    fuzzing::require(opened || !error.empty());
    if (!prices.load(path, files))
        return 0;
    fuzzing::require(prices.lineCount() == static_cast<std::int64_t>(lines.size()));
    for (std::int64_t k = prices.lineCount(); k-- > 0;)
        fuzzing::require(prices.line(k) == lines[static_cast<std::size_t>(k)]);
    for (std::int64_t endBack : {0, 1, 3, 40}) {
        const RecordWindow window = textLineWindow(prices.lineCount(), 7, endBack);
        std::int64_t expected = window.first;
        prices.forEachLine(window.first, window.length, [&](std::int64_t k, std::string_view text) {
            fuzzing::require(k == expected++);
            fuzzing::require(text == lines[static_cast<std::size_t>(k)]);
        });
        // The same lines the last first.
        const std::int64_t from = std::max<std::int64_t>(window.first, 0);
        std::int64_t last =
            std::max(from, std::min(window.first + window.length, prices.lineCount()));
        prices.forEachLineBack(window.first, window.length,
                               [&](std::int64_t k, std::string_view text) {
                                   fuzzing::require(k == --last);
                                   fuzzing::require(text == lines[static_cast<std::size_t>(k)]);
                               });
        fuzzing::require(last == from);
        prices.readWindow(window.first, window.length, [](const PriceRecord &) {});
    }
    PriceRecord record;
    prices.readLine(0, record);
    prices.readLine(prices.lineCount() - 1, record);
    return 0;
}

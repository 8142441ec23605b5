// Hostile text price files read as the engine reads them in a run: through the price file
// cache, whose second opening of an unchanged file reads only the windows' lines from the
// file by its line index. Every line, window and check must be what a plain reading gives.
#include "MarketDataFuzzSupport.h"
#include "MemoryFileOperations.h"
#include "marketdata/PriceFileCache.h"
#include "marketdata/RecordWindow.h"
#include "marketdata/TextPriceFile.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace winnow;
    // The file is served from memory: no disk write per input.
    fuzzing::MemoryFileOperations files("/fuzz");
    files.setFile("ISSUE.TXT", std::string_view(reinterpret_cast<const char *>(data), size));
    const std::string path = files.pathOf("ISSUE.TXT");

    TextPriceFile plain;
    std::string plainError;
    const bool plainOpened = plain.open(path, plainError, files);
    const bool plainLoaded = plain.load(path, files);

    PriceFileCache cache(files);
    for (int opening = 0; opening < 2; ++opening) {
        TextPriceFile cached;
        std::string error;
        const bool opened = cached.open(path, error, cache);
        fuzzing::require(opened == plainOpened && error == plainError);
        TextPriceFile loaded;
        fuzzing::require(loaded.load(path, cache) == plainLoaded);
        if (!plainLoaded)
            continue;
        fuzzing::require(loaded.lineCount() == plain.lineCount());
        for (std::int64_t k = 0; k < plain.lineCount() && k < 64; ++k)
            fuzzing::require(std::string(loaded.line(k)) == std::string(plain.line(k)));
        for (std::int64_t endBack : {0, 2, 17}) {
            const RecordWindow window = TextLineWindow(plain.lineCount(), 9, endBack);
            std::string fromPlain;
            std::string fromCache;
            plain.forEachLine(window.first, window.length,
                              [&](std::int64_t k, std::string_view text) {
                                  fromPlain += std::to_string(k) + ":" + std::string(text);
                              });
            loaded.forEachLine(window.first, window.length,
                               [&](std::int64_t k, std::string_view text) {
                                   fromCache += std::to_string(k) + ":" + std::string(text);
                               });
            fuzzing::require(fromPlain == fromCache);
            std::int64_t plainCount =
                plain.readWindow(window.first, window.length, [](const PriceRecord &) {});
            std::int64_t cachedCount =
                loaded.readWindow(window.first, window.length, [](const PriceRecord &) {});
            fuzzing::require(plainCount == cachedCount);
        }
    }
    return 0;
}

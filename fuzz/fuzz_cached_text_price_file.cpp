// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile text price files read as the engine reads them in a run: through the price file
// cache, whose second opening of an unchanged file reads only the windows' lines from the
// file by its line index. Every line, window and check must be what a plain reading gives.
#include "MarketDataFuzzSupport.h"
#include "MemoryFileOperations.h"
#include "marketdata/PriceFileCache.h"
#include "marketdata/RecordWindow.h"
#include "marketdata/TextPriceFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// What the plain reading gives for one of the windows the fuzzer compares: every line of the
// window with its number, and the window's count of data lines.
struct WindowReading {
    winnow::RecordWindow window;
    std::vector<std::pair<std::int64_t, std::string>> lines;
    std::int64_t dataLines = 0;
};

constexpr std::int64_t WindowEnds[] = {0, 2, 17};
constexpr std::int64_t LinesCompared = 64;

WindowReading readPlainWindow(const winnow::TextPriceFile &plain, std::int64_t endBack) {
    WindowReading reading;
    reading.window = winnow::textLineWindow(plain.lineCount(), 9, endBack);
    const auto [first, length] = reading.window;
    plain.forEachLine(first, length, [&](std::int64_t k, std::string_view text) {
        reading.lines.emplace_back(k, text);
    });
    reading.dataLines = plain.readWindow(first, length, [](const winnow::PriceRecord &) {});
    return reading;
}

// Whether the file gives the plain reading's lines and data line count for its window. The
// lines are compared as they come, so no copy of them is made.
bool readsAsPlain(const winnow::TextPriceFile &file, const WindowReading &plain) {
    const auto [first, length] = plain.window;
    std::size_t next = 0;
    bool same = true;
    file.forEachLine(first, length, [&](std::int64_t k, std::string_view text) {
        same = same && next < plain.lines.size() && plain.lines[next].first == k &&
               plain.lines[next].second == text;
        ++next;
    });
    return same && next == plain.lines.size() &&
           file.readWindow(first, length, [](const winnow::PriceRecord &) {}) == plain.dataLines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    using namespace winnow;
    // The file is served from memory: no disk write per input.
    fuzzing::MemoryFileOperations files("/fuzz");
    files.setFile("ISSUE.TXT", std::string_view(reinterpret_cast<const char *>(data), size));
    const std::string path = files.pathOf("ISSUE.TXT");

    // The plain reading, once: both openings through the cache must give the same.
    TextPriceFile plain;
    std::string plainError;
    const bool plainOpened = plain.open(path, plainError, files);
    const bool plainLoaded = plain.load(path, files);
    std::vector<std::string> plainLines;
    std::vector<WindowReading> plainWindows;
    if (plainLoaded) {
        for (std::int64_t k = 0; k < plain.lineCount() && k < LinesCompared; ++k)
            plainLines.emplace_back(plain.line(k));
        for (std::int64_t endBack : WindowEnds)
            plainWindows.push_back(readPlainWindow(plain, endBack));
    }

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
        for (std::size_t k = 0; k < plainLines.size(); ++k)
            fuzzing::require(loaded.line(static_cast<std::int64_t>(k)) == plainLines[k]);
        for (const WindowReading &window : plainWindows)
            fuzzing::require(readsAsPlain(loaded, window));
    }
    return 0;
}

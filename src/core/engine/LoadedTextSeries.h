// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/PriceSeries.h"
#include "marketdata/TextPriceFile.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace winnow {

// The lines of a text price file read whole into memory. A line is reached by walking from
// the nearest line reached before (or either end of the file), so the windows near the end
// that computations read cost only their own lines, not an index of the whole file. One
// thread at a time: the walk moves the file's cursor (the index of a run is parsed whole on
// the calling thread before the rows start).
class TextLines {
public:
    // Takes a file read whole (TextPriceFile::open or load without a cache).
    explicit TextLines(std::unique_ptr<TextPriceFile> file);

    std::int64_t lineCount() const { return m_lineCount; }
    // The text lasts as long as this object.
    std::string_view line(std::int64_t k) const { return m_file->line(k); }
    // The file's storage, for the next file to be read into; the lines are gone.
    std::string takeReadBuffer() { return m_file->takeReadBuffer(); }
    // The lines of [first, first + count), the last first; see TextPriceFile::forEachLineBack.
    void forEachLineBack(std::int64_t first, std::int64_t count,
                         const std::function<void(std::int64_t, std::string_view)> &onLine) const {
        m_file->forEachLineBack(first, count, onLine);
    }

private:
    std::unique_ptr<TextPriceFile> m_file;
    std::int64_t m_lineCount = 0;
};

// The lines of a text price file parsed once each, as the computations of one row or the
// windows of the index ask for them. Not to be shared between threads while lines are still
// being parsed; parseAll makes it read-only.
class ParsedTextLines {
public:
    explicit ParsedTextLines(const TextLines &lines)
        : m_lines(&lines)
        , m_first(lines.lineCount())
        , m_parsedFrom(lines.lineCount()) {}

    std::int64_t lineCount() const { return m_lines->lineCount(); }
    // Parses the lines of [first, end) not parsed before, each stretch of them in one walk.
    void parse(std::int64_t first, std::int64_t end);
    void parseAll() { parse(0, lineCount()); }
    // A line parsed before: its record, or nothing when it does not begin with its five
    // numbers.
    const std::optional<PriceRecord> &parsedRecord(std::int64_t k) const {
        return m_parsed[static_cast<std::size_t>(lineCount() - 1 - k)].record;
    }

private:
    struct Line {
        bool parsed = false;
        std::optional<PriceRecord> record;
    };
    // Makes room for the lines from k on.
    void hold(std::int64_t k);

    const TextLines *m_lines;
    // The lines from m_first to the end, the newest first: the computations read windows
    // near the end, so the lines before the earliest one asked for take no room, and room
    // for earlier lines is made at the back.
    std::int64_t m_first;
    std::vector<Line> m_parsed;
    // Every line from this one to the end is parsed, so that windows inside need no look at
    // their lines.
    std::int64_t m_parsedFrom;
};

// A text price file read from memory, counted back from a given line count: the lines a
// computation sees are exactly those a read of the file gives.
class LoadedTextSeries : public PriceSeries {
public:
    // Parses lines as they are asked for.
    LoadedTextSeries(ParsedTextLines &lines, std::int64_t lineCount)
        : m_lines(&lines)
        , m_readOnly(&lines)
        , m_lineCount(lineCount) {}
    // Reads lines all parsed before, from any thread.
    LoadedTextSeries(const ParsedTextLines &lines, std::int64_t lineCount)
        : m_readOnly(&lines)
        , m_lineCount(lineCount) {}

    std::int64_t count() const override { return m_lineCount; }
    std::int64_t firstDataItem() const override { return FirstTextDataLine; }
    void read(const RecordWindow &range, PriceWindow &window) override;
    std::optional<PriceRecord> itemAt(std::int64_t position) override;

private:
    // The lines of range that lie inside the file, [first, end), parsed; empty when none do.
    std::pair<std::int64_t, std::int64_t> linesInside(const RecordWindow &range);

    ParsedTextLines *m_lines = nullptr;
    const ParsedTextLines *m_readOnly;
    std::int64_t m_lineCount;
};

} // namespace winnow

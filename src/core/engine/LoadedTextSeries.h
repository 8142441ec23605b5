#pragma once

#include "engine/PriceSeries.h"
#include "marketdata/TextPriceFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace winnow {

// The lines of a text price file read whole into memory, each found once. Read-only once
// made, so any number of threads may read it.
class TextLines {
public:
    // Takes a file read whole (TextPriceFile::open or load without a cache).
    explicit TextLines(std::unique_ptr<TextPriceFile> file);

    std::int64_t lineCount() const { return static_cast<std::int64_t>(m_lines.size()); }
    std::string_view line(std::int64_t k) const { return m_lines[static_cast<std::size_t>(k)]; }

private:
    std::unique_ptr<TextPriceFile> m_file;
    std::vector<std::string_view> m_lines;
};

// The lines of a text price file parsed once each, as the computations of one row or the
// windows of the index ask for them. Not to be shared between threads while lines are still
// being parsed; parseAll makes it read-only.
class ParsedTextLines {
public:
    explicit ParsedTextLines(const TextLines &lines)
        : m_lines(&lines)
        , m_parsed(static_cast<std::size_t>(lines.lineCount())) {}

    std::int64_t lineCount() const { return m_lines->lineCount(); }
    // Line k's record, or nothing when it does not begin with its five numbers.
    const std::optional<PriceRecord> &record(std::int64_t k);
    void parseAll();
    // A line parsed before.
    const std::optional<PriceRecord> &parsedRecord(std::int64_t k) const {
        return m_parsed[static_cast<std::size_t>(k)].record;
    }

private:
    struct Line {
        bool parsed = false;
        std::optional<PriceRecord> record;
    };
    const TextLines *m_lines;
    std::vector<Line> m_parsed;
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

private:
    ParsedTextLines *m_lines = nullptr;
    const ParsedTextLines *m_readOnly;
    std::int64_t m_lineCount;
};

} // namespace winnow

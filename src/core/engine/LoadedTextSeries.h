#pragma once

#include "engine/PriceSeries.h"
#include "marketdata/TextPriceFile.h"

#include <cstdint>
#include <memory>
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

// A text price file read from memory, counted back from a given line count: the lines a
// computation sees are exactly those a read of the file gives.
class LoadedTextSeries : public PriceSeries {
public:
    LoadedTextSeries(const TextLines &lines, std::int64_t lineCount)
        : m_lines(&lines)
        , m_lineCount(lineCount) {}

    std::int64_t count() const override { return m_lineCount; }
    std::int64_t firstDataItem() const override { return FirstTextDataLine; }
    void read(const RecordWindow &range, PriceWindow &window) override;

private:
    const TextLines *m_lines;
    std::int64_t m_lineCount;
};

} // namespace winnow

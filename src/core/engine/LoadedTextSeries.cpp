#include "engine/LoadedTextSeries.h"

#include <algorithm>

namespace winnow {

TextLines::TextLines(std::unique_ptr<TextPriceFile> file)
    : m_file(std::move(file))
    , m_lineCount(m_file->lineCount()) {}

const std::optional<PriceRecord> &ParsedTextLines::record(std::int64_t k) {
    if (k < m_first) {
        // At least doubles the lines held, so that a walk towards the start costs linear time.
        const std::int64_t held = lineCount() - m_first;
        const std::int64_t first = std::max<std::int64_t>(0, std::min(k, m_first - held));
        m_parsed.insert(m_parsed.begin(), static_cast<std::size_t>(m_first - first), Line());
        m_first = first;
    }
    Line &line = m_parsed[static_cast<std::size_t>(k - m_first)];
    if (!line.parsed) {
        // A text computation starts with all quantities at 0; a line is used only when it
        // begins with its five numbers.
        PriceRecord parsed;
        if (ParseDataLine(m_lines->line(k), parsed) == 5)
            line.record = parsed;
        line.parsed = true;
    }
    return line.record;
}

void ParsedTextLines::parseAll() {
    for (std::int64_t k = 0; k < lineCount(); ++k)
        record(k);
}

void LoadedTextSeries::read(const RecordWindow &range, PriceWindow &window) {
    window.clear();
    const std::int64_t lines = m_readOnly->lineCount();
    const std::int64_t first = std::max<std::int64_t>(range.first, 0);
    if (range.length <= 0 || first >= lines)
        return;
    const std::int64_t end = range.length >= lines - first ? lines : first + range.length;
    window.reserve(static_cast<std::size_t>(end - first));
    for (std::int64_t k = first; k < end; ++k)
        window.push_back(m_lines ? m_lines->record(k) : m_readOnly->parsedRecord(k));
}

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LoadedTextSeries.h"

#include <algorithm>

namespace winnow {

TextLines::TextLines(std::unique_ptr<TextPriceFile> file)
    : m_file(std::move(file))
    , m_lineCount(m_file->lineCount()) {}

void ParsedTextLines::hold(std::int64_t k) {
    if (k >= m_first)
        return;
    // At least doubles the lines held, so that a walk towards the start costs linear time.
    const std::int64_t held = lineCount() - m_first;
    const std::int64_t first = std::max<std::int64_t>(0, std::min(k, m_first - held));
    m_parsed.resize(static_cast<std::size_t>(lineCount() - first));
    m_first = first;
}

void ParsedTextLines::parse(std::int64_t first, std::int64_t end) {
    first = std::max<std::int64_t>(first, 0);
    end = std::min(end, lineCount());
    if (first >= end || first >= m_parsedFrom)
        return;
    hold(first);
    const auto lineAt = [this](std::int64_t k) -> Line & {
        return m_parsed[static_cast<std::size_t>(lineCount() - 1 - k)];
    };
    for (std::int64_t k = first; k < end;) {
        if (lineAt(k).parsed) {
            ++k;
            continue;
        }
        std::int64_t stretchEnd = k + 1;
        while (stretchEnd < end && !lineAt(stretchEnd).parsed)
            ++stretchEnd;
        // A text computation starts with all quantities at 0; a line is used only when it
        // begins with its five numbers. A line the walk did not reach (a file cut short)
        // holds nothing.
        m_lines->forEachLineBack(k, stretchEnd - k,
                                 [&](std::int64_t number, std::string_view text) {
                                     PriceRecord parsed;
                                     if (ParseDataLine(text, parsed) == 5)
                                         lineAt(number).record = parsed;
                                 });
        for (; k < stretchEnd; ++k)
            lineAt(k).parsed = true;
    }
    if (end >= m_parsedFrom)
        m_parsedFrom = std::min(m_parsedFrom, first);
}

std::pair<std::int64_t, std::int64_t> LoadedTextSeries::linesInside(const RecordWindow &range) {
    const std::int64_t lines = m_readOnly->lineCount();
    const std::int64_t first = std::max<std::int64_t>(range.first, 0);
    if (range.length <= 0 || first >= lines)
        return {first, first};
    const std::int64_t end = range.length >= lines - first ? lines : first + range.length;
    if (m_lines)
        m_lines->parse(first, end);
    return {first, end};
}

void LoadedTextSeries::read(const RecordWindow &range, PriceWindow &window) {
    window.clear();
    const auto [first, end] = linesInside(range);
    window.reserve(static_cast<std::size_t>(end - first));
    for (std::int64_t k = first; k < end; ++k)
        window.push_back(m_readOnly->parsedRecord(k));
}

std::optional<PriceRecord> LoadedTextSeries::itemAt(std::int64_t position) {
    // The window of one line, as read reads it, without building the window.
    const auto [first, end] = linesInside({position, 1});
    if (first == end)
        return std::nullopt;
    return m_readOnly->parsedRecord(first);
}

} // namespace winnow

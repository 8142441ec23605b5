// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphs/SeriesTokenizer.h"

#include "engine/NumberText.h"

namespace winnow {

// Cuts the series by shrinking one view from the front, so no text is copied, and reads a token's
// leading number with 0 as the fallback.
std::optional<std::string_view> SeriesTokenizer::next() {
    std::size_t end = m_rest.find_first_of("\t\r");
    if (end == std::string_view::npos)
        return std::nullopt;
    std::string_view token = m_rest.substr(0, end);
    m_rest.remove_prefix(end + 1);
    return token;
}

float tokenValue(std::string_view token) {
    return leadingFloat(token).value_or(0.0f);
}

} // namespace winnow

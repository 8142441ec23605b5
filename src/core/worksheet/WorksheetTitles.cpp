// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/WorksheetTitles.h"

#include "app/AsciiCase.h"

namespace winnow {

// Makes lower-case worksheet titles; a requested title leaves m_counter as it is.
std::string WorksheetTitles::nextTitle(std::string_view requested) {
    if (!requested.empty())
        return lowerCase(requested);
    return lowerCase("Winnow" + std::to_string(m_counter++));
}

std::string WorksheetTitles::fileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    // A path ending in a slash gives an empty name, for which nextTitle generates a title.
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string WorksheetTitles::lowerCase(std::string_view text) {
    return asciiLowerCase(text);
}

} // namespace winnow

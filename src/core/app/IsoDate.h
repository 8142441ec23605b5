// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace winnow {

// A calendar date as YYYY-MM-DD gives it: what an as-of run is run as of. Comparisons go by
// the date.
struct IsoDate {
    int year = 0;
    int month = 0;
    int day = 0;

    // The date a YYYY-MM-DD text names (years 1 to 9999, a day its month has), or nothing.
    static std::optional<IsoDate> parse(std::string_view text);
    // YYYY-MM-DD.
    std::string text() const;

    auto operator<=>(const IsoDate &) const = default;
};

} // namespace winnow

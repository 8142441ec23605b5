#pragma once

#include "marketdata/CalendarDate.h"

#include <optional>
#include <string>
#include <string_view>

namespace winnow {

// The day a series date token names. The vendors' files count years from 1900 (YYYMMDD:
// 960102 is 2 January 1996, 1260817 is 17 August 2026); text files may also give the full
// year (19960102). Nothing when the token is no such date, or has fewer than five digits.
std::optional<CalendarDate> calendarDateOf(std::string_view token);

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CalendarDate.h"

#include <optional>
#include <string>
#include <string_view>

namespace winnow {

// The day a stored date names. The vendors' files, the worksheet's date columns and the series
// count years from 1900 (YYYMMDD: 960102 is 2 January 1996, 1260817 is 17 August 2026); text
// files may also give the full year (19960102). Nothing when the text is no such date, or has
// fewer than five digits. Blanks around the digits are allowed.
std::optional<CalendarDate> calendarDateOf(std::string_view token);

// Whether a column heading names a column of dates: the StartDate and EndDate columns that
// adding issues writes and the date signals make ("StartDate", "EndDate", in any case, with
// whatever follows, such as a period). Such a column is shown as dates; its cells keep the
// stored numbers.
bool isDateColumnHeading(std::string_view heading);

} // namespace winnow

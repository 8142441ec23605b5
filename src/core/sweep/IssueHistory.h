// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CalendarDate.h"
#include "app/FileOperations.h"
#include "worksheet/IssueRows.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace winnow {

class PriceFileCache;

// An issue's dated closes, oldest first, read once for a sweep: each record or line of its
// file that has a date and a close, its date read as the as-of runs read it (the digits of a
// text line, the date number of a binary or CSV record). A file that cannot be read leaves
// no records and says why.
struct IssueHistory {
    std::vector<CalendarDate> dates;
    std::vector<double> closes;
    std::string errorText;

    std::size_t size() const { return dates.size(); }
    // The first and the last day the issue traded; nothing without records.
    std::optional<CalendarDate> firstDate() const;
    std::optional<CalendarDate> lastDate() const;

    // The record an as-of run of the date ends at: the last one dated on or before it,
    // within AsOfTradingDays; nothing when the issue is not trading then.
    std::optional<std::size_t> recordAsOf(const CalendarDate &date) const;

    // The close `hold` records after the record as of the date over the close at it, minus 1,
    // in percent. Nothing when the issue is not trading then, when fewer than `hold` records
    // follow, or when the close at it is 0.
    std::optional<double> forwardReturn(const CalendarDate &date, int hold) const;
};

// Reads the history of the issue a worksheet row names (relative paths taken in base; CSV
// issues on their adjusted close when asked).
IssueHistory readIssueHistory(const IssueRow &row, const std::filesystem::path &base,
                              bool adjustedClose, PriceFileCache &cache);

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/ScreenReport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace winnow {

// Supplies the parts of a report that come from a screen and not from its worksheet: the request
// with name, date and steps, and afterwards the data summary. addScreenData overwrites the
// fingerprint and basis already in the report, so it has to run after the report is built.
WorksheetReportRequest screenReportRequest(const Screen &screen,
                                           const std::optional<CalendarDate> &asOf) {
    WorksheetReportRequest request;
    request.name = screen.name.empty() ? std::string("Screen") : screen.name;
    request.description = screen.description;
    if (asOf)
        request.asOf = isoDateText(*asOf);
    for (std::size_t step = 0; step < screen.steps.size(); ++step)
        request.steps.push_back(stepCommandLine(screen.steps[step], step == 0));
    return request;
}

void addScreenData(Report &report, const std::string &dataStamp) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (char character : dataStamp) {
        hash ^= static_cast<unsigned char>(character);
        hash *= 1099511628211ULL;
    }
    // Sixteen hexadecimal digits, padded with zeros, and the closing null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    // Counts newlines, so a stamp's last line adds to the number only if it ends in one.
    const auto files = std::count(dataStamp.begin(), dataStamp.end(), '\n');
    report.data.fingerprint = text;
    report.data.basis = "the sizes and times of the " + std::to_string(files) +
                        " data files the screen's steps read; dates of the records charted";
}

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CalendarDate.h"
#include "report/Report.h"
#include "report/WorksheetReport.h"
#include "screen/Screen.h"

#include <optional>
#include <string>

namespace winnow {

// The report's request for a run of a screen: named and described as the screen is, as of
// the run's date (none: the last record the charts read), its steps as the command lines that
// do the same, one a step.
WorksheetReportRequest screenReportRequest(const Screen &screen,
                                           const std::optional<CalendarDate> &asOf);

// Completes a screen run's report with the data it ran on: the number of data files its
// steps read and one hash of their sizes and times (the screen's data stamp, as
// screenDataStamp writes it).
void addScreenData(Report &report, const std::string &dataStamp);

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/Report.h"
#include "screen/Screen.h"
#include "sweep/ScreenSweep.h"

#include <string>

namespace winnow {

// What a sweep's report is made with besides the sweep: its periods (in index records) and
// the facts a worksheet's report takes from its request.
struct SweepReportRequest {
    int hold = 5;
    int every = 1;
    std::string source;
    std::string programVersion;
    std::string ranAt;
};

// The report of a sweep: the screen's name, description and steps; as of the sweep's last
// date; its table of dates (picks, mean and index returns, excess, hit rate) as the result;
// and the sweep's section: the picks per date, the compounded returns of the picks and of
// the index over the dates, and the summary's lines (sweepSummaryText).
Report buildSweepReport(const Screen &screen, const SweepResult &sweep,
                        const SweepReportRequest &request);

} // namespace winnow

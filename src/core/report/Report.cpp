// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/Report.h"

namespace winnow {

// Maps each report section to its fixed English heading through a switch without a default; a
// value outside the listed sections falls through to the empty text, so callers get a valid string
// and not null.
const char *sectionHeading(ReportSection section) {
    switch (section) {
    case ReportSection::Screen:
        return "Screen";
    case ReportSection::Steps:
        return "Steps";
    case ReportSection::Result:
        return "Result";
    case ReportSection::Picks:
        return "Picks";
    case ReportSection::Overview:
        return "All rows";
    case ReportSection::Changes:
        return "Changes since the previous run";
    case ReportSection::Sweep:
        return "Sweep";
    }
    return "";
}

} // namespace winnow

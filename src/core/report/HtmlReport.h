// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "report/Report.h"

#include <string>

namespace winnow {

// The report as one HTML5 page that needs nothing else: its styles, the charts as inline
// SVG and a small script are all in the file, and it loads nothing from anywhere. The table
// is complete as written; the script only sorts it when a heading is clicked. Narrow screens
// get the table scrolling on its own and the charts scaled to the width; printing starts
// each section on a new page and drops the sorting buttons. Every text from the worksheet is
// escaped and isolated in its own direction, so a name in a right-to-left script stays in its
// cell and a hostile one is shown as text.
//
// Opened with the query "?selftest", the page checks itself once loaded (every chart drawn,
// a click on the ranked column's heading sorts the rows, no script error) and writes what it
// found into the body's data-selftest attribute, for the tests that open it in a browser.
std::string htmlReport(const Report &report);

} // namespace winnow

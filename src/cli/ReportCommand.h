// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// report SHEET -o FILE.html|FILE.pdf [--paper a4|letter] [--charts N] [--column C]
// [--name TEXT] [--adjusted] [--threads N]: writes a report of a worksheet: its facts, its
// table in rank order, the picks' charts, the alpha-beta scatter and the histogram of the
// ranked column. Exit status 0 when written, 1 when the worksheet held more than a sheet does
// (nothing is written), 2 on usage errors and when the worksheet cannot be read or the file
// cannot be written.
int runReportCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                     std::ostream &err);

} // namespace winnow::cli

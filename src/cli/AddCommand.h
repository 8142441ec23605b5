// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// add --type TYPE DIR [--all | --issue K] [--as-index] [--start-date] [--no-end-date]
//     [--to SHEET] [--csv] -o OUT: lists a data directory and adds its issues to a worksheet,
// as the Add Issues dialogs do. Exit status 0 when issues were added, 1 when none were or
// some were left out, 2 on usage errors and when DIR, SHEET or OUT cannot be read or written.
int runAddCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                  std::ostream &err);

} // namespace winnow::cli

#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// add --type TYPE DIR [--all | --issue K] [--as-index] [--start-date] [--no-end-date]
//     [--to SHEET] [--csv] -o OUT: lists a data directory and adds its issues to a worksheet,
// as the Add Issues dialogs do.
int runAddCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                  std::ostream &err);

} // namespace winnow::cli

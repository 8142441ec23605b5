// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// rank SHEET --column C [--ascending] [--top N | --top-percent P] [--rank-order] [--csv]
//      [-o OUT]: sorts the rows by a column, as the Rank Selected Column dialog does.
int runRankCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                   std::ostream &err);

} // namespace winnow::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// signals SHEET --signal NAME[:PERIOD:DATAPOINTS]... [--current | --periods-ago N |
//         --difference N] [--index-row N] [--no] [--csv] -o OUT: adds one column per signal,
// as the Signals for Ranking dialog does.
int runSignalsCommand(const std::vector<std::string> &arguments, std::istream &in,
                      std::ostream &out, std::ostream &err);

} // namespace winnow::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// graph SHEET --type TYPE [--row R] [--width W --height H] -o OUT.svg: runs a graph
// command's operation on a worksheet file and writes the chart as an SVG drawing.
int runGraphCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                    std::ostream &err);

} // namespace winnow::cli

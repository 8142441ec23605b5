// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// op SHEET --op NAME [options]: runs one row operation of the driver on a worksheet file and
// writes the resulting worksheet, or for a graph operation its graph data, one
// "Name<TAB>value" line per field.
int runOpCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                 std::ostream &err);

} // namespace winnow::cli

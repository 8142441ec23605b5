// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// show SHEET [--csv]: prints a worksheet file as an aligned table or as CSV. Exit status 0
// when shown, 1 when the worksheet held more than a sheet does, 2 on usage errors and when the
// worksheet cannot be read or the table cannot be written.
int runShowCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                   std::ostream &err);

} // namespace winnow::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// list --type TYPE DIR: lists the issues a data directory offers, one line per entry with its
// cells joined by tabs; status texts go to the error stream. Exit status 0 when the listing
// completed, 1 when it did not, 2 on usage errors, when DIR cannot be read and when the
// list cannot be written.
int runListCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                   std::ostream &err);

} // namespace winnow::cli

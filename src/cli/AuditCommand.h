// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// audit --type TYPE DIR [--recursive [--follow-links]] | audit SHEET: reads every issue of a
// data directory, or every issue row of a worksheet, once and prints one tab-separated line
// per finding of the data audit: symbol, issue, check, ISO date, detail. Files that cannot be
// read are named on the error stream. Exit status 0 with or without findings (1 with
// --strict when there is any), 2 on usage errors and when DIR or SHEET cannot be read.
int runAuditCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                    std::ostream &err);

} // namespace winnow::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// demo DIR: writes the demo data set (DIR/MS, a MetaStock directory, DIR/ASCII and DIR/CSV,
// the same issues as text and CSV price files, and DIR/XMASTER, a MetaStock directory past the
// 255 issues of a MASTER). Exit status 0 when written; 2 on usage errors and when a directory
// or file of the set cannot be written, which is named on the error stream.
int runDemoCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                   std::ostream &err);

} // namespace winnow::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// export SHEET -o OUT.xlsx|OUT.csv [--format xlsx|csv]: writes a worksheet file as an XLSX
// workbook or as CSV for other programs, formulas computed. Exit status 0 when written, 1 when
// the worksheet held more than a sheet does (what fits is written), 2 on usage errors and when
// the worksheet cannot be read or the file cannot be written.
int runExportCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                     std::ostream &err);

} // namespace winnow::cli

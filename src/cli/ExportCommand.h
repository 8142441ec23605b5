#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// export SHEET -o OUT.xlsx|OUT.csv [--format xlsx|csv]: writes a worksheet file as an XLSX
// workbook or as CSV for other programs, formulas computed.
int runExportCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                     std::ostream &err);

} // namespace winnow::cli

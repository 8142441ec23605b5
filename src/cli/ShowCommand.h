#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// show SHEET [--csv]: prints a worksheet file as an aligned table or as CSV.
int runShowCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                   std::ostream &err);

} // namespace winnow::cli

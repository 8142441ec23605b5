#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// demo DIR: writes the demo data set (DIR/MS, a MetaStock directory, and DIR/ASCII, the same
// issues as text price files). Exit status 0 when written, 1 when it failed, 2 on usage errors.
int runDemoCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                   std::ostream &err);

} // namespace winnow::cli

#include "ShowCommand.h"

#include <ostream>

namespace winnow::cli {

int runShowCommand(const std::vector<std::string> &, std::istream &, std::ostream &, std::ostream &err)
{
    err << "winnow2-cli show: not available yet\n";
    return 2;
}

} // namespace winnow::cli

#include "DemoCommand.h"

#include "demodata/DemoDataGenerator.h"

#include <ostream>

namespace winnow::cli {

int runDemoCommand(const std::vector<std::string> &arguments, std::istream &, std::ostream &out,
                   std::ostream &err) {
    if (arguments.size() != 1 || arguments[0].empty() || arguments[0][0] == '-') {
        err << "usage: winnow2-cli demo DIR\n";
        return 2;
    }
    const std::string &directory = arguments[0];
    const demodata::DemoDataOptions options;
    std::string error;
    if (!demodata::GenerateDemoData(directory, options, error)) {
        err << "winnow2-cli demo: " << error << '\n';
        return 1;
    }
    out << "Wrote " << options.issueCount + 1 << " issues of " << options.recordCount
        << " daily records to " << directory << "/MS (MetaStock) and " << directory
        << "/ASCII (text)\n";
    return 0;
}

} // namespace winnow::cli

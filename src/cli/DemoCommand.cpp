// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoCommand.h"

#include "SharedOptions.h"
#include "demodata/DemoDataGenerator.h"

#include <ostream>

namespace winnow::cli {

// Takes one directory and an optional quiet flag, has generateDemoData write the set there, and
// reports on the error stream alone; the input and output streams stay unused. Arguments are
// settled first, so a usage error writes nothing.
int runDemoCommand(const std::vector<std::string> &arguments, std::istream &, std::ostream &,
                   std::ostream &err) {
    std::string directory;
    bool quiet = false;
    for (const std::string &argument : arguments) {
        // A directory counts only while none is set, so "demo a b" stops at b; an empty argument
        // or an unknown dash option ends in the same error.
        if (argument == "-q" || argument == "--quiet")
            quiet = true;
        else if (directory.empty() && !argument.empty() && argument[0] != '-')
            directory = argument;
        else
            return reportUsageError(err, "demo", "unexpected argument '" + argument + "'");
    }
    if (directory.empty())
        return reportUsageError(err, "demo", "DIR is needed");
    // The defaults also supply the counts in the closing message.
    const demodata::DemoDataOptions options;
    std::string error;
    if (!demodata::generateDemoData(directory, options, error)) {
        err << "winnow2-cli demo: " << error << '\n';
        return 2;
    }
    if (quiet)
        return 0;
    err << "Wrote " << options.issueCount + 1 << " issues of " << options.recordCount
        << " daily records to " << directory << "/MS (MetaStock), " << directory
        << "/ASCII (text) and " << directory << "/CSV (CSV), and " << options.largeIssueCount
        << " issues to " << directory << "/XMASTER (MetaStock with EMASTER and XMASTER)\n";
    return 0;
}

} // namespace winnow::cli

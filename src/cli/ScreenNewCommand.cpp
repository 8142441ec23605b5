// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArgumentReader.h"
#include "PipelineSupport.h"
#include "ScreenCommand.h"
#include "ScreenSupport.h"
#include "app/AtomicFileWriter.h"
#include "screen/ScreenFile.h"

#include <filesystem>
#include <ostream>
#include <system_error>

namespace winnow::cli {

namespace {

// Writes the template text of a screen file to standard output or to a new file. The arguments are
// read to the end first, so a usage problem is reported before any output, and a repeated -o keeps
// its last value. The quiet options are accepted and change nothing. The status is 0 once the text
// is written and 2 for a usage problem, an existing file or a failed write.
int runScreenNew(const std::vector<std::string> &arguments, std::istream &, std::ostream &out,
                 std::ostream &err) {
    std::string output = "-";
    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const std::string argument = reader.next();
        if (argument == "-o") {
            if (!reader.value(output))
                return screenUsageError(err, "new", "-o needs an output file");
        } else if (argument != "-q" && argument != "--quiet") {
            return screenUsageError(err, "new", "unexpected argument '" + argument + "'");
        }
    }
    const std::string text = ScreenFile::templateText();
    if (output == "-") {
        out << text;
        return flushStandardOutput(out, "screen new", err) ? 0 : 2;
    }
    // A template never takes the place of a screen the user has.
    std::error_code error;
    // The error argument keeps exists from throwing. A path that cannot be examined counts as
    // absent, and the write below is then tried and reports its own problem.
    if (std::filesystem::exists(output, error)) {
        err << "winnow2-cli screen new: " << output << " exists already\n";
        return 2;
    }
    std::string problem;
    if (!AtomicFileWriter::write(output, text, &problem)) {
        err << "winnow2-cli screen new: " << output << ": "
            << (problem.empty() ? std::string("cannot write the file") : problem) << '\n';
        return 2;
    }
    return 0;
}

} // namespace

ScreenSubcommand screenNewSubcommand() {
    return {"new",
            "winnow2-cli screen new [-o FILE]",
            "write a commented screen file to start from (default: standard output)",
            {{{"-o"}, "FILE", "the screen file to write; it must not exist yet"}},
            runScreenNew};
}

} // namespace winnow::cli

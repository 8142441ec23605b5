// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipelineSupport.h"
#include "ScreenCommand.h"
#include "ScreenSupport.h"

#include <ostream>

namespace winnow::cli {

namespace {

// Checks a screen file by loading it, without running a step. The operand is read first, then
// loadCheckedScreen either gives the screen or ends the command with 2; a valid one is answered
// with its number of steps unless quiet. screenCheckSubcommand offers this function to the screen
// command's table.
int runScreenCheck(const std::vector<std::string> &arguments, std::istream &, std::ostream &out,
                   std::ostream &err) {
    ScreenOperand operand;
    if (std::optional<std::string> problem = readScreenOperand(arguments, operand))
        return screenUsageError(err, "check", *problem);
    const std::optional<Screen> screen = loadCheckedScreen(operand.file, "check", err);
    if (!screen)
        return 2;
    if (!operand.quiet) {
        const std::size_t count = screen->steps.size();
        out << operand.file << ": a valid screen of " << count << (count == 1 ? " step" : " steps")
            << '\n';
    }
    // Output that could not be written turns even a valid screen into exit status 2.
    return flushStandardOutput(out, "screen check", err) ? 0 : 2;
}

} // namespace

ScreenSubcommand screenCheckSubcommand() {
    // The values follow the field order of ScreenSubcommand. The empty braces mean no options of
    // its own, so only the common ones pass the argument check.
    return {"check",
            "winnow2-cli screen check FILE",
            "check a screen file without running it (exit status 2 and every problem)",
            {},
            runScreenCheck};
}

} // namespace winnow::cli

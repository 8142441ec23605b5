// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipelineSupport.h"
#include "ScreenCommand.h"
#include "ScreenSupport.h"
#include "screen/ScreenFile.h"

#include <ostream>

namespace winnow::cli {

namespace {

// Prints a checked screen as command lines, one for each step, under comment lines with its name
// and, if it has one, its description. The paths are resolved before the steps are turned into
// text. Nothing is run.
int runScreenShow(const std::vector<std::string> &arguments, std::istream &, std::ostream &out,
                  std::ostream &err) {
    ScreenOperand operand;
    if (std::optional<std::string> problem = readScreenOperand(arguments, operand))
        return screenUsageError(err, "show", *problem);
    const std::optional<Screen> screen = loadCheckedScreen(operand.file, "show", err);
    if (!screen)
        return 2;
    out << "# " << screen->name << '\n';
    if (!screen->description.empty())
        out << "# " << screen->description << '\n';
    bool first = true;
    for (const ScreenStep &step : withPathsResolved(*screen).steps) {
        out << stepCommandLine(step, first) << '\n';
        // The flag stays true up to and including the first add or open step. For the steps open,
        // rank, rank the lines are made with true, false, false.
        first = first && step.command != "add" && step.command != "open";
    }
    return flushStandardOutput(out, "screen show", err) ? 0 : 2;
}

} // namespace

ScreenSubcommand screenShowSubcommand() {
    return {"show",
            "winnow2-cli screen show FILE",
            "print the steps as the command lines that do the same",
            {},
            runScreenShow};
}

} // namespace winnow::cli

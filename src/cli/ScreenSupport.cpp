// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenSupport.h"

#include "ScreenCommand.h"
#include "screen/ScreenCheck.h"
#include "screen/ScreenFile.h"

#include <ostream>

namespace winnow::cli {

// Holds what the screen subcommands share: reading a lone FILE operand, reporting usage problems,
// and loading a screen with its check. A subcommand reads its operand first, hands any problem to
// the usage report, and goes on to load the file only when there was none.
std::optional<std::string> readScreenOperand(const std::vector<std::string> &arguments,
                                             ScreenOperand &operand) {
    for (const std::string &argument : arguments) {
        if (argument == "-q" || argument == "--quiet")
            operand.quiet = true;
        else if (operand.file.empty() && !argument.empty() && argument[0] != '-')
            operand.file = argument;
        else
            return "unexpected argument '" + argument + "'";
    }
    if (operand.file.empty())
        return "FILE is needed";
    return std::nullopt;
}

// The usage text comes from the subcommand table by name. A name that matches no entry there
// prints the problem alone.
int screenUsageError(std::ostream &err, const std::string &subcommand, const std::string &problem) {
    err << "winnow2-cli screen " << subcommand << ": " << problem << '\n';
    for (const ScreenSubcommand &entry : screenSubcommands()) {
        if (entry.name == subcommand)
            err << "usage: " << entry.usage << '\n';
    }
    return 2;
}

std::optional<Screen> loadCheckedScreen(const std::string &file, const std::string &subcommand,
                                        std::ostream &err) {
    const std::string prefix = "winnow2-cli screen " + subcommand + ": ";
    ScreenFileResult read = ScreenFile::load(file);
    // A file that does not load gives one problem and ends here, since there is no screen to
    // check. The check below can give several.
    if (!read.screen) {
        err << prefix << read.problem.text(file) << '\n';
        return std::nullopt;
    }
    const CheckedScreen checked = checkScreen(*read.screen);
    for (const ScreenProblem &problem : checked.problems)
        err << prefix << problem.text(file) << '\n';
    if (!checked.valid())
        return std::nullopt;
    return read.screen;
}

} // namespace winnow::cli

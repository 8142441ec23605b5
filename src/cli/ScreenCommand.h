// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliCommand.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// One subcommand of `screen`: its name, its usage line ("winnow2-cli screen run FILE ..."),
// what it does, its options and the function that runs it (given the arguments after its
// name). A new subcommand is a function returning one of these, in a file of its own, and a
// line of screenSubcommands().
struct ScreenSubcommand {
    std::string name;
    std::string usage;
    std::string summary;
    std::vector<CliOption> options;
    CliCommandFunction run;
};

ScreenSubcommand screenRunSubcommand();
ScreenSubcommand screenCheckSubcommand();
ScreenSubcommand screenNewSubcommand();
ScreenSubcommand screenShowSubcommand();
ScreenSubcommand screenSweepSubcommand();

// Every subcommand of `screen`, in the order its help lists them.
const std::vector<ScreenSubcommand> &screenSubcommands();

// The usage text of `screen`: each subcommand's usage line, then notes.
std::string screenUsage();

// Every option of the subcommands, once each, for the command table.
std::vector<CliOption> screenOptions();

// screen SUBCOMMAND ...: runs the subcommand after checking its arguments against its own
// options. Exit status 0, 1 when a step failed, 2 on usage and file errors (a bad screen
// file writes nothing).
int runScreenCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                     std::ostream &err);

} // namespace winnow::cli

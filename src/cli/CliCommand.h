// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace winnow::cli {

// One subcommand of winnow2-cli: its arguments after the subcommand name, and the streams
// it prints to. Returns the process exit status (0 success, 1 failure, 2 usage error).
using CliCommandFunction = int (*)(const std::vector<std::string> &arguments, std::istream &in,
                                   std::ostream &out, std::ostream &err);

// One option of a subcommand, as its help lists it and as the command line is checked
// against it before the command runs.
struct CliOption {
    std::vector<std::string> names; // "-o", or "-q" and "--quiet"
    std::string value;              // the value's placeholder, such as "OUT"; empty for a flag
    std::string description;

    bool takesValue() const { return !value.empty(); }
};

// A subcommand: what the command list says of it, its usage text (printed with every usage
// error and by --help), its options and the function that runs it. Adding an option to a
// command means adding it here as well as reading it in the command.
struct CliCommand {
    std::string name;
    std::string summary;
    std::string usage; // "usage: winnow2-cli NAME ..." and notes, each line ended
    std::vector<CliOption> options;
    CliCommandFunction run;
};

// Every subcommand, in the order the help lists them.
const std::vector<CliCommand> &cliCommands();

// The subcommand called name, or null.
const CliCommand *findCliCommand(std::string_view name);

// The options every subcommand takes besides its own: -q/--quiet and -h/--help.
const std::vector<CliOption> &commonCliOptions();

// The option of command called name (its own or a common one), or null.
const CliOption *findCliOption(const CliCommand &command, std::string_view name);

// Prints the program's help text: usage, the commands, exit status and an example.
void printHelp(std::ostream &out);

// Prints a command's help: its usage, summary and options.
void printCommandHelp(const CliCommand &command, std::ostream &out);

// Runs the command line (without the program name): --help, --version, help COMMAND, or a
// subcommand after its arguments have been checked against its options. Returns the exit
// status.
int runCli(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
           std::ostream &err);

} // namespace winnow::cli

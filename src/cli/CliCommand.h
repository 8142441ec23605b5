#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace winnow::cli {

// One subcommand of winnow2-cli: its arguments after the subcommand name, and the streams
// it prints to. Returns the process exit status (0 success, 1 failure, 2 usage error).
using CliCommandFunction = int (*)(const std::vector<std::string> &arguments, std::istream &in,
                                   std::ostream &out, std::ostream &err);

struct CliCommand {
    const char *name;
    const char *synopsis; // one usage line for --help
    CliCommandFunction run;
};

// Every subcommand, in the order --help lists them.
const std::vector<CliCommand> &cliCommands();

// Prints the full help text.
void printHelp(std::ostream &out);

} // namespace winnow::cli

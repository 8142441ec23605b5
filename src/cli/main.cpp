// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliCommand.h"

#include <iostream>
#include <string>
#include <vector>

// Hands the arguments, without the program name, and the standard streams to runCli, whose result
// becomes the exit status.
int main(int argc, char **argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return winnow::cli::runCli(arguments, std::cin, std::cout, std::cerr);
}

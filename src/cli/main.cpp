/*
 * Looks up the first argument by exact name in the table cliCommands returns and hands that
 * command the remaining arguments and the three standard streams. The value the command returns
 * becomes the exit status.
 */
#include "CliCommand.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    using namespace winnow::cli;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.empty()) {
        printHelp(std::cerr);
        return 2;
    }
    const std::string &name = arguments.front();
    if (name == "--help" || name == "-h" || name == "help") {
        printHelp(std::cout);
        return 0;
    }
    if (name == "--version") {
        std::cout << "winnow2-cli " << WINNOW_VERSION << '\n';
        return 0;
    }
    for (const CliCommand &command : cliCommands()) {
        if (name == command.name) {
            // A command sees only its own arguments. name refers to the erased element, so it must
            // not be read after this.
            arguments.erase(arguments.begin());
            return command.run(arguments, std::cin, std::cout, std::cerr);
        }
    }
    std::cerr << "winnow2-cli: unknown command '" << name << "'; see winnow2-cli --help\n";
    return 2;
}

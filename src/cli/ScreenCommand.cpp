// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenCommand.h"

#include "NearestName.h"

#include <ostream>

namespace winnow::cli {

namespace {

// Chooses and starts the subcommands of screen. The table from screenSubcommands drives the usage
// text, the collected option list and the dispatch, so an entry there reaches all three.
// runScreenCommand takes off leading quiet options and the name, checks the remaining arguments
// against that subcommand's options and the common ones, and only then calls its function.
const CliOption *optionOf(const ScreenSubcommand &subcommand, const std::string &name) {
    // The subcommand's own options are searched first, so they win over a common option of the
    // same name.
    for (const std::vector<CliOption> *options : {&subcommand.options, &commonCliOptions()}) {
        for (const CliOption &option : *options) {
            for (const std::string &optionName : option.names) {
                if (optionName == name)
                    return &option;
            }
        }
    }
    return nullptr;
}

std::string didYouMean(const std::string &name, const std::vector<std::string> &candidates) {
    const std::optional<std::string> nearest = nearestName(name, candidates);
    return nearest ? "; did you mean '" + *nearest + "'?" : std::string();
}

// The options of another subcommand are no options of this one.
int checkSubcommandArguments(const ScreenSubcommand &subcommand,
                             const std::vector<std::string> &arguments, std::ostream &err) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        // Operands are left to the subcommand, and so is a lone "-", which is too short to be an
        // option.
        if (argument.size() < 2 || argument[0] != '-')
            continue;
        const CliOption *option = optionOf(subcommand, argument);
        if (!option) {
            // Only the subcommand's own options are offered as suggestions; the common ones are
            // accepted but not proposed.
            std::vector<std::string> names;
            for (const CliOption &candidate : subcommand.options)
                names.insert(names.end(), candidate.names.begin(), candidate.names.end());
            err << "winnow2-cli screen " << subcommand.name << ": unknown option '" << argument
                << "'" << didYouMean(argument, names) << '\n'
                << "usage: " << subcommand.usage << '\n';
            return 2;
        }
        // The value is stepped over so that one beginning with a dash, such as -5, is not taken
        // for an option. If the value is missing, the loop simply ends and the subcommand has to
        // notice it.
        if (option->takesValue())
            ++i;
    }
    return 0;
}

} // namespace

const std::vector<ScreenSubcommand> &screenSubcommands() {
    // Built once, on the first call, and kept until the program ends, so references to its entries
    // stay valid.
    static const std::vector<ScreenSubcommand> Subcommands = {
        screenRunSubcommand(),  screenCheckSubcommand(), screenNewSubcommand(),
        screenShowSubcommand(), screenSweepSubcommand(),
    };
    return Subcommands;
}

std::string screenUsage() {
    std::string usage;
    // Only the first line finds usage empty and gets the word; the later ones get seven spaces,
    // the width of "usage: ", so that the commands line up.
    for (const ScreenSubcommand &subcommand : screenSubcommands())
        usage += (usage.empty() ? "usage: " : "       ") + subcommand.usage + '\n';
    for (const ScreenSubcommand &subcommand : screenSubcommands())
        usage += "screen " + subcommand.name + ": " + subcommand.summary + '\n';
    usage += "A screen file (*.wscreen) is TOML: a version, a name, a description and one\n"
             "[[step]] per command (add, signals, rank, filter, or open with sheet = FILE),\n"
             "its long options as keys; relative paths are taken from the screen's folder.\n"
             "--if-new-data keeps the sizes and times of the data files of the last run in\n"
             "$XDG_STATE_HOME/winnow2/screens (default ~/.local/state/winnow2/screens).\n"
             "Each run is recorded in the journal of screen runs (see winnow2-cli journal)\n"
             "once OUT is written; a journal that cannot take it (a full disk, a read-only\n"
             "or damaged file) fails the run with exit status 1, OUT written all the same.\n";
    return usage;
}

std::vector<CliOption> screenOptions() {
    std::vector<CliOption> options;
    for (const ScreenSubcommand &subcommand : screenSubcommands()) {
        for (const CliOption &option : subcommand.options) {
            bool known = false;
            for (const CliOption &kept : options)
                known = known || kept.names == option.names;
            if (!known)
                options.push_back(option);
        }
    }
    return options;
}

int runScreenCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                     std::ostream &err) {
    std::vector<std::string> rest = arguments;
    // -q may stand before the subcommand.
    bool quiet = false;
    // Repeated quiet options before the name are all removed and come back as a single one.
    while (!rest.empty() && (rest.front() == "-q" || rest.front() == "--quiet")) {
        quiet = true;
        rest.erase(rest.begin());
    }
    std::vector<std::string> names;
    for (const ScreenSubcommand &subcommand : screenSubcommands())
        names.push_back(subcommand.name);
    if (rest.empty()) {
        err << "winnow2-cli screen: a subcommand is needed\n" << screenUsage();
        return 2;
    }
    const std::string name = rest.front();
    rest.erase(rest.begin());
    for (const ScreenSubcommand &subcommand : screenSubcommands()) {
        if (subcommand.name != name)
            continue;
        // Put in front of the other arguments, so the subcommand reads it as if it had been typed
        // after its name.
        if (quiet)
            rest.insert(rest.begin(), "--quiet");
        // Any status but 0 ends the command here, before the subcommand has read or written a
        // file.
        if (const int status = checkSubcommandArguments(subcommand, rest, err))
            return status;
        return subcommand.run(rest, in, out, err);
    }
    // Reached only when no entry has the given name; the names gathered above serve for the
    // suggestion.
    err << "winnow2-cli screen: unknown subcommand '" << name << "'" << didYouMean(name, names)
        << '\n'
        << screenUsage();
    return 2;
}

} // namespace winnow::cli

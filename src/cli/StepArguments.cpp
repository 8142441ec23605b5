// SPDX-License-Identifier: GPL-3.0-or-later
#include "StepArguments.h"

#include "ArgumentReader.h"
#include "SharedOptions.h"
#include "screen/CommandVocabulary.h"

namespace winnow::cli {

namespace {

// The run options every screening command shares with the others, read by SharedOptions.
bool isSharedRunOption(const std::string &key) {
    // These keys are held back from the step reader so that SharedOptions sees them;
    // readStepArguments copies the results over at the end.
    return key == "no" || key == "adjusted" || key == "threads";
}

} // namespace

std::optional<std::string> readStepArguments(const std::vector<std::string> &arguments,
                                             StepOptions &options, SharedOptions &shared) {
    // May be null for an unknown command name; every argument then goes to the shared options.
    const CommandDescriptor *command = findCommandDescriptor(options.command);
    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const std::string argument = reader.next();
        const CommandOption *option = command ? command->optionSpelled(argument) : nullptr;
        if (option && option->inScreen() && !isSharedRunOption(option->key)) {
            std::string value;
            // The reader is asked for a value only when the option takes one. A null pointer tells
            // readStepOption that there was none, which differs from an empty value.
            const bool hasValue = option->takesValue() && reader.value(value);
            if (std::optional<std::string> problem =
                    readStepOption(options, *option, hasValue ? &value : nullptr))
                return problem;
        } else if (std::optional<std::string> problem = shared.read(argument, reader)) {
            return problem;
        }
    }
    // Copied after the loop, so the shared options count wherever they stood among the arguments.
    options.answerYes = shared.answerYes;
    options.adjusted = shared.adjusted;
    options.threads = shared.threads;
    return std::nullopt;
}

} // namespace winnow::cli

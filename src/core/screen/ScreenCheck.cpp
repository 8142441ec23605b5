// SPDX-License-Identifier: GPL-3.0-or-later
#include "screen/ScreenCheck.h"

#include "app/RegularFile.h"
#include "screen/CommandVocabulary.h"

#include <sys/stat.h>

namespace winnow {

namespace {

// A missing argument or one without texts gives ''. checkScreen passes the argument as written, so
// the message shows the path the user typed and not the resolved one.
std::string quotedPath(const StepArgument *argument) {
    return "'" + (argument && !argument->texts.empty() ? argument->texts.front() : "") + "'";
}

// Whether path names a folder that can be listed.
bool isReadableDirectory(const std::string &path, FileOperations &files) {
    // The entries are thrown away; the result alone decides, so a folder that exists but can't be
    // listed fails too.
    std::vector<DirectoryEntry> entries;
    return files.readDirectory(path.c_str(), entries) == 0;
}

bool isRegularFile(const std::string &path, FileOperations &files) {
    struct stat status {};
    const int descriptor = openRegularFile(files, path.c_str(), status);
    // A negative descriptor means there is nothing to close. Otherwise the file was opened just
    // for this test and must be closed again.
    if (descriptor < 0)
        return false;
    files.close(descriptor);
    return true;
}

// Where a step's sheet comes from: a step that adds issues or opens a worksheet.
bool makesRows(const std::string &command) {
    // checkScreen uses this twice: to excuse a step from needing rows, and to note that later
    // steps have them.
    return command == "add" || command == "open";
}

// The values of a step's option into options: a flag's true or false, one value, or a text
// list's values. Gives what is wrong with them.
std::optional<std::string> readOptionValues(const StepArgument &argument,
                                            const CommandOption &option, StepOptions &options) {
    // "false" returns before the reader is called, so the options keep their default. "true" calls
    // it with a null text, since a flag carries no value.
    if (option.kind == OptionKind::Flag) {
        if (argument.texts.size() != 1 ||
            (argument.texts.front() != "true" && argument.texts.front() != "false"))
            return argument.key + " needs true or false";
        if (argument.texts.front() == "false")
            return std::nullopt;
        return readStepOption(options, option, nullptr);
    }
    // A list needs at least one text, every other kind exactly one: two texts for an Integer
    // option end here with "needs an integer".
    if (argument.texts.empty() ||
        (option.kind != OptionKind::TextList && argument.texts.size() != 1))
        return argument.key + " needs " + optionKindText(option.kind);
    // The reader runs once per text and stops at the first problem; texts read before it stay in
    // options.
    for (const std::string &text : argument.texts) {
        if (std::optional<std::string> problem = readStepOption(options, option, &text))
            return problem;
    }
    return std::nullopt;
}

} // namespace

std::optional<ScreenProblem> readScreenStep(const ScreenStep &step, int stepIndex,
                                            StepOptions &options) {
    // Starting from fresh options keeps values of an earlier call out. The command is set before
    // any check, so even a rejected step carries its name.
    options = StepOptions{};
    options.command = step.command;
    const CommandDescriptor *command = findCommandDescriptor(step.command);
    // A command that exists but may not be a screen step gets the same message as an unknown one.
    // Past this point command is not null.
    if (!command || !command->screenStep)
        return ScreenProblem{"unknown command '" + step.command + "'", step.commandPosition,
                             stepIndex};
    for (const StepArgument &argument : step.arguments) {
        // Problems with a value point at the value, while an unknown key, reported further down,
        // points at the key.
        const auto problemAt = [&](const std::string &message) {
            return ScreenProblem{step.command + ": " + message, argument.valuePosition, stepIndex};
        };
        if (argument.key == command->operandKey) {
            if (argument.texts.size() != 1 || argument.texts.front().empty())
                return problemAt(argument.key + " needs a path");
            readStepOperand(options, argument.texts.front());
            continue;
        }
        const CommandOption *option = command->optionWithKey(argument.key);
        // An option meant for the command line alone is reported just like one that doesn't exist.
        if (!option || !option->inScreen())
            return ScreenProblem{step.command + " has no option '" + argument.key + "'",
                                 argument.position, stepIndex};
        if (std::optional<std::string> problem = readOptionValues(argument, *option, options))
            return problemAt(*problem);
    }
    // These two checks judge the step as a whole, so they run after every argument has been read,
    // and they point at the step because no single argument is to blame.
    if (std::optional<std::string> problem = missingStepOptions(options))
        return ScreenProblem{*problem, step.position, stepIndex};
    if (std::optional<std::string> problem = conflictingStepOptions(options))
        return ScreenProblem{step.command + ": " + *problem, step.position, stepIndex};
    return std::nullopt;
}

CheckedScreen checkScreen(const Screen &screen, FileOperations &files) {
    CheckedScreen checked;
    // Two versions are walked side by side: resolved paths for the disk, the written ones for
    // messages. Sharing the index relies on withPathsResolved keeping the number and order of
    // steps.
    const Screen resolved = withPathsResolved(screen);
    bool haveRows = false;
    for (std::size_t i = 0; i < resolved.steps.size(); ++i) {
        const ScreenStep &step = resolved.steps[i];
        const ScreenStep &asWritten = screen.steps[i];
        const int index = static_cast<int>(i);
        StepOptions options;
        std::optional<ScreenProblem> problem = readScreenStep(step, index, options);
        // The disk is looked at when the step was read without a problem; otherwise the directory
        // might not be filled in, and the first problem would be overwritten.
        if (!problem && step.command == "add" &&
            !isReadableDirectory(options.add.directory, files)) {
            const StepArgument *directory = asWritten.argument("directory");
            problem = ScreenProblem{"add: no directory " + quotedPath(directory),
                                    directory ? directory->valuePosition : step.position, index};
        }
        if (!problem && step.command == "open" && !isRegularFile(options.sheet, files)) {
            const StepArgument *sheet = asWritten.argument("sheet");
            problem = ScreenProblem{"open: no worksheet " + quotedPath(sheet),
                                    sheet ? sheet->valuePosition : step.position, index};
        }
        if (!problem && !makesRows(step.command) && !haveRows)
            problem =
                ScreenProblem{step.command + " needs rows: add issues or open a worksheet in a "
                                             "step before it",
                              step.position, index};
        // This is set even when the step failed. With an add of a missing folder followed by a
        // rank, just the add is reported, and not also that rank needs rows.
        haveRows = haveRows || makesRows(step.command);
        if (problem)
            checked.problems.push_back(*problem);
        // A failed step is stored too, perhaps half filled, so steps[i] always matches step i of
        // the screen. Callers should ask valid() before relying on the options.
        checked.steps.push_back(options);
    }
    return checked;
}

} // namespace winnow

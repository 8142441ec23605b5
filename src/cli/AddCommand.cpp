// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddCommand.h"

#include "ArgumentReader.h"
#include "PipelineInteraction.h"
#include "PipelineSupport.h"
#include "SharedOptions.h"
#include "import/AddIssuesService.h"
#include "screen/CommandSteps.h"
#include "screen/CommandVocabulary.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <optional>
#include <ostream>
#include <string>

namespace winnow::cli {

namespace {

int usageError(std::ostream &err, const std::string &problem) {
    return reportUsageError(err, "add", problem);
}

// What the command line asks of add.
struct AddOptions {
    StepOptions step;
    std::string target;
    SharedOptions shared{SharedOptions::Output | SharedOptions::Csv};
};

// Reads the arguments; an exit status when one is wrong.
std::optional<int> readAddOptions(const std::vector<std::string> &arguments, AddOptions &options,
                                  std::ostream &err) {
    const CommandDescriptor &command = *findCommandDescriptor("add");
    ArgumentReader reader(arguments);
    while (!reader.atEnd()) {
        const std::string argument = reader.next();
        const CommandOption *option = command.optionSpelled(argument);
        if (option && option->key == "to") {
            if (!reader.value(options.target))
                return usageError(err, "--to needs a worksheet file");
        } else if (option && option->inScreen()) {
            std::string value;
            const bool hasValue = option->takesValue() && reader.value(value);
            if (std::optional<std::string> problem =
                    readStepOption(options.step, *option, hasValue ? &value : nullptr))
                return usageError(err, *problem);
        } else if (!argument.empty() && argument[0] != '-' && options.step.add.directory.empty()) {
            readStepOperand(options.step, argument);
        } else if (std::optional<std::string> problem = options.shared.read(argument, reader)) {
            return usageError(err, *problem);
        }
    }
    return std::nullopt;
}

} // namespace

int runAddCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                  std::ostream &err) {
    AddOptions parsed;
    parsed.step.command = "add";
    if (const std::optional<int> status = readAddOptions(arguments, parsed, err))
        return *status;
    const StepOptions &options = parsed.step;
    const std::string &target = parsed.target;
    const SharedOptions &shared = parsed.shared;
    const AddStepOptions &add = options.add;
    if (!add.dataType || add.directory.empty() || shared.output.empty())
        return usageError(err, "--type, DIR and -o are needed");
    if (std::optional<std::string> problem = conflictingStepOptions(options))
        return usageError(err, *problem);
    if (!requireReadableDirectory(add.directory, "add", err))
        return 2;

    Sheet worksheet;
    WorksheetFile::Cut cut;
    if (!target.empty()) {
        if (!loadWorksheet(target, in, worksheet, "add", err, &cut))
            return 2;
        // Written back, the worksheet would lose what the sheet could not hold.
        if (cut.any())
            return 1;
    } else {
        putStandardHeadings(worksheet);
    }

    // The directory given is listed, whatever its type remembers. Added rows carry absolute
    // paths, so the worksheet works from any directory.
    PipelineInteraction user(err, true, shared.quiet, "add");
    const AddIssuesRequest request =
        addIssuesRequestFor(add, [&user](const std::string &text) { user.printStatus(text); });
    const AddIssuesResult result = addIssues(request, worksheet, nullptr, user);

    if (const std::string problem = addStepProblem(add, result); !problem.empty())
        err << "winnow2-cli add: " << problem << '\n';
    // Nothing added is a failed run, which leaves OUT as it was.
    if (result.added < 1)
        return result.withoutRoom > 0 ? 1 : user.exitStatus(false);

    if (!writeWorksheet(worksheet, shared.output, shared.csv, out, "add", err))
        return 2;
    // The issues left out have been counted; the others are in OUT.
    return result.withoutRoom > 0 || result.refusedNames > 0 ? 1 : 0;
}

} // namespace winnow::cli

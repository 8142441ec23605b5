// SPDX-License-Identifier: GPL-3.0-or-later
#include "FilterCommand.h"

#include "PipelineSession.h"
#include "PipelineSupport.h"
#include "SharedOptions.h"
#include "StepArguments.h"
#include "screen/CommandSteps.h"
#include "worksheet/Sheet.h"

#include <optional>
#include <ostream>

namespace winnow::cli {

namespace {

// Runs the filter conditions of the command line over a worksheet and writes the result. Arguments
// are checked first, then the sheet is loaded, filtered in place through a PipelineSession, and
// written only if the step succeeded. Each stage returns early on failure, so the write at the end
// is never reached with a half-filtered sheet.
int usageError(std::ostream &err, const std::string &problem) {
    return reportUsageError(err, "filter", problem);
}

} // namespace

int runFilterCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                     std::ostream &err) {
    SharedOptions shared(SharedOptions::Sheet | SharedOptions::Output | SharedOptions::Csv |
                             SharedOptions::No | SharedOptions::Adjusted | SharedOptions::Threads,
                         "-");
    StepOptions options;
    options.command = "filter";
    // One pass fills both the step's options and the shared ones; the checks below need the two
    // complete.
    if (std::optional<std::string> problem = readStepArguments(arguments, options, shared))
        return usageError(err, *problem);
    if (shared.sheetPath.empty() || options.filter.conditions.empty())
        return usageError(err, "SHEET and at least one condition are needed");
    if (std::optional<std::string> problem = conflictingStepOptions(options))
        return usageError(err, *problem);

    Sheet sheet;
    WorksheetFile::Cut cut;
    if (!loadWorksheet(shared.sheetPath, in, sheet, "filter", err, &cut))
        return 2;
    // Written out, the worksheet would lose what the sheet could not hold.
    if (cut.any())
        return 1;
    // A column can be looked up only once the sheet is loaded, so this usage error comes after the
    // reading. An empty name skips the check, and a number outside 1 to Sheet::MaxColumns is
    // refused like an unknown name.
    const std::string &column = options.filter.column;
    if (!column.empty()) {
        std::optional<int> columnNumber = columnNamed(sheet, column);
        if (!columnNumber || *columnNumber < 1 || *columnNumber > Sheet::MaxColumns)
            return usageError(err, "no column '" + column + "' in " + shared.sheetPath);
    }

    // The session works on this same sheet, which is why it can be written below without fetching
    // a result.
    PipelineSession session(sheet, err, shared, "filter");
    // A failed run leaves OUT as it was, also when the conditions before the one that no
    // row met have taken rows out.
    if (!runFilterStep(options, session.stepContext()).succeeded)
        return session.user.exitStatus(false);
    if (!writeWorksheet(sheet, shared.output, shared.csv, out, "filter", err))
        return 2;
    return 0;
}

} // namespace winnow::cli

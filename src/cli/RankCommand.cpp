// SPDX-License-Identifier: GPL-3.0-or-later
#include "RankCommand.h"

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

// Sorts a worksheet by one column and writes the result. The arguments are checked before the
// sheet is loaded, the rank step then works on that sheet in place through a session, and writing
// comes last, so each earlier return leaves the output untouched. A file that cannot be read or
// written gives 2, a cut worksheet 1.
int usageError(std::ostream &err, const std::string &problem) {
    return reportUsageError(err, "rank", problem);
}

} // namespace

int runRankCommand(const std::vector<std::string> &arguments, std::istream &in, std::ostream &out,
                   std::ostream &err) {
    SharedOptions shared(SharedOptions::Sheet | SharedOptions::Output | SharedOptions::Csv |
                             SharedOptions::Adjusted,
                         "-");
    StepOptions options;
    options.command = "rank";
    if (std::optional<std::string> problem = readStepArguments(arguments, options, shared))
        return usageError(err, *problem);
    const std::string &column = options.rank.column;
    if (shared.sheetPath.empty() || column.empty())
        return usageError(err, "SHEET and --column are needed");
    if (std::optional<std::string> problem = conflictingStepOptions(options))
        return usageError(err, *problem);

    Sheet sheet;
    WorksheetFile::Cut cut;
    if (!loadWorksheet(shared.sheetPath, in, sheet, "rank", err, &cut))
        return 2;
    // Written out, the worksheet would lose what the sheet could not hold.
    if (cut.any())
        return 1;
    // The column can be looked up only in the loaded sheet, so this usage error comes after the
    // file is read. A number outside 1 to Sheet::MaxColumns is refused just like a name that is
    // not found.
    std::optional<int> columnNumber = columnNamed(sheet, column);
    if (!columnNumber || *columnNumber < 1 || *columnNumber > Sheet::MaxColumns)
        return usageError(err, "no column '" + column + "' in " + shared.sheetPath);

    // The session's driver refers to the sheet declared above, which therefore has to outlive it
    // and is the same one written below.
    PipelineSession session(sheet, err, shared, "rank");
    const StepRun run = runRankStep(options, session.stepContext());
    // Printed whether or not the step succeeded, since the two results are tested separately.
    if (!run.problem.empty())
        err << "winnow2-cli rank: " << run.problem << '\n';
    // A failed run leaves OUT as it was.
    if (!run.succeeded)
        return session.user.exitStatus(false);
    if (!writeWorksheet(sheet, shared.output, shared.csv, out, "rank", err))
        return 2;
    return 0;
}

} // namespace winnow::cli

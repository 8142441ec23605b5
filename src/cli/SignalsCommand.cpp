// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignalsCommand.h"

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

// Runs the signals command from arguments to written worksheet. Arguments are read into step
// options and shared options, checked for missing or conflicting ones, and only then is the
// worksheet loaded. The signals step works through the session's context, and its result is
// written out only if it succeeded, so an earlier failure leaves the output unwritten.
int usageError(std::ostream &err, const std::string &problem) {
    return reportUsageError(err, "signals", problem);
}

} // namespace

int runSignalsCommand(const std::vector<std::string> &arguments, std::istream &in,
                      std::ostream &out, std::ostream &err) {
    SharedOptions shared(SharedOptions::Sheet | SharedOptions::Output | SharedOptions::Csv |
                         SharedOptions::No | SharedOptions::Adjusted | SharedOptions::Threads);
    StepOptions options;
    options.command = "signals";
    if (std::optional<std::string> problem = readStepArguments(arguments, options, shared))
        return usageError(err, *problem);
    // Checked after all arguments are read, since the three may come in any order.
    if (shared.sheetPath.empty() || shared.output.empty() || options.signalRun.choices.empty())
        return usageError(err, "SHEET, at least one --signal and -o are needed");
    if (std::optional<std::string> problem = conflictingStepOptions(options))
        return usageError(err, *problem);

    Sheet sheet;
    WorksheetFile::Cut cut;
    if (!loadWorksheet(shared.sheetPath, in, sheet, "signals", err, &cut))
        return 2;
    // Written out, the worksheet would lose what the sheet could not hold.
    if (cut.any())
        return 1;

    // The session is built around the loaded sheet, the same object that is written below.
    PipelineSession session(sheet, err, shared, "signals");
    if (!runSignalsStep(options, session.stepContext()).succeeded)
        return session.user.exitStatus(false);
    // Status 2 again, as for a worksheet that fails to load.
    if (!writeWorksheet(sheet, shared.output, shared.csv, out, "signals", err))
        return 2;
    return 0;
}

} // namespace winnow::cli

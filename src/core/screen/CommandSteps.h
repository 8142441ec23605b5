// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/OperationRequest.h"
#include "import/AddIssuesService.h"
#include "screen/StepOptions.h"
#include "screening/ActiveWorksheet.h"

#include <functional>
#include <stop_token>
#include <string>

namespace winnow {

class Settings;
class UserInteraction;

// What one screening command works on, whether the batch tool runs it or a screen: the
// worksheet with its driver and selection, the settings the signals' default periods come
// from, the user who answers the questions, where the status texts go, and who acts on where
// a run sends the user (told at the moment the dialog would open). A screen run adds its stop
// token and progress observer.
struct StepContext {
    ActiveWorksheet active;
    const Settings &settings;
    UserInteraction &user;
    std::function<void(const std::string &)> status;
    std::function<void(Navigation)> navigate;
    std::stop_token stop;
    std::function<void(const RunProgress &)> progress;
};

// How a step ended: done, or failed with the reason the last status text or problem gives.
// problem is what the batch tool prints after its name when the status texts do not say it
// ("the worksheet has no rows to rank"), empty otherwise.
struct StepRun {
    bool succeeded = false;
    std::string problem;
};

// The add an add command's options ask for: the directory made absolute (so the rows work
// from any directory), its walk, the issues and the date columns. status hears the texts.
AddIssuesRequest addIssuesRequestFor(const AddStepOptions &add,
                                     std::function<void(const std::string &)> status);

// What an add that wrote its rows leaves unsaid, in the batch tool's words: the issues
// without room ("3 issues did not fit in the worksheet, which has room for 1048576 rows"), or
// the list row that holds no issue. Empty when there is nothing to say.
std::string addStepProblem(const AddStepOptions &add, const AddIssuesResult &result);

// Runs a signals command's signals on the worksheet as the Signals for Ranking dialog would
// with these fields: the fields checked, the index row chosen, the statuses told in run order
// and the columns run in one pass, through the scheduler on the calling thread.
StepRun runSignalsStep(const StepOptions &options, const StepContext &context);

// Ranks the worksheet by a rank command's column, keeping its top rows or percentage. A
// count the dialog would refuse stops before anything changes.
StepRun runRankStep(const StepOptions &options, const StepContext &context);

// Runs a filter command's conditions on the worksheet in their fixed order. A field the
// dialog would refuse stops before anything changes, naming it.
StepRun runFilterStep(const StepOptions &options, const StepContext &context);

} // namespace winnow

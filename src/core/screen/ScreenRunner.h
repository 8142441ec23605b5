// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CalendarDate.h"
#include "engine/OperationRequest.h"
#include "screen/Screen.h"
#include "screen/ScreenFile.h"
#include "screen/StepOptions.h"
#include "worksheet/Sheet.h"

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace winnow {

class PriceFileCache;
class UserInteraction;

// How far a screen run is: the step being run (from 0) of how many, its command, and the
// rows its run has done of how many (0 of 0 for a step without rows to compute).
struct ScreenProgress {
    int step = 0;
    int stepCount = 0;
    std::string command;
    int rowsDone = 0;
    int rowCount = 0;
};

// One run of a screen: the screen, the date it is run as of (none: the latest data; passed
// into each step that takes one), the worker threads (0: each step's own, every core unless
// it says), a stop token asked between steps and between rows, an observer of the progress,
// where the status texts go and who acts on where a step sends the user.
struct ScreenRunRequest {
    Screen screen;
    std::optional<CalendarDate> asOf;
    int threads = 0;
    std::stop_token stop;
    std::function<void(const ScreenProgress &)> progress;
    std::function<void(const std::string &)> status;
    std::function<void(Navigation)> navigate;
};

enum class StepState { NotRun, Done, Failed, Stopped };

// How one step ended, and why it failed: its problem, or the last status text it gave.
struct ScreenStepResult {
    StepState state = StepState::NotRun;
    std::string problem;
    std::string lastStatus;
};

// What a run did: whether the screen passed its check (else problems holds why, and no step
// ran), whether every step was done, whether it was stopped; the resulting worksheet, the
// issue rows in it, and each step's state.
struct ScreenRunResult {
    bool checked = false;
    bool succeeded = false;
    bool stopped = false;
    Sheet sheet;
    int rowsPassed = 0;
    std::vector<ScreenStepResult> steps;
    std::vector<ScreenProblem> problems;

    // The index of the step that failed or was stopped, or -1.
    int failedStep() const;
};

// Who answers a step's questions: a step's options say whether to answer No (--no).
using StepUser = std::function<UserInteraction &(const StepOptions &)>;

// Checks the screen, then runs its steps in order on one worksheet through the services,
// each as its command would run alone: an add starts the worksheet (with the standard
// headings) or adds to it, open loads a worksheet, and signals, rank and filter run on what
// the step before left. Between two steps the worksheet passes through its file's text, as
// it does between the commands chained by hand, so a screen gives what they give, byte for
// byte. A step that fails ends the run; the rows it leaves are in the result. fileCache,
// when given, is kept between the steps and the runs.
ScreenRunResult runScreen(const ScreenRunRequest &request, const StepUser &userFor,
                          PriceFileCache *fileCache = nullptr);

// The title of the worksheet a run of the screen opens: its name (or "Screen"), and the date
// it was run as of ("Leaders as of 2024-03-01").
std::string screenResultTitle(const std::string &name, const std::optional<CalendarDate> &asOf);

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"
#include "screen/Screen.h"
#include "screen/ScreenFile.h"
#include "screen/StepOptions.h"

#include <vector>

namespace winnow {

// A screen's steps as typed options, with their paths taken from the screen's folder, and
// the problems found on the way, each at the step and the place it belongs to.
struct CheckedScreen {
    std::vector<StepOptions> steps;
    std::vector<ScreenProblem> problems;

    bool valid() const { return problems.empty(); }
};

// Reads one step's arguments into options through the vocabulary's readers (a flag set to
// false is as if left out; each text of a list is one option). Returns the first problem,
// with stepIndex in it.
std::optional<ScreenProblem> readScreenStep(const ScreenStep &step, int stepIndex,
                                            StepOptions &options);

// Checks what a screen's values mean without running it: every value as the command line
// reads it, the options that exclude or need each other, what a step cannot do without, the
// directories and worksheets it names (they must exist), and a step that needs rows before
// any were added or opened. Each step gets its first problem.
CheckedScreen checkScreen(const Screen &screen, FileOperations &files = systemFileOperations());

} // namespace winnow

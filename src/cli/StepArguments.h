// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screen/StepOptions.h"

#include <optional>
#include <string>
#include <vector>

namespace winnow::cli {

class SharedOptions;

// Reads a screening command's arguments into options (whose command names it) through the
// core's readers, which a screen's steps go through too; the worksheet operand, -o, --csv,
// -q, --no, --adjusted and --threads go to shared, and the last three are copied into
// options. Returns the first usage problem.
std::optional<std::string> readStepArguments(const std::vector<std::string> &arguments,
                                             StepOptions &options, SharedOptions &shared);

} // namespace winnow::cli

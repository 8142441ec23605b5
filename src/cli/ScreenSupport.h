// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "screen/Screen.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace winnow::cli {

// The FILE operand and -q of a screen subcommand that takes nothing else; the first usage
// problem otherwise.
struct ScreenOperand {
    std::string file;
    bool quiet = false;
};
std::optional<std::string> readScreenOperand(const std::vector<std::string> &arguments,
                                             ScreenOperand &operand);

// Reports a usage problem of a screen subcommand with its usage line; returns 2.
int screenUsageError(std::ostream &err, const std::string &subcommand, const std::string &problem);

// Loads and checks a screen file. Every problem is printed on err, one a line
// ("winnow2-cli screen check: picks.wscreen:14:1: rank has no option 'colum'; did you mean
// 'column'?"), and the screen is then nothing.
std::optional<Screen> loadCheckedScreen(const std::string &file, const std::string &subcommand,
                                        std::ostream &err);

} // namespace winnow::cli

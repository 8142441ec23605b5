// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace winnow {

// Where the journal is: the path given on the command line, else the one the settings name,
// else the default, "$XDG_DATA_HOME/winnow2/journal.sqlite", or
// "~/.local/share/winnow2/journal.sqlite" when XDG_DATA_HOME is unset, empty or not an
// absolute path. dataHome and home are the environment's values (null when unset); with
// neither usable the journal is "journal.sqlite" in the program directory given.
std::filesystem::path defaultJournalPath(const char *dataHome, const char *home,
                                         const std::filesystem::path &fallbackDirectory = {});

// The default path from this process's environment.
std::filesystem::path defaultJournalPath();

std::filesystem::path chooseJournalPath(const std::optional<std::string> &commandLinePath,
                                        const std::string &settingsPath);

} // namespace winnow

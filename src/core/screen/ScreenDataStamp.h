// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"
#include "screen/Screen.h"

#include <filesystem>
#include <string>

namespace winnow {

// What a screen's universe of data looked like: one line per data file its steps read (the
// files of every folder an add lists, the folders below it too for a recursive add, and the
// worksheets it opens), with the file's size and modification time, in path order. Two equal
// stamps mean no data file was added, removed or changed in between.
std::string screenDataStamp(const Screen &screen,
                            FileOperations &operations = systemFileOperations());

// Where the stamp of a screen's last run is kept: a file in stateFolder named after the
// screen file's absolute path and the run's output, so each screen and output has its own.
std::filesystem::path screenStampPath(const std::filesystem::path &stateFolder,
                                      const std::filesystem::path &screenFile,
                                      const std::string &output);

} // namespace winnow

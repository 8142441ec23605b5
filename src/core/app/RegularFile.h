// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"

#include <cstddef>
#include <string>

struct stat;

namespace winnow {

// Opens path for reading when it is a regular file (or a link to one), and fills status from
// the open file. Never blocks: the file is opened without waiting and looked at before a
// byte is read, so a FIFO, a device or a directory is refused (errno EINVAL for those) and
// nothing can hang on it. Returns the descriptor, or -1 with errno set.
int openRegularFile(FileOperations &files, const char *path, struct stat &status);

// How reading a whole file ended.
enum class FileReadResult {
    Read,     // bytes hold the file
    Missing,  // there is no such file
    Refused,  // not a regular file: a directory, FIFO, device or socket
    TooLarge, // larger than the reader takes
    Failed,   // it exists but could not be opened or read
};

// Reads a whole regular file of at most maximumBytes into bytes (left empty otherwise).
// Every call goes through files. A file that grows while it is read is cut off at
// maximumBytes + 1 and refused as too large; an allocation that fails is reported as Failed.
FileReadResult readRegularFile(FileOperations &files, const std::string &path,
                               std::size_t maximumBytes, std::string &bytes);

} // namespace winnow

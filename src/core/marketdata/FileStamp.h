// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"

#include <cstdint>
#include <string>

namespace winnow {

// What tells one version of a file from another without reading it: its size and its
// modification time to the nanosecond, as one stat or fstat gives them.
struct FileStamp {
    std::int64_t size = 0;
    std::int64_t seconds = 0;
    std::int64_t nanoseconds = 0;

    bool operator==(const FileStamp &) const = default;
};

// The stamp of the regular file (or link to one) path names. Returns false when there is no
// such file.
bool stampOfRegularFile(const std::string &path, FileStamp &stamp,
                        FileOperations &files = systemFileOperations());

// The stamp of the directory path names (its modification time changes whenever an entry is
// created, removed or renamed in it). Returns false when there is no such directory.
bool stampOfDirectory(const std::string &path, FileStamp &stamp,
                      FileOperations &files = systemFileOperations());

} // namespace winnow

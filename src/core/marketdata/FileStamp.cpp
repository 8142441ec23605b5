// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/FileStamp.h"

#include "marketdata/FileStatus.h"

#include <sys/stat.h>

namespace winnow {

// Reduces a stat result to size and modification time, the one conversion both path lookups share
// once they have checked the file's kind.
FileStamp stampOfStatus(const struct stat &status) {
    FileStamp stamp;
    stamp.size = static_cast<std::int64_t>(status.st_size);
    stamp.seconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
    stamp.nanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    return stamp;
}

bool stampOfRegularFile(const std::string &path, FileStamp &stamp, FileOperations &files) {
    struct stat status {};
    // The mode is looked at only after stat succeeds; on either failure stamp keeps its earlier
    // value.
    if (files.stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    stamp = stampOfStatus(status);
    return true;
}

bool stampOfDirectory(const std::string &path, FileStamp &stamp, FileOperations &files) {
    struct stat status {};
    // An empty path means the current directory, since stat itself fails on an empty string.
    if (files.stat(path.empty() ? "." : path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    stamp = stampOfStatus(status);
    return true;
}

} // namespace winnow

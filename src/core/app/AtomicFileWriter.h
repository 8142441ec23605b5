// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace winnow {

// Replaces a file's contents as a whole or not at all. The new contents go to a temporary
// file of its own beside the target, are flushed to the disk, and the temporary file is then
// renamed over the target; a full disk, a crash or any other failure on the way leaves the
// old file as it was.
//
// Every write has its own temporary file: an unnamed one (O_TMPFILE) that is given a unique
// name only once it is complete, where the file system offers that, else a uniquely named
// one created exclusively. So writers of the same file at the same time never write into
// each other's file: the file ends as one writer's whole contents, and a writer killed on
// the way leaves no temporary file behind (none that is half written, on file systems
// without unnamed files).
//
// A path that is a symbolic link is written through: the file the link leads to gets the
// new contents and the link stays, as editors do.
//
// Only a regular file (or none yet) is replaced. A device or a FIFO, or a link to one, is
// written in place as a stream: opened, written and closed, with no temporary file and no
// rename, so /dev/null or a pipe a reader waits on stays what it is. A FIFO without a reader
// waits for one; a reader that goes away makes the write fail (EPIPE), it does not end the
// program. A folder or a socket is refused with a message and left as it is.
class AtomicFileWriter {
public:
    // Writes the file. On failure returns false, removes the temporary file and, when
    // errorText is given, describes the failure there. A stream written in place may have
    // received part of the contents when it fails.
    static bool write(const std::filesystem::path &path, std::string_view contents,
                      std::string *errorText = nullptr,
                      FileOperations &files = systemFileOperations());

    // The file a write to path replaces: path itself, or where the symbolic links at path
    // lead. Returns false, with errorText set when given, for a loop of links or a link that
    // cannot be read.
    static bool resolveTarget(const std::filesystem::path &path, std::filesystem::path &target,
                              std::string *errorText = nullptr,
                              FileOperations &files = systemFileOperations());
};

} // namespace winnow

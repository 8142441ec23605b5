// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace winnow {

// Opens and reads files that must be regular, up to a size limit. openRegularFile opens first and
// then checks the descriptor, so the file checked is the file read; O_NONBLOCK keeps a FIFO
// without a writer from blocking the open. readRegularFile turns its errno into a result and
// closes the descriptor on the ways out after that.
int openRegularFile(FileOperations &files, const char *path, struct stat &status) {
    const int descriptor = files.open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    if (files.fstat(descriptor, &status) != 0) {
        // close may change errno, so the cause is kept across it.
        const int error = errno;
        files.close(descriptor);
        errno = error;
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        files.close(descriptor);
        // readRegularFile reports this value as Refused.
        errno = EINVAL;
        return -1;
    }
    return descriptor;
}

FileReadResult readRegularFile(FileOperations &files, const std::string &path,
                               std::size_t maximumBytes, std::string &bytes) {
    bytes.clear();
    struct stat status {};
    const int descriptor = openRegularFile(files, path.c_str(), status);
    if (descriptor < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return FileReadResult::Missing;
        return errno == EINVAL || errno == EISDIR ? FileReadResult::Refused
                                                  : FileReadResult::Failed;
    }
    // Closes the file and empties bytes unless the whole file was read, so no partial contents get
    // out.
    const auto finish = [&](FileReadResult result) {
        files.close(descriptor);
        if (result != FileReadResult::Read)
            bytes.clear();
        return result;
    };
    if (status.st_size > 0 && static_cast<std::size_t>(status.st_size) > maximumBytes)
        return finish(FileReadResult::TooLarge);
    try {
        // Sized by the length at opening, one more byte to see the end; a file that grew
        // since, or one of the system's that tells no size, is read on up to the limit.
        std::size_t filled = 0;
        bytes.resize(std::min(maximumBytes, static_cast<std::size_t>(
                                                status.st_size > 0 ? status.st_size : 4096)) +
                     1);
        for (;;) {
            const ssize_t got =
                files.read(descriptor, bytes.data() + filled, bytes.size() - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return finish(FileReadResult::Failed);
            if (got == 0)
                break;
            filled += static_cast<std::size_t>(got);
            if (filled > maximumBytes)
                return finish(FileReadResult::TooLarge);
            // The buffer must never be full at the next read: a read of zero bytes returns 0 and
            // would pass for the end. A file of 300 bytes starts with 301, and the spare byte lets
            // the second read find the end.
            if (filled == bytes.size())
                bytes.resize(std::min(maximumBytes + 1, bytes.size() * 2));
        }
        bytes.resize(filled);
    } catch (const std::bad_alloc &) {
        // Running out of memory still goes through finish, so the descriptor is closed.
        return finish(FileReadResult::Failed);
    }
    return finish(FileReadResult::Read);
}

} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FileOperations.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winnow {

// Passes file operations on to the operating system through virtual methods that a derived class
// can replace. Most hand back the system's result and errno untouched, so short reads and writes
// and EINTR are the caller's to handle. Opening, reading a link and listing a directory do more:
// they repeat calls, grow a buffer or sort entries into kinds.
int FileOperations::open(const char *path, int flags, mode_t mode) {
    for (;;) {
        const int descriptor = ::open(path, flags, mode);
        // A signal can interrupt an open that waits, as on a FIFO; only that error is tried again.
        if (descriptor >= 0 || errno != EINTR)
            return descriptor;
    }
}

ssize_t FileOperations::read(int descriptor, void *buffer, std::size_t count) {
    return ::read(descriptor, buffer, count);
}

ssize_t FileOperations::pread(int descriptor, void *buffer, std::size_t count, off_t offset) {
    return ::pread(descriptor, buffer, count, offset);
}

ssize_t FileOperations::write(int descriptor, const void *buffer, std::size_t count) {
    return ::write(descriptor, buffer, count);
}

int FileOperations::fsync(int descriptor) {
    return ::fsync(descriptor);
}

int FileOperations::close(int descriptor) {
    // Not repeated on EINTR: Linux has already released the descriptor, and its number may by then
    // belong to another thread's file.
    return ::close(descriptor);
}

int FileOperations::stat(const char *path, struct stat *status) {
    return ::stat(path, status);
}

int FileOperations::lstat(const char *path, struct stat *status) {
    return ::lstat(path, status);
}

int FileOperations::fstat(int descriptor, struct stat *status) {
    return ::fstat(descriptor, status);
}

int FileOperations::fchmod(int descriptor, mode_t mode) {
    return ::fchmod(descriptor, mode);
}

int FileOperations::rename(const char *from, const char *to) {
    return ::rename(from, to);
}

int FileOperations::link(const char *from, const char *to, int flags) {
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, flags);
}

int FileOperations::unlink(const char *path) {
    return ::unlink(path);
}

int FileOperations::readLink(const char *path, std::string &target) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = ::readlink(path, buffer.data(), buffer.size());
        if (length < 0)
            return -1;
        // readlink cuts a long target without an error, so a full buffer counts as cut. A target
        // of 300 characters fills 256, then fits in 512.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            target = std::move(buffer);
            return 0;
        }
        // Doubling ends at 65536; target is left unchanged on failure.
        if (buffer.size() >= 65536) {
            errno = ENAMETOOLONG;
            return -1;
        }
        buffer.resize(buffer.size() * 2);
    }
}

int FileOperations::readDirectory(const char *path, std::vector<DirectoryEntry> &entries) {
    entries.clear();
    DIR *directory = ::opendir(path);
    if (!directory)
        return -1;
    const int directoryDescriptor = ::dirfd(directory);
    for (;;) {
        // A null from readdir means the end or an error, and only errno tells which. It is cleared
        // on each turn because fstatat below may have set it.
        errno = 0;
        const dirent *entry = ::readdir(directory);
        if (!entry)
            break;
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        DirectoryEntry found{name, EntryKind::Other};
        if (entry->d_type == DT_REG) {
            found.kind = EntryKind::Regular;
        } else if (entry->d_type == DT_DIR) {
            found.kind = EntryKind::Directory;
        } else if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            // A link counts as what it leads to.
            struct stat status {};
            // A link that leads nowhere fails here and stays Other; the listing goes on.
            if (::fstatat(directoryDescriptor, entry->d_name, &status, 0) == 0)
                found.kind = S_ISREG(status.st_mode)   ? EntryKind::Regular
                             : S_ISDIR(status.st_mode) ? EntryKind::Directory
                                                       : EntryKind::Other;
        }
        entries.push_back(std::move(found));
    }
    // Saved first, since closedir may change errno. After an error, entries keeps what was read so
    // far.
    const int error = errno;
    ::closedir(directory);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return 0;
}

FileOperations &systemFileOperations() {
    static FileOperations system;
    return system;
}

} // namespace winnow

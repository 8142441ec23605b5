// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>
#include <vector>

struct stat;

namespace winnow {

// The kinds of call the core makes on the file system, one per operation a fault can hit.
enum class FileCall {
    Open,          // open (files, directories, O_TMPFILE)
    Read,          // read and pread
    Write,         // write
    Sync,          // fsync
    Close,         // close
    Stat,          // stat, fstat and lstat
    ChangeMode,    // fchmod
    Rename,        // rename
    Link,          // linkat
    Unlink,        // unlink
    ReadLink,      // readlink
    ReadDirectory, // the entries of a directory
};
inline constexpr int FileCallKinds = 12;

// What one entry of a directory is, links followed (a link to a regular file counts as one).
enum class EntryKind { Regular, Directory, Other };

struct DirectoryEntry {
    std::string name;
    EntryKind kind = EntryKind::Other;
};

// Every file operation of the core goes through an object of this class: the readers of
// vendor files, worksheets and settings, the atomic writer and the directory scans. The
// default calls the operating system; tests pass one that counts calls or makes a chosen call
// fail, to prove that each failure is reported and loses nothing. The calls keep the system
// calls' contract: -1 and errno on failure.
//
// The operating system's object is stateless, so one may be shared by any number of threads;
// a replacement used by several threads must be safe for that itself.
class FileOperations {
public:
    virtual ~FileOperations() = default;

    virtual int open(const char *path, int flags, mode_t mode = 0);
    virtual ssize_t read(int descriptor, void *buffer, std::size_t count);
    virtual ssize_t pread(int descriptor, void *buffer, std::size_t count, off_t offset);
    virtual ssize_t write(int descriptor, const void *buffer, std::size_t count);
    virtual int fsync(int descriptor);
    virtual int close(int descriptor);
    virtual int stat(const char *path, struct stat *status);
    virtual int lstat(const char *path, struct stat *status);
    virtual int fstat(int descriptor, struct stat *status);
    virtual int fchmod(int descriptor, mode_t mode);
    virtual int rename(const char *from, const char *to);
    // linkat(AT_FDCWD, from, AT_FDCWD, to, flags).
    virtual int link(const char *from, const char *to, int flags);
    virtual int unlink(const char *path);
    // The target of the symbolic link path; -1 and errno (EINVAL for a file that is not a
    // link) otherwise.
    virtual int readLink(const char *path, std::string &target);
    // The entries of a directory other than "." and "..", in the order the system gives
    // them; -1 and errno when the directory cannot be read.
    virtual int readDirectory(const char *path, std::vector<DirectoryEntry> &entries);
};

// The operating system's file operations, the default of every reader and writer.
FileOperations &systemFileOperations();

} // namespace winnow

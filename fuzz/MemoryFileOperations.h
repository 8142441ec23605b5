// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace winnow::fuzzing {

// Regular files held in memory, served through the file-operations seam: a fuzzer hands the
// reader its input as a file without a write to the disk per input. Read-only; the files all
// lie in one directory. Not for more than one thread.
class MemoryFileOperations : public FileOperations {
public:
    explicit MemoryFileOperations(std::string directory)
        : m_directory(std::move(directory)) {}

    // Puts a file of these bytes into the directory (kept as a view: the bytes must outlive
    // the reads).
    void setFile(const std::string &name, std::string_view bytes) { m_files[name] = bytes; }
    // Descriptors already open keep their own view of the bytes, so clearing the map doesn't end
    // their reads; the bytes themselves must still be alive.
    void clear() { m_files.clear(); }
    std::string pathOf(const std::string &name) const { return m_directory + "/" + name; }

    int open(const char *path, int flags, mode_t) override {
        if ((flags & O_ACCMODE) != O_RDONLY)
            return fail(EROFS);
        const std::string text = path;
        // The directory opens only when the flags hold O_DIRECTORY. Without it the path goes on to
        // findFile, which refuses it for having no name after the directory, and the result is
        // ENOENT.
        if (text == m_directory && (flags & O_DIRECTORY))
            return DirectoryDescriptor;
        const auto found = findFile(text);
        if (found == m_files.end())
            return fail(ENOENT);
        // Takes the lowest free slot, so a closed descriptor's number is handed out again. With
        // all 16 slots in use the open fails with EMFILE.
        for (int slot = 0; slot < MaximumOpen; ++slot) {
            if (!m_open[slot].used) {
                m_open[slot] = {true, found->second, 0};
                return FirstDescriptor + slot;
            }
        }
        return fail(EMFILE);
    }
    ssize_t read(int descriptor, void *buffer, std::size_t count) override {
        OpenFile *file = openFile(descriptor);
        if (!file)
            return fail(EBADF);
        // copy returns zero or more, never -1, so adding the result can't move the position
        // backwards.
        const ssize_t got = copy(*file, file->position, buffer, count);
        file->position += static_cast<std::size_t>(got);
        return got;
    }
    ssize_t pread(int descriptor, void *buffer, std::size_t count, off_t offset) override {
        OpenFile *file = openFile(descriptor);
        if (!file || offset < 0)
            return fail(file ? EINVAL : EBADF);
        // The descriptor's position stays where it was, so calls of pread don't disturb a sequence
        // of reads.
        return copy(*file, static_cast<std::size_t>(offset), buffer, count);
    }
    ssize_t write(int, const void *, std::size_t) override { return fail(EBADF); }
    int fsync(int) override { return 0; }
    // The directory's descriptor has no slot to free, so closing it just returns 0.
    int close(int descriptor) override {
        if (OpenFile *file = openFile(descriptor))
            file->used = false;
        return 0;
    }
    int stat(const char *path, struct stat *status) override {
        const std::string text = path;
        if (text == m_directory) {
            *status = {};
            status->st_mode = S_IFDIR | 0755;
            return 0;
        }
        const auto found = findFile(text);
        if (found == m_files.end())
            return fail(ENOENT);
        fillStatus(found->second.size(), status);
        return 0;
    }
    // No links are held here, so there is nothing for lstat to treat differently.
    int lstat(const char *path, struct stat *status) override { return stat(path, status); }
    int fstat(int descriptor, struct stat *status) override {
        const OpenFile *file = openFile(descriptor);
        if (!file)
            return fail(EBADF);
        fillStatus(file->bytes.size(), status);
        return 0;
    }
    int fchmod(int, mode_t) override { return fail(EROFS); }
    int rename(const char *, const char *) override { return fail(EROFS); }
    int link(const char *, const char *, int) override { return fail(EROFS); }
    int unlink(const char *) override { return fail(EROFS); }
    int readLink(const char *, std::string &) override { return fail(EINVAL); }
    int readDirectory(const char *path, std::vector<DirectoryEntry> &entries) override {
        // Emptied before the path is checked, so a failed call leaves no entries from an earlier
        // one.
        entries.clear();
        if (path != m_directory)
            return fail(ENOENT);
        // The map is ordered by name, so the listing comes out sorted, whatever the order of the
        // setFile calls.
        for (const auto &[name, bytes] : m_files)
            entries.push_back({name, EntryKind::Regular});
        return 0;
    }

private:
    // Lies below FirstDescriptor, so openFile computes slot 900 - 1000 = -100 and finds no file:
    // read, pread and fstat on the directory fail with EBADF.
    static constexpr int DirectoryDescriptor = 900;
    static constexpr int FirstDescriptor = 1000;
    static constexpr int MaximumOpen = 16;

    struct OpenFile {
        bool used = false;
        std::string_view bytes;
        std::size_t position = 0;
    };

    static int fail(int error) {
        errno = error;
        return -1;
    }
    std::map<std::string, std::string_view>::const_iterator findFile(const std::string &path) {
        // The length test comes first, so that the index of the slash is inside the path. With the
        // directory "/mem", "/mem/A" looks up "A", "/mem/" is too short, and "/memo/A" has an "o"
        // where the slash must be.
        if (path.size() <= m_directory.size() + 1 ||
            path.compare(0, m_directory.size(), m_directory) != 0 ||
            path[m_directory.size()] != '/')
            return m_files.end();
        return m_files.find(path.substr(m_directory.size() + 1));
    }
    OpenFile *openFile(int descriptor) {
        const int slot = descriptor - FirstDescriptor;
        if (slot < 0 || slot >= MaximumOpen || !m_open[slot].used)
            return nullptr;
        return &m_open[slot];
    }
    static ssize_t copy(const OpenFile &file, std::size_t offset, void *buffer, std::size_t count) {
        // At or past the end the result is 0, as at the end of a file. The test also keeps the
        // subtraction below from wrapping round: of 10 bytes, offset 8 with a count of 5 gives 2
        // bytes.
        if (offset >= file.bytes.size())
            return 0;
        const std::size_t length = std::min(count, file.bytes.size() - offset);
        std::memcpy(buffer, file.bytes.data() + offset, length);
        return static_cast<ssize_t>(length);
    }
    static void fillStatus(std::size_t size, struct stat *status) {
        *status = {};
        status->st_mode = S_IFREG | 0644;
        status->st_size = static_cast<off_t>(size);
        // A fixed time, so repeated status calls on an unchanged file give equal results.
        status->st_mtim.tv_sec = 1;
    }

    std::string m_directory;
    std::map<std::string, std::string_view> m_files;
    OpenFile m_open[MaximumOpen];
};

} // namespace winnow::fuzzing

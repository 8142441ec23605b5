// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"

#include <array>
#include <cerrno>
#include <mutex>
#include <string>

namespace winnow::testing {

// The operating system's file operations, counted by kind; one chosen call of a kind (the
// k-th, from 1) can be made to fail with a chosen error instead of reaching the system.
// Safe to share between threads.
class CountingFileOperations : public FileOperations {
public:
    // Makes the k-th call of this kind from now on fail with error; k 0 makes none fail.
    void failCall(FileCall kind, int k, int error = EIO) {
        const std::lock_guard lock(m_mutex);
        m_failKind = kind;
        m_failAt = k > 0 ? m_counts[index(kind)] + k : 0;
        m_failError = error;
        m_failOnwards = false;
    }
    // Makes every call of this kind from the k-th on fail.
    void failCallsFrom(FileCall kind, int k, int error = EIO) {
        failCall(kind, k, error);
        const std::lock_guard lock(m_mutex);
        m_failOnwards = true;
    }
    void stopFailing() { failCall(FileCall::Open, 0); }

    int count(FileCall kind) const {
        const std::lock_guard lock(m_mutex);
        return m_counts[index(kind)];
    }
    // Whether the chosen failure was reached.
    bool failed() const {
        const std::lock_guard lock(m_mutex);
        return m_failures > 0;
    }
    void resetCounts() {
        const std::lock_guard lock(m_mutex);
        m_counts = {};
        m_failAt = 0;
        m_failures = 0;
        m_failOnwards = false;
    }

    int open(const char *path, int flags, mode_t mode = 0) override {
        return pass(FileCall::Open) ? FileOperations::open(path, flags, mode) : -1;
    }
    ssize_t read(int descriptor, void *buffer, std::size_t count) override {
        return pass(FileCall::Read) ? FileOperations::read(descriptor, buffer, count) : -1;
    }
    ssize_t pread(int descriptor, void *buffer, std::size_t count, off_t offset) override {
        return pass(FileCall::Read) ? FileOperations::pread(descriptor, buffer, count, offset) : -1;
    }
    ssize_t write(int descriptor, const void *buffer, std::size_t count) override {
        return pass(FileCall::Write) ? FileOperations::write(descriptor, buffer, count) : -1;
    }
    int fsync(int descriptor) override {
        return pass(FileCall::Sync) ? FileOperations::fsync(descriptor) : -1;
    }
    int close(int descriptor) override {
        // A failed close still releases the descriptor, as the system's does.
        if (!pass(FileCall::Close)) {
            const int error = errno;
            FileOperations::close(descriptor);
            errno = error;
            return -1;
        }
        return FileOperations::close(descriptor);
    }
    int stat(const char *path, struct stat *status) override {
        return pass(FileCall::Stat) ? FileOperations::stat(path, status) : -1;
    }
    int lstat(const char *path, struct stat *status) override {
        return pass(FileCall::Stat) ? FileOperations::lstat(path, status) : -1;
    }
    int fstat(int descriptor, struct stat *status) override {
        return pass(FileCall::Stat) ? FileOperations::fstat(descriptor, status) : -1;
    }
    int fchmod(int descriptor, mode_t mode) override {
        return pass(FileCall::ChangeMode) ? FileOperations::fchmod(descriptor, mode) : -1;
    }
    int rename(const char *from, const char *to) override {
        return pass(FileCall::Rename) ? FileOperations::rename(from, to) : -1;
    }
    int link(const char *from, const char *to, int flags) override {
        return pass(FileCall::Link) ? FileOperations::link(from, to, flags) : -1;
    }
    int unlink(const char *path) override {
        return pass(FileCall::Unlink) ? FileOperations::unlink(path) : -1;
    }
    int readLink(const char *path, std::string &target) override {
        return pass(FileCall::ReadLink) ? FileOperations::readLink(path, target) : -1;
    }
    int readDirectory(const char *path, std::vector<DirectoryEntry> &entries) override {
        return pass(FileCall::ReadDirectory) ? FileOperations::readDirectory(path, entries) : -1;
    }

private:
    static std::size_t index(FileCall kind) { return static_cast<std::size_t>(kind); }

    // Counts the call; false (errno set) when it is the one to fail.
    bool pass(FileCall kind) {
        const std::lock_guard lock(m_mutex);
        const int number = ++m_counts[index(kind)];
        const bool fails = m_failAt > 0 && kind == m_failKind &&
                           (number == m_failAt || (m_failOnwards && number > m_failAt));
        if (!fails)
            return true;
        ++m_failures;
        errno = m_failError;
        return false;
    }

    mutable std::mutex m_mutex;
    std::array<int, FileCallKinds> m_counts{};
    FileCall m_failKind = FileCall::Open;
    int m_failAt = 0;
    int m_failError = EIO;
    int m_failures = 0;
    bool m_failOnwards = false;
};

inline const char *fileCallName(FileCall kind) {
    static constexpr const char *Names[FileCallKinds] = {"open",   "read",   "write",    "fsync",
                                                         "close",  "stat",   "fchmod",   "rename",
                                                         "linkat", "unlink", "readlink", "readdir"};
    return Names[static_cast<std::size_t>(kind)];
}

// Fault injection over every file call an action makes. Runs prepare() and then
// action(files) once to count the calls of each kind, then again for every one of those
// calls, with just that call failing (error EIO); after each failing run calls
// check(description, actionResult). So every failure point of an I/O path is met once.
template <typename Prepare, typename Action, typename Check>
void forEachFailingCall(Prepare prepare, Action action, Check check) {
    CountingFileOperations counting;
    prepare();
    action(counting);
    std::array<int, FileCallKinds> counts{};
    for (int kind = 0; kind < FileCallKinds; ++kind)
        counts[static_cast<std::size_t>(kind)] = counting.count(static_cast<FileCall>(kind));
    for (int kind = 0; kind < FileCallKinds; ++kind) {
        for (int k = 1; k <= counts[static_cast<std::size_t>(kind)]; ++k) {
            CountingFileOperations files;
            files.failCall(static_cast<FileCall>(kind), k);
            prepare();
            const auto result = action(files);
            check(std::string(fileCallName(static_cast<FileCall>(kind))) + " call " +
                      std::to_string(k) + " failing",
                  result);
        }
    }
}

} // namespace winnow::testing

// SPDX-License-Identifier: GPL-3.0-or-later
#include "marketdata/ReadOnlyFile.h"

#include "app/RegularFile.h"
#include "marketdata/FileStatus.h"
#include "marketdata/VendorFileLocator.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winnow {

namespace {

// Opens path when it is a regular file (or a link to one). Sets exists when there is such an
// entry but it cannot be read: no regular file, or one the system will not open.
int openRegularFile(FileOperations &files, const std::string &path, FileStamp &stamp,
                    bool &exists) {
    struct stat status {};
    const int descriptor = openRegularFile(files, path.c_str(), status);
    if (descriptor < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            exists = true;
        return -1;
    }
    stamp = stampOfStatus(status);
    return descriptor;
}

} // namespace

ReadOnlyFile::~ReadOnlyFile() {
    close();
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile &&other) noexcept
    : m_files(other.m_files)
    , m_descriptor(other.m_descriptor)
    , m_path(std::move(other.m_path))
    , m_stamp(other.m_stamp)
    , m_position(other.m_position)
    , m_failed(other.m_failed) {
    other.m_descriptor = -1;
}

ReadOnlyFile &ReadOnlyFile::operator=(ReadOnlyFile &&other) noexcept {
    if (this != &other) {
        close();
        m_files = other.m_files;
        m_descriptor = other.m_descriptor;
        m_path = std::move(other.m_path);
        m_stamp = other.m_stamp;
        m_position = other.m_position;
        m_failed = other.m_failed;
        other.m_descriptor = -1;
    }
    return *this;
}

bool ReadOnlyFile::open(const std::string &path) {
    bool exists = false;
    return open(path, exists);
}

bool ReadOnlyFile::open(const std::string &path, bool &exists) {
    close();
    exists = false;
    if (path.empty())
        return false;
    // Each spelling is opened straight away rather than looked up first: the exact name costs
    // one call, a vendor's upper-case extension two.
    if (openExactly(path, exists))
        return true;
    for (const std::string &spelling : vendorFileSpellings(path)) {
        if (openExactly(spelling, exists))
            return true;
    }
    const std::string found = findVendorFileIgnoringCase(path, *m_files);
    return !found.empty() && openExactly(found, exists);
}

bool ReadOnlyFile::openExactly(const std::string &path, bool &exists) {
    close();
    m_descriptor = openRegularFile(*m_files, path, m_stamp, exists);
    if (m_descriptor < 0)
        return false;
    exists = true;
    m_path = path;
    return true;
}

void ReadOnlyFile::close() {
    if (m_descriptor >= 0)
        m_files->close(m_descriptor);
    m_descriptor = -1;
    m_path.clear();
    m_stamp = {};
    m_position = 0;
    m_failed = false;
}

bool ReadOnlyFile::changedSinceOpened() const {
    if (m_descriptor < 0)
        return false;
    struct stat status {};
    return m_files->fstat(m_descriptor, &status) != 0 || !(stampOfStatus(status) == m_stamp);
}

std::size_t ReadOnlyFile::read(void *buffer, std::size_t count) {
    std::size_t done = 0;
    while (m_descriptor >= 0 && done < count) {
        const ssize_t got =
            m_files->read(m_descriptor, static_cast<char *>(buffer) + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        m_failed = m_failed || got < 0;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
        m_position += got;
        // A regular file reads short only at its end: no need to ask again.
        if (done < count && atEnd())
            break;
    }
    return done;
}

std::size_t ReadOnlyFile::readAt(std::int64_t offset, void *buffer, std::size_t count) const {
    std::size_t done = 0;
    while (m_descriptor >= 0 && offset >= 0 && done < count) {
        const ssize_t got =
            m_files->pread(m_descriptor, static_cast<char *>(buffer) + done, count - done,
                           static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool ReadOnlyFile::readAll(std::string &bytes, std::size_t maximumBytes) {
    const std::int64_t rest = m_stamp.size - m_position;
    if (m_descriptor < 0 || (rest > 0 && static_cast<std::uint64_t>(rest) > maximumBytes)) {
        bytes.clear();
        return false;
    }
    {
        // Sized by the length measured at opening; a file that grew since is read on. The
        // bytes held before are overwritten, not cleared first: a buffer kept from an earlier
        // file is then not filled with zeros again before every read.
        std::size_t filled = 0;
        bytes.resize(
            std::min<std::size_t>(maximumBytes, rest > 0 ? static_cast<std::size_t>(rest) : 0) + 1);
        for (;;) {
            const ssize_t got =
                m_files->read(m_descriptor, bytes.data() + filled, bytes.size() - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                m_failed = true;
                bytes.clear();
                return false;
            }
            if (got == 0)
                break;
            filled += static_cast<std::size_t>(got);
            m_position += got;
            if (filled > maximumBytes) {
                bytes.clear();
                return false;
            }
            // A regular file reads short only at its end: no need to ask again.
            if (filled < bytes.size() && atEnd())
                break;
            if (filled == bytes.size())
                bytes.resize(std::min(maximumBytes == SIZE_MAX ? maximumBytes : maximumBytes + 1,
                                      bytes.size() * 2));
        }
        bytes.resize(filled);
    }
    return true;
}

} // namespace winnow

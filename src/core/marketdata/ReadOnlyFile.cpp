#include "marketdata/ReadOnlyFile.h"

#include "marketdata/FileStatus.h"
#include "marketdata/VendorFileLocator.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winnow {

namespace {

// Opens path when it is a regular file (or a link to one). Sets exists when there is such a
// file but it cannot be opened.
int openRegularFile(const std::string &path, FileStamp &stamp, bool &exists) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            struct stat status {};
            if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode))
                exists = true;
        }
        return -1;
    }
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    stamp = StampOfStatus(status);
    return descriptor;
}

} // namespace

ReadOnlyFile::~ReadOnlyFile() {
    close();
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile &&other) noexcept
    : m_descriptor(other.m_descriptor)
    , m_path(std::move(other.m_path))
    , m_stamp(other.m_stamp)
    , m_position(other.m_position) {
    other.m_descriptor = -1;
}

ReadOnlyFile &ReadOnlyFile::operator=(ReadOnlyFile &&other) noexcept {
    if (this != &other) {
        close();
        m_descriptor = other.m_descriptor;
        m_path = std::move(other.m_path);
        m_stamp = other.m_stamp;
        m_position = other.m_position;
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
    for (const std::string &spelling : VendorFileSpellings(path)) {
        if (openExactly(spelling, exists))
            return true;
    }
    const std::string found = FindVendorFileIgnoringCase(path);
    return !found.empty() && openExactly(found, exists);
}

bool ReadOnlyFile::openExactly(const std::string &path, bool &exists) {
    close();
    m_descriptor = openRegularFile(path, m_stamp, exists);
    if (m_descriptor < 0)
        return false;
    exists = true;
    m_path = path;
    return true;
}

void ReadOnlyFile::close() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    m_path.clear();
    m_stamp = {};
    m_position = 0;
}

std::size_t ReadOnlyFile::read(void *buffer, std::size_t count) {
    std::size_t done = 0;
    while (m_descriptor >= 0 && done < count) {
        const ssize_t got = ::read(m_descriptor, static_cast<char *>(buffer) + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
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
        const ssize_t got = ::pread(m_descriptor, static_cast<char *>(buffer) + done, count - done,
                                    static_cast<off_t>(offset + static_cast<std::int64_t>(done)));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

bool ReadOnlyFile::readAll(std::string &bytes) {
    bytes.clear();
    if (m_descriptor < 0)
        return false;
    // Sized by the length measured at opening; a file that grew since is read on.
    std::size_t filled = 0;
    bytes.resize(static_cast<std::size_t>(m_stamp.size > 0 ? m_stamp.size : 0) + 1);
    for (;;) {
        const ssize_t got = ::read(m_descriptor, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            bytes.clear();
            return false;
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
        m_position += got;
        // A regular file reads short only at its end: no need to ask again.
        if (filled < bytes.size() && atEnd())
            break;
        if (filled == bytes.size())
            bytes.resize(bytes.size() * 2);
    }
    bytes.resize(filled);
    return true;
}

} // namespace winnow

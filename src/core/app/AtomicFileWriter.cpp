#include "app/AtomicFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winnow {

namespace {

bool fail(std::string *errorText, const std::string &what, int error) {
    if (errorText)
        *errorText = what + ": " + std::strerror(error);
    return false;
}

bool writeAll(int descriptor, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(descriptor, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable. A directory that cannot be synced does not undo a write
// that has already replaced the file, so failures here are not reported.
void syncDirectory(const std::filesystem::path &directory) {
    const int descriptor =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    ::fsync(descriptor);
    ::close(descriptor);
}

} // namespace

std::filesystem::path AtomicFileWriter::temporaryPathFor(const std::filesystem::path &path) {
    std::string name = path.filename().string();
    name.insert(name.begin(), '.');
    name.append(".tmp");
    return path.parent_path() / name;
}

bool AtomicFileWriter::write(const std::filesystem::path &path, std::string_view contents,
                             std::string *errorText) {
    if (path.filename().empty())
        return fail(errorText, "No file name in " + path.string(), EINVAL);
    const std::filesystem::path temporary = temporaryPathFor(path);
    const int descriptor =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return fail(errorText, "Cannot create " + temporary.string(), errno);

    // A file that is replaced keeps its permissions.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(descriptor, existing.st_mode & 07777);

    const auto abandon = [&](const std::string &what) {
        const int error = errno;
        ::close(descriptor);
        ::unlink(temporary.c_str());
        return fail(errorText, what + " " + temporary.string(), error);
    };
    if (!writeAll(descriptor, contents))
        return abandon("Cannot write");
    if (::fsync(descriptor) != 0)
        return abandon("Cannot flush");
    if (::close(descriptor) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return fail(errorText, "Cannot close " + temporary.string(), error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return fail(errorText, "Cannot replace " + path.string(), error);
    }
    syncDirectory(path.parent_path());
    return true;
}

} // namespace winnow

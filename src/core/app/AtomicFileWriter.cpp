#include "app/AtomicFileWriter.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace winnow {

namespace {

// Links followed at most when resolving a target, as the system does for a path.
constexpr int MaximumLinks = 40;
// Names tried at most for a temporary file before giving up.
constexpr int NameAttempts = 100;

bool fail(std::string *errorText, const std::string &what, int error) {
    if (errorText)
        *errorText = what + ": " + std::strerror(error);
    return false;
}

bool writeAll(FileOperations &files, int descriptor, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = files.write(descriptor, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable. A directory that cannot be synced does not undo a write
// that has already replaced the file, so failures here are not reported.
void syncDirectory(FileOperations &files, const std::filesystem::path &directory) {
    const int descriptor = files.open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    files.fsync(descriptor);
    files.close(descriptor);
}

// A name for a temporary file beside target that no other writer uses at the same time:
// hidden, the target's name, and a random part.
std::filesystem::path temporaryName(const std::filesystem::path &target) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 random{std::random_device{}() ^
                                        (static_cast<std::uint64_t>(::getpid()) << 32)};
    const std::uint64_t value = random() ^ counter.fetch_add(1);
    static constexpr char Digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (std::uint64_t rest = value; suffix.size() < 10; rest /= 36)
        suffix += Digits[rest % 36];
    return target.parent_path() / ("." + target.filename().string() + "." + suffix + ".tmp");
}

// The temporary file of one write: its descriptor and, once it has one, its name.
struct TemporaryFile {
    int descriptor = -1;
    std::filesystem::path name;
};

// Gives the unnamed file a unique name beside target. Returns false with errno set.
bool nameUnnamedFile(FileOperations &files, TemporaryFile &temporary,
                     const std::filesystem::path &target) {
    const std::string self = "/proc/self/fd/" + std::to_string(temporary.descriptor);
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const std::filesystem::path name = temporaryName(target);
        if (files.link(self.c_str(), name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporary.name = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

// Creates a named temporary file beside target, exclusively. Returns false with errno set.
bool createNamedFile(FileOperations &files, TemporaryFile &temporary,
                     const std::filesystem::path &target) {
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const std::filesystem::path name = temporaryName(target);
        const int descriptor =
            files.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            temporary = {descriptor, name};
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

// Writes contents into a complete temporary file beside target, named and closed. With
// unnamed set, an unnamed file is tried; when the file system has none, or it cannot be
// named, unnamed is cleared and false returned, so the caller can try a named file.
bool writeTemporary(FileOperations &files, const std::filesystem::path &target,
                    std::string_view contents, bool &unnamed, TemporaryFile &temporary,
                    std::string *errorText) {
    const std::filesystem::path directory =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    if (unnamed) {
        temporary.descriptor =
            files.open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (temporary.descriptor < 0) {
            unnamed = false;
            return false;
        }
    } else if (!createNamedFile(files, temporary, target)) {
        return fail(errorText, "Cannot create a temporary file for " + target.string(), errno);
    }

    const auto abandon = [&](const std::string &what) {
        const int error = errno;
        files.close(temporary.descriptor);
        if (!temporary.name.empty())
            files.unlink(temporary.name.c_str());
        temporary = {};
        return fail(errorText, what + " " + target.string(), error);
    };

    // A file that is replaced keeps its permissions.
    struct stat existing {};
    if (files.stat(target.c_str(), &existing) != 0) {
        if (errno != ENOENT)
            return abandon("Cannot look at");
    } else if (S_ISREG(existing.st_mode) &&
               files.fchmod(temporary.descriptor, existing.st_mode & 07777) != 0) {
        return abandon("Cannot keep the permissions of");
    }
    if (!writeAll(files, temporary.descriptor, contents))
        return abandon("Cannot write");
    if (files.fsync(temporary.descriptor) != 0)
        return abandon("Cannot flush");
    if (unnamed && !nameUnnamedFile(files, temporary, target)) {
        // Without /proc, or where linking is not allowed, a named file does the job.
        files.close(temporary.descriptor);
        temporary = {};
        unnamed = false;
        return false;
    }
    const int descriptor = temporary.descriptor;
    temporary.descriptor = -1;
    if (files.close(descriptor) != 0) {
        const int error = errno;
        files.unlink(temporary.name.c_str());
        temporary = {};
        return fail(errorText, "Cannot close the new " + target.string(), error);
    }
    return true;
}

} // namespace

bool AtomicFileWriter::resolveTarget(const std::filesystem::path &path,
                                     std::filesystem::path &target, std::string *errorText,
                                     FileOperations &files) {
    target = path;
    for (int links = 0; links <= MaximumLinks; ++links) {
        std::string next;
        if (files.readLink(target.c_str(), next) != 0) {
            // Not a link (EINVAL), or nothing there yet (ENOENT, or ENOTDIR where a part of
            // the path is a file): this is the file, and creating it says what is wrong.
            if (errno == EINVAL || errno == ENOENT || errno == ENOTDIR)
                return true;
            return fail(errorText, "Cannot read the link " + target.string(), errno);
        }
        const std::filesystem::path link(next);
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return fail(errorText, "Cannot follow the links of " + path.string(), ELOOP);
}

bool AtomicFileWriter::write(const std::filesystem::path &path, std::string_view contents,
                             std::string *errorText, FileOperations &files) {
    if (path.filename().empty())
        return fail(errorText, "No file name in " + path.string(), EINVAL);
    std::filesystem::path target;
    if (!resolveTarget(path, target, errorText, files))
        return false;
    if (target.filename().empty())
        return fail(errorText, "No file name in " + target.string(), EINVAL);

    TemporaryFile temporary;
    bool unnamed = true;
    if (!writeTemporary(files, target, contents, unnamed, temporary, errorText)) {
        if (unnamed)
            return false;
        if (!writeTemporary(files, target, contents, unnamed, temporary, errorText))
            return false;
    }
    if (files.rename(temporary.name.c_str(), target.c_str()) != 0) {
        const int error = errno;
        files.unlink(temporary.name.c_str());
        return fail(errorText, "Cannot replace " + target.string(), error);
    }
    syncDirectory(files,
                  target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path());
    return true;
}

} // namespace winnow

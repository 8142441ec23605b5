// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AtomicFileWriter.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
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

// Writes contents into a complete temporary file beside target, named and still open (the
// caller closes it once it is renamed, so nothing stands between naming and renaming). With
// unnamed set, an unnamed file is tried; when the file system has none, or it cannot be
// named, unnamed is cleared and false returned, so the caller can try a named file. A
// replaced file's permissions (keptMode, when given) go to the new one.
bool writeTemporary(FileOperations &files, const std::filesystem::path &target,
                    std::string_view contents, const mode_t *keptMode, bool &unnamed,
                    TemporaryFile &temporary, std::string *errorText) {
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

    if (keptMode && files.fchmod(temporary.descriptor, *keptMode) != 0)
        return abandon("Cannot keep the permissions of");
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
    return true;
}

// While it lives, a SIGPIPE that a write of this thread raises is held back: a FIFO whose
// reader has gone makes the write fail with EPIPE, reported like any other failure, instead
// of ending the program. A SIGPIPE raised here is taken off again; one that was already
// waiting stays.
class HeldBrokenPipe {
public:
    HeldBrokenPipe() {
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        m_held = pthread_sigmask(SIG_BLOCK, &pipe, &m_previous) == 0;
    }
    ~HeldBrokenPipe() {
        if (!m_held)
            return;
        if (!m_wasPending) {
            sigset_t pipe;
            sigemptyset(&pipe);
            sigaddset(&pipe, SIGPIPE);
            const timespec now{0, 0};
            const int error = errno;
            while (sigtimedwait(&pipe, nullptr, &now) == SIGPIPE) {
            }
            errno = error;
        }
        pthread_sigmask(SIG_SETMASK, &m_previous, nullptr);
    }
    HeldBrokenPipe(const HeldBrokenPipe &) = delete;
    HeldBrokenPipe &operator=(const HeldBrokenPipe &) = delete;

private:
    sigset_t m_previous{};
    bool m_held = false;
    bool m_wasPending = false;
};

// Whether a failed fsync only says that the file cannot be synced (a pipe, a terminal,
// /dev/null), which a stream does not need.
bool cannotBeSynced(int error) {
    return error == EINVAL || error == EROFS || error == ENOTSUP || error == EOPNOTSUPP ||
           error == ENOTTY || error == ESPIPE;
}

// How a write in place ended.
enum class InPlace { Written, Failed, RegularFile };

// Writes contents to a device or a FIFO as a stream: opened as it is, written from the
// start, and closed; no temporary file and no rename, which would put a regular file in its
// place. A FIFO without a reader waits for one, as a shell's redirection does. Should the
// path hold a regular file by the time it is opened, nothing is written and RegularFile
// says so, with the file's permissions in regularMode, for the caller to replace it as a
// file.
InPlace writeInPlace(FileOperations &files, const std::filesystem::path &target,
                     std::string_view contents, mode_t &regularMode, std::string *errorText) {
    const int descriptor = files.open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        fail(errorText, "Cannot open " + target.string(), errno);
        return InPlace::Failed;
    }
    const auto finish = [&](const std::string &what) {
        const int error = errno;
        files.close(descriptor);
        fail(errorText, what + " " + target.string(), error);
        return InPlace::Failed;
    };
    struct stat opened {};
    if (files.fstat(descriptor, &opened) != 0)
        return finish("Cannot look at");
    if (S_ISREG(opened.st_mode)) {
        regularMode = opened.st_mode & 07777;
        files.close(descriptor);
        return InPlace::RegularFile;
    }
    {
        const HeldBrokenPipe held;
        if (!writeAll(files, descriptor, contents))
            return finish("Cannot write");
    }
    if (files.fsync(descriptor) != 0 && !cannotBeSynced(errno))
        return finish("Cannot flush");
    if (files.close(descriptor) != 0) {
        fail(errorText, "Cannot close " + target.string(), errno);
        return InPlace::Failed;
    }
    return InPlace::Written;
}

bool refuse(std::string *errorText, const std::filesystem::path &target, const char *what) {
    if (errorText)
        *errorText = "Cannot write " + target.string() + ": it is " + what + ", not a file";
    return false;
}

// Replaces target, a regular file or none yet, through a temporary file and a rename.
bool replaceFile(FileOperations &files, const std::filesystem::path &target,
                 std::string_view contents, const mode_t *keptMode, std::string *errorText) {
    TemporaryFile temporary;
    bool unnamed = true;
    if (!writeTemporary(files, target, contents, keptMode, unnamed, temporary, errorText)) {
        if (unnamed)
            return false;
        if (!writeTemporary(files, target, contents, keptMode, unnamed, temporary, errorText))
            return false;
    }
    // The rename follows the naming at once: a process killed between the two leaves the
    // named temporary behind, so nothing else, not even the close, is done in between.
    if (files.rename(temporary.name.c_str(), target.c_str()) != 0) {
        const int error = errno;
        files.close(temporary.descriptor);
        files.unlink(temporary.name.c_str());
        return fail(errorText, "Cannot replace " + target.string(), error);
    }
    // The file's contents are synced and in place; a close that fails now loses nothing.
    files.close(temporary.descriptor);
    syncDirectory(files,
                  target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path());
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

    // What is there is asked of the system for the path itself: it also follows the links
    // of /proc/self/fd (as /dev/stdout is) to pipes, which have no name to resolve to.
    struct stat existing {};
    if (files.stat(path.c_str(), &existing) != 0) {
        if (errno != ENOENT)
            return fail(errorText, "Cannot look at " + target.string(), errno);
        return replaceFile(files, target, contents, nullptr, errorText);
    }
    if (S_ISDIR(existing.st_mode))
        return refuse(errorText, target, "a folder");
    if (S_ISSOCK(existing.st_mode))
        return refuse(errorText, target, "a socket");
    if (S_ISCHR(existing.st_mode) || S_ISBLK(existing.st_mode) || S_ISFIFO(existing.st_mode)) {
        mode_t regularMode = 0;
        const InPlace written = writeInPlace(files, path, contents, regularMode, errorText);
        if (written != InPlace::RegularFile)
            return written == InPlace::Written;
        return replaceFile(files, target, contents, &regularMode, errorText);
    }
    // A file that is replaced keeps its permissions.
    const mode_t keptMode = existing.st_mode & 07777;
    return replaceFile(files, target, contents, S_ISREG(existing.st_mode) ? &keptMode : nullptr,
                       errorText);
}

} // namespace winnow

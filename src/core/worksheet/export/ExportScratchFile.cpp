// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/export/ExportScratchFile.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace winnow {

namespace {

// The process id in a scratch folder's name ("winnow2-export-PID-XXXXXX"), or 0 when the
// name is not one of a scratch folder.
pid_t processOfFolder(std::string_view name) {
    const std::string_view prefix = ExportScratchFile::FolderPrefix;
    if (!name.starts_with(prefix))
        return 0;
    name.remove_prefix(prefix.size());
    long long process = 0;
    std::size_t digits = 0;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') {
        process = process * 10 + (name[digits] - '0');
        if (++digits > 9)
            return 0;
    }
    if (digits == 0 || digits == name.size() || name[digits] != '-')
        return 0;
    return static_cast<pid_t>(process);
}

bool processIsGone(pid_t process) {
    return ::kill(process, 0) != 0 && errno == ESRCH;
}

} // namespace

ExportScratchFile::ExportScratchFile(const std::filesystem::path &parent, FileOperations &files)
    : m_files(files) {
    removeLeftovers(parent);
    if (!makeUnnamedFile(parent))
        makeFolder(parent);
}

ExportScratchFile::~ExportScratchFile() {
    if (m_descriptor >= 0)
        m_files.close(m_descriptor);
    removeFolder();
}

bool ExportScratchFile::makeUnnamedFile(const std::filesystem::path &parent) {
    const int descriptor = m_files.open(parent.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    // The file is reached by its entry in /proc, which must be there and lead to it.
    const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
    struct stat opened {};
    struct stat reached {};
    if (m_files.fstat(descriptor, &opened) != 0 || m_files.stat(path.c_str(), &reached) != 0 ||
        opened.st_ino != reached.st_ino || opened.st_dev != reached.st_dev) {
        m_files.close(descriptor);
        return false;
    }
    m_descriptor = descriptor;
    m_path = path;
    return true;
}

bool ExportScratchFile::makeFolder(const std::filesystem::path &parent) {
    std::string pattern =
        (parent / (FolderPrefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        return false;
    m_folder = pattern;
    // Held until the folder is gone: while it is, no other export takes the folder for the
    // leftover of a killed one. Without the lock the folder is still used; the process id
    // in its name keeps it safe while this process runs.
    m_folderDescriptor = ::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderDescriptor >= 0)
        ::flock(m_folderDescriptor, LOCK_EX | LOCK_NB);
    m_path = (m_folder / "export.xlsx").string();
    return true;
}

void ExportScratchFile::removeFolder() {
    if (m_folder.empty())
        return;
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
    m_folder.clear();
    if (m_folderDescriptor >= 0)
        ::close(m_folderDescriptor);
    m_folderDescriptor = -1;
}

FileReadResult ExportScratchFile::read(std::size_t maximumBytes, std::string &bytes) {
    const FileReadResult result = readRegularFile(m_files, m_path, maximumBytes, bytes);
    removeFolder();
    return result;
}

void ExportScratchFile::removeLeftovers(const std::filesystem::path &parent) {
    std::error_code error;
    std::filesystem::directory_iterator entries(parent, error);
    if (error)
        return;
    const pid_t self = ::getpid();
    for (const std::filesystem::directory_entry &entry : entries) {
        const std::string name = entry.path().filename().string();
        const pid_t process = processOfFolder(name);
        if (process <= 0 || process == self || !processIsGone(process))
            continue;
        // Only a real folder of this user's, and only one that no export holds locked.
        const int descriptor =
            ::open(entry.path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        struct stat status {};
        if (::fstat(descriptor, &status) == 0 && status.st_uid == ::geteuid() &&
            ::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            std::error_code ignored;
            std::filesystem::remove_all(entry.path(), ignored);
        }
        ::close(descriptor);
    }
}

std::filesystem::path ExportScratchFile::temporaryFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path("/tmp") : folder;
}

} // namespace winnow

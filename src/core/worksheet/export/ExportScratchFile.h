// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/FileOperations.h"
#include "app/RegularFile.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace winnow {

// The file libxlsxwriter, which writes to a path, writes a workbook to before its bytes go
// to the export's target. It must not outlive the export, however the process ends: a
// workbook is some megabytes.
//
// Where the file system and /proc allow it, the file is unnamed (O_TMPFILE) and reached
// through /proc/self/fd: it has no name in any folder, so the system frees it when the
// process ends, by SIGTERM and SIGKILL too. Otherwise it lives in a folder of its own under
// the parent, named "winnow2-export-PID-XXXXXX", which the process holds locked (flock)
// while the folder exists; the folder goes once the workbook has been read, and every new
// scratch file removes the folders under its parent whose lock no process holds, which are
// those of exports that were killed.
class ExportScratchFile {
public:
    static constexpr const char *FolderPrefix = "winnow2-export-";

    // A scratch file under parent: the system's temporary folder by default. Removes what
    // killed exports left there first.
    explicit ExportScratchFile(const std::filesystem::path &parent = temporaryFolder(),
                               FileOperations &files = systemFileOperations());
    ~ExportScratchFile();
    ExportScratchFile(const ExportScratchFile &) = delete;
    ExportScratchFile &operator=(const ExportScratchFile &) = delete;

    // Whether there is a scratch file to write to.
    bool valid() const { return !m_path.empty(); }
    // Whether it is an unnamed file (else a file in a folder of its own).
    bool unnamed() const { return m_descriptor >= 0; }
    // The path to write the file at.
    const std::string &path() const { return m_path; }

    // Reads what was written to the path, at most maximumBytes. A scratch folder is removed
    // as soon as the file is open, so the bytes are no longer on the disk while they are
    // read into memory and written to the target.
    FileReadResult read(std::size_t maximumBytes, std::string &bytes);

    // Removes the scratch folders under parent that no live export holds. Folders of other
    // users, and anything not named as a scratch folder, are left alone.
    static void removeLeftovers(const std::filesystem::path &parent);

    // The system's temporary folder ($TMPDIR, else /tmp).
    static std::filesystem::path temporaryFolder();

private:
    bool makeUnnamedFile(const std::filesystem::path &parent);
    bool makeFolder(const std::filesystem::path &parent);
    void removeFolder();

    FileOperations &m_files;
    int m_descriptor = -1;       // the unnamed file
    int m_folderDescriptor = -1; // the locked scratch folder
    std::filesystem::path m_folder;
    std::string m_path;
};

} // namespace winnow

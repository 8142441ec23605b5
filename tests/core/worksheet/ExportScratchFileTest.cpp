// SPDX-License-Identifier: GPL-3.0-or-later
#include "worksheet/export/ExportScratchFile.h"

#include "support/CountingFileOperations.h"
#include "support/TemporaryDirectory.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace winnow {
namespace {

using testing::TemporaryDirectory;

// Runs the scratch file of an export against real temporary folders: where the workbook goes while
// it is written by name, how its bytes are read back and what stays behind. It takes one of two
// forms, a file with no entry in the folder or, when that cannot be opened, a file in a subfolder
// of its own. Creating a scratch file also clears what ended exports left, judged by folder name,
// process id and lock. The helpers count folder entries, supply the id of an ended process and
// write through a path.
std::size_t entryCount(const std::filesystem::path &directory) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(directory),
                                                  std::filesystem::directory_iterator()));
}

// The id of a process that has ended: a child that exits at once, waited for.
pid_t endedProcess() {
    const pid_t child = ::fork();
    // _exit skips exit handlers and leaves the output buffers copied from the test process
    // unflushed, so nothing is printed twice.
    if (child == 0)
        ::_exit(0);
    // The wait has to come before the id is used: until it is reaped, an ended child stays in the
    // process table and its id still looks alive.
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Writes bytes at a scratch file's path as libxlsxwriter does: by name, with stdio.
bool writeByName(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // Flushing before the state is tested turns a failed write into a false result; in the
    // destructor it would go unnoticed.
    return static_cast<bool>(out.flush());
}

TEST(ExportScratchFileTest, AnUnnamedFileLeavesNothingInTheFolder) {
    const TemporaryDirectory parent;
    // Declared outside the inner block so the bytes can be checked after the scratch file is gone.
    std::string bytes;
    {
        ExportScratchFile scratch(parent.path());
        ASSERT_TRUE(scratch.valid());
        if (!scratch.unnamed())
            GTEST_SKIP() << "this file system has no unnamed files";
        ASSERT_TRUE(writeByName(scratch.path(), "PK workbook"));
        // The path leads to a file without a directory entry, so the folder counts as empty even
        // while the bytes exist.
        EXPECT_EQ(entryCount(parent.path()), 0u);
        ASSERT_EQ(scratch.read(1000, bytes), FileReadResult::Read);
    }
    EXPECT_EQ(bytes, "PK workbook");
    EXPECT_EQ(entryCount(parent.path()), 0u);
}

TEST(ExportScratchFileTest, WithoutUnnamedFilesAFolderOfItsOwnIsUsedAndRemoved) {
    const TemporaryDirectory parent;
    struct Case {
        const char *what;
        bool read; // the folder goes when it is read, else with the object
    };
    const Case cases[] = {{"read", true}, {"not read", false}};
    for (const Case &test : cases) {
        testing::CountingFileOperations files;
        // EOPNOTSUPP is what open reports where unnamed files are not supported, so the fallback
        // runs on every file system.
        files.failCall(FileCall::Open, 1, EOPNOTSUPP); // the unnamed file
        ExportScratchFile scratch(parent.path(), files);
        ASSERT_TRUE(scratch.valid()) << test.what;
        EXPECT_FALSE(scratch.unnamed()) << test.what;
        ASSERT_TRUE(writeByName(scratch.path(), "PK workbook")) << test.what;
        const std::filesystem::path folder = std::filesystem::path(scratch.path()).parent_path();
        EXPECT_EQ(folder.parent_path(), parent.path()) << test.what;
        // The process id in the name lets a later export tell a folder in use from one whose
        // process has ended.
        EXPECT_TRUE(folder.filename().string().starts_with("winnow2-export-" +
                                                           std::to_string(::getpid()) + "-"))
            << folder;
        // Another export of this process leaves it alone.
        ExportScratchFile::removeLeftovers(parent.path());
        EXPECT_TRUE(std::filesystem::exists(scratch.path())) << test.what;
        if (!test.read)
            continue;
        std::string bytes;
        ASSERT_EQ(scratch.read(1000, bytes), FileReadResult::Read) << test.what;
        EXPECT_EQ(bytes, "PK workbook");
        // The scratch file is still alive here, so it is the read that removed the folder.
        EXPECT_EQ(entryCount(parent.path()), 0u) << test.what;
    }
    // Both objects are destroyed by now, which covers the case that was not read.
    EXPECT_EQ(entryCount(parent.path()), 0u);
}

// What a killed export leaves goes with the next export; nothing else does.
TEST(ExportScratchFileTest, TheNextScratchFileRemovesWhatKilledExportsLeft) {
    const TemporaryDirectory parent;
    const std::string ended = std::to_string(endedProcess());
    const std::string running = std::to_string(::getppid());
    struct Case {
        const char *name;
        bool folder;
        bool removed;
    };
    // ENDED and RUNNING are replaced by real process ids in pathOf. Removal needs the exact
    // prefix, an id of digits alone, a dash after it, and a folder: "ENDEDx" spoils the digits,
    // "--" has no id, and the last row is a plain file.
    const Case cases[] = {
        {"winnow2-export-ENDED-a1B2c3", true, true},    {"winnow2-export-ENDED-", true, true},
        {"winnow2-export-RUNNING-a1B2c3", true, false}, // its process still runs
        {"winnow2-export-ENDED-locked", true, false},   // held by an export
        {"winnow2-export-a1B2c3", true, false},         // no process id in the name
        {"winnow2-export-ENDEDx-a1B2c3", true, false},  {"winnow2-export--a1B2c3", true, false},
        {"winnow2-exports-ENDED-a1B2c3", true, false},  {"winnow2-export-ENDED-file", false, false},
    };
    const auto pathOf = [&](std::string name) {
        for (const auto &[word, value] : {std::pair{"ENDED", ended}, {"RUNNING", running}}) {
            if (const std::size_t at = name.find(word); at != std::string::npos)
                name.replace(at, std::string_view(word).size(), value);
        }
        return parent / name;
    };
    for (const Case &test : cases) {
        if (test.folder) {
            // The nested folder and file make the leftover non-empty, so removing it has to be
            // recursive.
            std::filesystem::create_directories(pathOf(test.name) / "inner");
            TemporaryDirectory::writeFile(pathOf(test.name) / "inner" / "export.xlsx", "PK");
        } else {
            TemporaryDirectory::writeFile(pathOf(test.name), "a file of the user's");
        }
    }
    // A link named like a leftover, to a folder of the user's: neither goes.
    const TemporaryDirectory elsewhere;
    TemporaryDirectory::writeFile(elsewhere / "kept.wnw", "kept");
    std::filesystem::create_directory_symlink(elsewhere.path(),
                                              pathOf("winnow2-export-ENDED-link"));
    const int locked =
        ::open(pathOf("winnow2-export-ENDED-locked").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(locked, 0);
    // The lock lasts until the descriptor is closed, which happens after the next scratch file has
    // come and gone. It must protect the folder although the process in its name has ended.
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);

    { const ExportScratchFile next(parent.path()); }
    ::close(locked);

    for (const Case &test : cases)
        EXPECT_EQ(std::filesystem::exists(pathOf(test.name)), !test.removed) << test.name;
    // exists follows a link to its target, so the link itself needs a check of its own.
    EXPECT_TRUE(std::filesystem::is_symlink(pathOf("winnow2-export-ENDED-link")));
    EXPECT_EQ(TemporaryDirectory::readFile(elsewhere / "kept.wnw"), "kept");
}

} // namespace
} // namespace winnow

/*
 * Checks that AtomicFileWriter::write either puts the complete new contents at a path or fails
 * with a message and leaves the old file as it was. Most tests work on real files in a temporary
 * directory and count its entries afterwards, because a forgotten temporary file would show up
 * there. Where a system call has to fail, a CountingFileOperations is passed in place of the
 * default file operations and told which call fails with which error. The last test does this for
 * one call after another.
 */
#include "app/AtomicFileWriter.h"

#include "support/CountingFileOperations.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace winnow {
namespace {

using testing::TemporaryDirectory;

TEST(AtomicFileWriterTest, CreatesAndReplacesFiles) {
    const TemporaryDirectory directory;
    const auto path = directory / "winnow.set";
    ASSERT_TRUE(AtomicFileWriter::write(path, "first"));
    EXPECT_EQ(TemporaryDirectory::readFile(path), "first");
    // The length has to be given, or the string would end at the zero byte: 6 characters, the zero
    // and 9 more make 16.
    ASSERT_TRUE(AtomicFileWriter::write(path, std::string("second\0with zero", 16)));
    EXPECT_EQ(TemporaryDirectory::readFile(path), std::string("second\0with zero", 16));
    // Empty contents are a valid write that leaves an empty file, not an error.
    ASSERT_TRUE(AtomicFileWriter::write(path, ""));
    EXPECT_EQ(TemporaryDirectory::readFile(path), "");
    // After three writes the file must be the only entry, so no temporary file has stayed behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(AtomicFileWriterTest, ReplacedFileKeepsItsPermissions) {
    const TemporaryDirectory directory;
    const auto path = directory / "list.wnw";
    TemporaryDirectory::writeFile(path, "old");
    // The new contents arrive in a new file that takes the old one's place, so its mode has to be
    // copied over and does not stay by itself.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(AtomicFileWriter::write(path, "new"));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // st_mode also holds the file type; the mask leaves only the permission bits.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST(AtomicFileWriterTest, FailuresLeaveTheOldFileAlone) {
    struct Case {
        const char *what;
        const char *target; // relative to the directory
    };
    // Every target fails for a different reason. The empty one yields the directory's path with a
    // trailing separator, which has no file name to write to.
    const Case cases[] = {
        {"directory does not exist", "missing/kept.wnw"},
        {"target is a directory", "folder"},
        {"no file name", ""},
        {"a part of the path is a file", "kept.wnw/inner.wnw"},
    };
    for (const Case &test : cases) {
        // A new directory for each case, so that something left behind by one cannot change the
        // entry count of the next.
        const TemporaryDirectory directory;
        const auto old = directory / "kept.wnw";
        TemporaryDirectory::writeFile(old, "old bytes\r\n");
        std::filesystem::create_directory(directory / "folder");
        const auto target = directory / test.target;

        std::string error;
        EXPECT_FALSE(AtomicFileWriter::write(target, "new bytes", &error)) << test.what;
        EXPECT_FALSE(error.empty()) << test.what;
        // None of these paths holds a link, so the message must not blame one.
        EXPECT_EQ(error.find("link"), std::string::npos) << test.what << ": " << error;
        EXPECT_EQ(TemporaryDirectory::readFile(old), "old bytes\r\n") << test.what;
        EXPECT_TRUE(std::filesystem::is_directory(directory / "folder")) << test.what;
        // Nothing is left beside the old file but the folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()),
                                std::filesystem::directory_iterator()),
                  2)
            << test.what;
    }
}

// Counts the direct entries of a directory, names with a leading dot included, but not what lies
// inside its subdirectories. The tests use it to find leftover temporary files.
std::size_t entryCount(const std::filesystem::path &directory) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(directory),
                                                  std::filesystem::directory_iterator()));
}

TEST(AtomicFileWriterTest, WritesThroughSymbolicLinks) {
    const TemporaryDirectory directory;
    std::filesystem::create_directory(directory / "real");
    TemporaryDirectory::writeFile(directory / "real" / "list.wnw", "old");
    // An uncommon mode, so that the check below can tell the target's own permissions from those
    // of a newly created file.
    ASSERT_EQ(::chmod((directory / "real" / "list.wnw").c_str(), 0604), 0);
    // A relative link, and a link to that link.
    std::filesystem::create_symlink("real/list.wnw", directory / "link.wnw");
    // The first link holds a relative path, which counts from the directory the link lies in, not
    // from the working directory. Writing to this second link has to follow two links to reach the
    // real file.
    std::filesystem::create_symlink(directory / "link.wnw", directory / "second.wnw");
    ASSERT_TRUE(AtomicFileWriter::write(directory / "second.wnw", "new"));
    // Both links must still be links: replacing the named path itself would turn second.wnw into a
    // plain file and leave the real one old.
    EXPECT_TRUE(std::filesystem::is_symlink(directory / "link.wnw"));
    EXPECT_TRUE(std::filesystem::is_symlink(directory / "second.wnw"));
    EXPECT_EQ(TemporaryDirectory::readFile(directory / "real" / "list.wnw"), "new");
    struct stat status {};
    ASSERT_EQ(::stat((directory / "real" / "list.wnw").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0604u);
    // The temporary file belongs beside the real target, so this is the directory where a leftover
    // would lie.
    EXPECT_EQ(entryCount(directory / "real"), 1u);

    // A link that leads to itself is refused.
    std::filesystem::create_symlink("loop.wnw", directory / "loop.wnw");
    std::string error;
    EXPECT_FALSE(AtomicFileWriter::write(directory / "loop.wnw", "x", &error));
    // Here the message does speak of links, unlike in the failures above, where no link is
    // involved.
    EXPECT_NE(error.find("links"), std::string::npos) << error;
}

TEST(AtomicFileWriterTest, WithoutUnnamedFilesANamedTemporaryFileDoes) {
    const TemporaryDirectory directory;
    const auto path = directory / "winnow.set";
    TemporaryDirectory::writeFile(path, "old");
    // Two errors that Linux gives when an unnamed temporary file cannot be made: EOPNOTSUPP if the
    // file system lacks them, EISDIR if the kernel does not know the flag.
    const int errors[] = {EOPNOTSUPP, EISDIR};
    for (const int unsupported : errors) {
        testing::CountingFileOperations files;
        files.failCall(FileCall::Open, 1, unsupported); // the unnamed file
        ASSERT_TRUE(AtomicFileWriter::write(path, "named", nullptr, files));
        EXPECT_EQ(TemporaryDirectory::readFile(path), "named");
        // Only the unnamed file needs a link call to get a name. A named temporary file already
        // has one, so the count must stay at 0.
        EXPECT_EQ(files.count(FileCall::Link), 0);
        EXPECT_EQ(entryCount(directory.path()), 1u);
    }
    // Without /proc the unnamed file cannot be linked: written again under a name.
    testing::CountingFileOperations files;
    // Opening and writing the unnamed file succeed this time and only giving it a name fails, so
    // the contents have to be written a second time.
    files.failCall(FileCall::Link, 1, ENOENT);
    ASSERT_TRUE(AtomicFileWriter::write(path, "again", nullptr, files));
    EXPECT_EQ(TemporaryDirectory::readFile(path), "again");
    EXPECT_EQ(entryCount(directory.path()), 1u);
}

TEST(AtomicFileWriterTest, ConcurrentWritersLeaveOneWholeFile) {
    const TemporaryDirectory directory;
    const auto path = directory / "same.wnw";
    // Repeated because a clash between the two writers depends on timing and may not show in a
    // single round.
    for (int round = 0; round < 20; ++round) {
        // The two texts differ in letter and length, so a mixed or cut-off file equals neither of
        // them.
        const std::string first(200000, 'a');
        const std::string second(100000, 'b');
        bool firstDone = false;
        bool secondDone = false;
        std::thread other([&] { secondDone = AtomicFileWriter::write(path, second); });
        firstDone = AtomicFileWriter::write(path, first);
        // Each thread sets its own flag, and secondDone is read only after the join, so no lock is
        // needed.
        other.join();
        // Both writes must report success: the one that comes first is simply replaced by the
        // other.
        EXPECT_TRUE(firstDone && secondDone);
        const std::string now = TemporaryDirectory::readFile(path);
        EXPECT_TRUE(now == first || now == second) << "round " << round << ": " << now.size();
        EXPECT_EQ(entryCount(directory.path()), 1u);
    }
}

TEST(AtomicFileWriterTest, EveryFailingCallKeepsTheOldFileOrWritesTheNewOne) {
    const TemporaryDirectory directory;
    const auto path = directory / "winnow.set";
    // Takes three functions: one restores the old file, one writes with the faulty file
    // operations, and one checks the outcome of that fault.
    testing::forEachFailingCall(
        [&] { TemporaryDirectory::writeFile(path, "old"); },
        [&](FileOperations &files) {
            std::string error;
            // An empty string stands for success. A failure without a message would look the same,
            // and the check below would then miss the new contents.
            return AtomicFileWriter::write(path, "new contents", &error, files) ? std::string()
                                                                                : error;
        },
        [&](const std::string &fault, const std::string &error) {
            // A failing call need not fail the write, as the fallback to a named file shows. So
            // both outcomes are allowed, but the contents must match the one reported.
            EXPECT_EQ(TemporaryDirectory::readFile(path), error.empty() ? "new contents" : "old")
                << fault << ": " << error;
            EXPECT_EQ(entryCount(directory.path()), 1u) << fault;
        });
}

} // namespace
} // namespace winnow

#include "app/AtomicFileWriter.h"

#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace winnow {
namespace {

using testing::TemporaryDirectory;

TEST(AtomicFileWriterTest, CreatesAndReplacesFiles) {
    const TemporaryDirectory directory;
    const auto path = directory / "winnow.set";
    ASSERT_TRUE(AtomicFileWriter::write(path, "first"));
    EXPECT_EQ(TemporaryDirectory::readFile(path), "first");
    ASSERT_TRUE(AtomicFileWriter::write(path, std::string("second\0with zero", 16)));
    EXPECT_EQ(TemporaryDirectory::readFile(path), std::string("second\0with zero", 16));
    ASSERT_TRUE(AtomicFileWriter::write(path, ""));
    EXPECT_EQ(TemporaryDirectory::readFile(path), "");
    EXPECT_FALSE(std::filesystem::exists(AtomicFileWriter::temporaryPathFor(path)));
}

TEST(AtomicFileWriterTest, ReplacedFileKeepsItsPermissions) {
    const TemporaryDirectory directory;
    const auto path = directory / "list.wnw";
    TemporaryDirectory::writeFile(path, "old");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(AtomicFileWriter::write(path, "new"));
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0640u);
}

TEST(AtomicFileWriterTest, FailuresLeaveTheOldFileAlone) {
    struct Case {
        const char *what;
        const char *target; // relative to the directory
        bool blockTemporary;
    };
    const Case cases[] = {
        {"temporary file cannot be created", "kept.wnw", true},
        {"directory does not exist", "missing/kept.wnw", false},
        {"target is a directory", "folder", false},
        {"no file name", "", false},
    };
    for (const Case &test : cases) {
        const TemporaryDirectory directory;
        const auto old = directory / "kept.wnw";
        TemporaryDirectory::writeFile(old, "old bytes\r\n");
        std::filesystem::create_directory(directory / "folder");
        const auto target = directory / test.target;
        if (test.blockTemporary)
            std::filesystem::create_directory(AtomicFileWriter::temporaryPathFor(target));

        std::string error;
        EXPECT_FALSE(AtomicFileWriter::write(target, "new bytes", &error)) << test.what;
        EXPECT_FALSE(error.empty()) << test.what;
        EXPECT_EQ(TemporaryDirectory::readFile(old), "old bytes\r\n") << test.what;
        EXPECT_TRUE(std::filesystem::is_directory(directory / "folder")) << test.what;
        if (!test.blockTemporary) {
            EXPECT_FALSE(std::filesystem::exists(AtomicFileWriter::temporaryPathFor(target)))
                << test.what;
        }
    }
}

} // namespace
} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AtomicFileWriter.h"

#include "support/CountingFileOperations.h"
#include "support/FifoReader.h"
#include "support/TemporaryDirectory.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace winnow {
namespace {

using testing::FifoReader;
using testing::TemporaryDirectory;

// Exercises a writer that puts complete contents at a path and reports failure through its result
// and an optional error text. Regular files must end up either wholly new or untouched, with no
// temporary file beside them, while devices, FIFOs and pipes are written in place and folders and
// sockets are refused. Symbolic links are followed to their target and stay links. Some tests pass
// in a file operations object that makes a chosen system call fail, which reaches fallbacks and
// error paths that a healthy file system would not. Small helpers count directory entries, tell
// file types and make devices and sockets.
TEST(AtomicFileWriterTest, CreatesAndReplacesFiles) {
    const TemporaryDirectory directory;
    const auto path = directory / "winnow.set";
    ASSERT_TRUE(AtomicFileWriter::write(path, "first"));
    EXPECT_EQ(TemporaryDirectory::readFile(path), "first");
    // The length is given because a plain literal would end at the zero byte: 6 letters, the zero
    // and 9 more characters make 16.
    ASSERT_TRUE(AtomicFileWriter::write(path, std::string("second\0with zero", 16)));
    EXPECT_EQ(TemporaryDirectory::readFile(path), std::string("second\0with zero", 16));
    ASSERT_TRUE(AtomicFileWriter::write(path, ""));
    EXPECT_EQ(TemporaryDirectory::readFile(path), "");
    // One entry means that three writes left no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(AtomicFileWriterTest, ReplacedFileKeepsItsPermissions) {
    const TemporaryDirectory directory;
    const auto path = directory / "list.wnw";
    TemporaryDirectory::writeFile(path, "old");
    // Set with chmod rather than at creation, so the umask has no say in the mode being compared.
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
    };
    // The empty target joins to the directory's path with a trailing slash, which has no file name
    // part.
    const Case cases[] = {
        {"directory does not exist", "missing/kept.wnw"},
        {"target is a directory", "folder"},
        {"no file name", ""},
        {"a part of the path is a file", "kept.wnw/inner.wnw"},
    };
    for (const Case &test : cases) {
        // A new directory for each case keeps the entry count below independent of the other
        // cases.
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

// Counts direct entries only. A link counts as one entry, and files inside a subfolder do not
// count.
std::size_t entryCount(const std::filesystem::path &directory) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(directory),
                                                  std::filesystem::directory_iterator()));
}

TEST(AtomicFileWriterTest, WritesThroughSymbolicLinks) {
    const TemporaryDirectory directory;
    std::filesystem::create_directory(directory / "real");
    TemporaryDirectory::writeFile(directory / "real" / "list.wnw", "old");
    ASSERT_EQ(::chmod((directory / "real" / "list.wnw").c_str(), 0604), 0);
    // A relative link, and a link to that link.
    std::filesystem::create_symlink("real/list.wnw", directory / "link.wnw");
    // This link holds an absolute path, the one before it a path relative to the link's own
    // folder. Resolving the relative one against the working directory would miss the file.
    std::filesystem::create_symlink(directory / "link.wnw", directory / "second.wnw");
    ASSERT_TRUE(AtomicFileWriter::write(directory / "second.wnw", "new"));
    // Renaming a new file over the given path would have turned a link into a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(directory / "link.wnw"));
    EXPECT_TRUE(std::filesystem::is_symlink(directory / "second.wnw"));
    EXPECT_EQ(TemporaryDirectory::readFile(directory / "real" / "list.wnw"), "new");
    struct stat status {};
    ASSERT_EQ(::stat((directory / "real" / "list.wnw").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0604u);
    // Counted in the target's folder, where a forgotten temporary file would show up as a second
    // entry.
    EXPECT_EQ(entryCount(directory / "real"), 1u);

    // A link that leads to itself is refused.
    std::filesystem::create_symlink("loop.wnw", directory / "loop.wnw");
    std::string error;
    EXPECT_FALSE(AtomicFileWriter::write(directory / "loop.wnw", "x", &error));
    EXPECT_NE(error.find("links"), std::string::npos) << error;
}

TEST(AtomicFileWriterTest, WithoutUnnamedFilesANamedTemporaryFileDoes) {
    const TemporaryDirectory directory;
    const auto path = directory / "winnow.set";
    TemporaryDirectory::writeFile(path, "old");
    // Both errors can come from a system that cannot make unnamed files: EOPNOTSUPP from the file
    // system, EISDIR from a kernel that does not know the open flag.
    const int errors[] = {EOPNOTSUPP, EISDIR};
    for (const int unsupported : errors) {
        // A new object each round starts the call count again, so call 1 is once more the first
        // open.
        testing::CountingFileOperations files;
        files.failCall(FileCall::Open, 1, unsupported); // the unnamed file
        ASSERT_TRUE(AtomicFileWriter::write(path, "named", nullptr, files));
        EXPECT_EQ(TemporaryDirectory::readFile(path), "named");
        // A file that has a name from the start needs no link call to get one.
        EXPECT_EQ(files.count(FileCall::Link), 0);
        EXPECT_EQ(entryCount(directory.path()), 1u);
    }
    // Without /proc the unnamed file cannot be linked: written again under a name.
    testing::CountingFileOperations files;
    // Here the unnamed file opens and is written; only giving it a name fails, so the contents
    // have to be written a second time.
    files.failCall(FileCall::Link, 1, ENOENT);
    ASSERT_TRUE(AtomicFileWriter::write(path, "again", nullptr, files));
    EXPECT_EQ(TemporaryDirectory::readFile(path), "again");
    EXPECT_EQ(entryCount(directory.path()), 1u);
}

TEST(AtomicFileWriterTest, ConcurrentWritersLeaveOneWholeFile) {
    const TemporaryDirectory directory;
    const auto path = directory / "same.wnw";
    for (int round = 0; round < 20; ++round) {
        // Different letters and lengths make a mixture visible: the shorter text written over the
        // longer one would leave a tail of a's behind the b's.
        const std::string first(200000, 'a');
        const std::string second(100000, 'b');
        bool firstDone = false;
        bool secondDone = false;
        std::thread other([&] { secondDone = AtomicFileWriter::write(path, second); });
        firstDone = AtomicFileWriter::write(path, first);
        // The join has to come before secondDone and the file are read, since the other thread may
        // still be writing both.
        other.join();
        EXPECT_TRUE(firstDone && secondDone);
        const std::string now = TemporaryDirectory::readFile(path);
        // Compared inside EXPECT_TRUE so that a failure prints the size instead of hundreds of
        // thousands of letters.
        EXPECT_TRUE(now == first || now == second) << "round " << round << ": " << now.size();
        EXPECT_EQ(entryCount(directory.path()), 1u);
    }
}

TEST(AtomicFileWriterTest, EveryFailingCallKeepsTheOldFileOrWritesTheNewOne) {
    const TemporaryDirectory directory;
    const auto path = directory / "winnow.set";
    // The first function prepares the file, the second runs the write with a fault in place, and
    // the third checks what is left. An empty string from the second means success, so a failed
    // write must supply an error text.
    testing::forEachFailingCall(
        [&] { TemporaryDirectory::writeFile(path, "old"); },
        [&](FileOperations &files) {
            std::string error;
            return AtomicFileWriter::write(path, "new contents", &error, files) ? std::string()
                                                                                : error;
        },
        [&](const std::string &fault, const std::string &error) {
            // A fault need not fail the write, as the fallbacks above show. The result decides
            // which contents are expected: new after success, old after an error.
            EXPECT_EQ(TemporaryDirectory::readFile(path), error.empty() ? "new contents" : "old")
                << fault << ": " << error;
            EXPECT_EQ(entryCount(directory.path()), 1u) << fault;
        });
}

// Makes a character device like /dev/null at path; false where the system does not let
// this process make one.
bool makeNullDevice(const std::filesystem::path &path) {
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        return false;
    // Making the node can succeed where using it is forbidden, so only an open shows that the
    // device works.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0) {
        // A file system mounted without devices.
        std::filesystem::remove(path);
        return false;
    }
    ::close(descriptor);
    return true;
}

mode_t fileType(const std::filesystem::path &path) {
    struct stat status {};
    // lstat does not follow links, so a link is reported as a link and not as its target. A path
    // that cannot be examined gives 0, which matches none of the types compared here.
    if (::lstat(path.c_str(), &status) != 0)
        return 0;
    return status.st_mode & S_IFMT;
}

TEST(AtomicFileWriterTest, DevicesAndFifosAreWrittenInPlace) {
    struct Case {
        const char *what;
        mode_t type;
        bool throughLink;
    };
    const Case cases[] = {
        {"FIFO", S_IFIFO, false},
        {"link to a FIFO", S_IFIFO, true},
        {"device", S_IFCHR, false},
        {"link to a device", S_IFCHR, true},
    };
    // More than a Linux pipe holds by default (65536 bytes), so the FIFO cases finish only if
    // someone reads while the write goes on.
    const std::string contents(300000, 'x');
    for (const Case &test : cases) {
        const TemporaryDirectory directory;
        const auto stream = directory / "stream";
        if (test.type == S_IFIFO) {
            ASSERT_EQ(::mkfifo(stream.c_str(), 0600), 0);
        } else if (!makeNullDevice(stream)) {
            std::cout << "No device can be made here; " << test.what << " is left out\n";
            // Leaves out this case alone; skipping the test here would also drop the cases that
            // follow.
            continue;
        }
        const auto path = test.throughLink ? directory / "link" : stream;
        if (test.throughLink)
            std::filesystem::create_symlink("stream", path);

        std::string error;
        if (test.type == S_IFIFO) {
            // The reader has to exist before the write, because opening a FIFO for writing
            // normally waits for one.
            FifoReader reader(stream);
            ASSERT_TRUE(reader.valid());
            EXPECT_TRUE(AtomicFileWriter::write(path, contents, &error)) << test.what << error;
            EXPECT_EQ(reader.finish().size(), contents.size()) << test.what;
        } else {
            EXPECT_TRUE(AtomicFileWriter::write(path, contents, &error)) << test.what << error;
        }
        // Replacing the path by a renamed file would leave a regular file here.
        EXPECT_EQ(fileType(stream), test.type) << test.what;
        if (test.throughLink) {
            EXPECT_TRUE(std::filesystem::is_symlink(path)) << test.what;
        }
        // With a link there are two entries, the link and the stream; a third would be a leftover
        // temporary file.
        EXPECT_EQ(entryCount(directory.path()), test.throughLink ? 2u : 1u) << test.what;
    }
}

// /dev/stdout on a pipe leads through /proc/self/fd to the pipe, which has no name.
TEST(AtomicFileWriterTest, APipeReachedThroughProcIsWrittenInPlace) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    // ends[1] is the pipe's write end, so opening this path leads to the same pipe that the thread
    // below reads.
    const std::filesystem::path path = "/proc/self/fd/" + std::to_string(ends[1]);
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no /proc here";
    std::string read;
    // The contents exceed the pipe's default capacity, so they must be drained in parallel or the
    // write would block.
    std::thread reader([&] {
        char buffer[4096];
        ssize_t got;
        // read returns 0 only after every write end is closed, so the loop also depends on the
        // writer closing whatever it opened.
        while ((got = ::read(ends[0], buffer, sizeof buffer)) > 0)
            read.append(buffer, static_cast<std::size_t>(got));
    });
    const std::string contents(300000, 'p');
    std::string error;
    EXPECT_TRUE(AtomicFileWriter::write(path, contents, &error)) << error;
    ::close(ends[1]);
    // The write end is closed just before this. In the other order the thread would wait for an
    // end of file that never comes, and the join with it.
    reader.join();
    ::close(ends[0]);
    EXPECT_EQ(read.size(), contents.size());
}

TEST(AtomicFileWriterTest, AFifoWhoseReaderLeavesFailsTheWrite) {
    const TemporaryDirectory directory;
    const auto fifo = directory / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // More than a pipe holds: the reader is gone before the last of it.
    const std::string contents(4 << 20, 'x');
    FifoReader reader(fifo, 1);
    ASSERT_TRUE(reader.valid());
    std::string error;
    // Writing to a pipe without a reader raises SIGPIPE, which by default ends the process; the
    // call has to come back with false instead.
    EXPECT_FALSE(AtomicFileWriter::write(fifo, contents, &error));
    reader.finish();
    EXPECT_NE(error.find("Cannot write"), std::string::npos) << error;
    EXPECT_EQ(fileType(fifo), static_cast<mode_t>(S_IFIFO));
    EXPECT_EQ(entryCount(directory.path()), 1u);
}

TEST(AtomicFileWriterTest, EveryFailingCallOnADeviceKeepsTheDevice) {
    const TemporaryDirectory directory;
    const auto device = directory / "null";
    if (!makeNullDevice(device))
        GTEST_SKIP() << "no device can be made here";
    // There is nothing to prepare, since the null device keeps no contents. Success and failure
    // are both accepted; what counts is that the node is still a device with nothing beside it.
    testing::forEachFailingCall(
        [] {},
        [&](FileOperations &files) {
            std::string error;
            return AtomicFileWriter::write(device, "new contents", &error, files) ? std::string()
                                                                                  : error;
        },
        [&](const std::string &fault, const std::string &) {
            EXPECT_EQ(fileType(device), static_cast<mode_t>(S_IFCHR)) << fault;
            EXPECT_EQ(entryCount(directory.path()), 1u) << fault;
        });
}

// Binds a local socket at path; returns its descriptor.
int bindSocket(const std::filesystem::path &path) {
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    // A name that fills sun_path completely is refused too, because one byte must stay for the
    // ending zero.
    if (descriptor < 0 || name.size() >= sizeof address.sun_path)
        return -1;
    // copy adds no ending zero; it comes from the address having been zero-initialised.
    name.copy(address.sun_path, name.size());
    if (::bind(descriptor, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

TEST(AtomicFileWriterTest, FoldersAndSocketsAreRefusedAndKept) {
    struct Case {
        const char *what;
        mode_t type;
        bool throughLink;
        const char *message;
    };
    const Case cases[] = {
        {"folder", S_IFDIR, false, "it is a folder"},
        {"link to a folder", S_IFDIR, true, "it is a folder"},
        {"socket", S_IFSOCK, false, "it is a socket"},
        {"link to a socket", S_IFSOCK, true, "it is a socket"},
    };
    for (const Case &test : cases) {
        const TemporaryDirectory directory;
        const auto thing = directory / "thing";
        int socket = -1;
        // The file inside the folder would be lost if the folder were replaced. It does not change
        // the entry count below, which does not look into subfolders.
        if (test.type == S_IFDIR) {
            std::filesystem::create_directory(thing);
            TemporaryDirectory::writeFile(thing / "inside.wnw", "kept");
        } else {
            socket = bindSocket(thing);
            ASSERT_GE(socket, 0) << test.what;
        }
        const auto path = test.throughLink ? directory / "link" : thing;
        if (test.throughLink)
            std::filesystem::create_symlink("thing", path);

        std::string error;
        EXPECT_FALSE(AtomicFileWriter::write(path, "new", &error)) << test.what;
        EXPECT_NE(error.find(test.message), std::string::npos) << test.what << ": " << error;
        // The message must name the folder or socket itself, even when the path given was a link
        // to it.
        EXPECT_NE(error.find(thing.string()), std::string::npos) << test.what << ": " << error;
        EXPECT_EQ(fileType(thing), test.type) << test.what;
        if (test.type == S_IFDIR) {
            EXPECT_EQ(TemporaryDirectory::readFile(thing / "inside.wnw"), "kept") << test.what;
        }
        if (test.throughLink) {
            EXPECT_TRUE(std::filesystem::is_symlink(path)) << test.what;
        }
        EXPECT_EQ(entryCount(directory.path()), test.throughLink ? 2u : 1u) << test.what;
        // Folder cases leave the descriptor at -1, so there is nothing to close for them.
        if (socket >= 0)
            ::close(socket);
    }
}

} // namespace
} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipelineFixture.h"
#include "support/FifoReader.h"

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace winnow::testing {
namespace {

// A winnow2-cli run of its own, with its own temporary folder ($TMPDIR), its standard error
// on a pipe the test reads.
class CliProcess {
public:
    // Starts the program at once. If the pipe or the spawn fails, m_process stays or becomes -1,
    // so a test must check valid() before relying on the run.
    CliProcess(const std::vector<std::string> &arguments,
               const std::filesystem::path &temporaryFolder) {
        int pipe[2];
        // With O_CLOEXEC the program does not inherit the two pipe descriptors themselves. Only
        // the copy placed on descriptor 2 below reaches it.
        if (::pipe2(pipe, O_CLOEXEC) != 0)
            return;
        std::vector<std::string> texts{WINNOW_CLI_PATH};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<char *> argv;
        argv.reserve(texts.size() + 1);
        // The pointers refer to the characters inside texts, so they are taken once that vector is
        // complete: growing it later could move the strings. It must also live until the spawn
        // call returns.
        for (std::string &text : texts)
            argv.push_back(text.data());
        // posix_spawn finds the end of the argument list by this null pointer, and the end of the
        // environment by the one added below.
        argv.push_back(nullptr);
        std::vector<std::string> variables{"TMPDIR=" + temporaryFolder.string()};
        // The inherited TMPDIR is dropped so that the program finds a single definition, the
        // test's own folder.
        for (char **variable = environ; *variable; ++variable) {
            if (std::strncmp(*variable, "TMPDIR=", 7) != 0)
                variables.emplace_back(*variable);
        }
        std::vector<char *> envp;
        envp.reserve(variables.size() + 1);
        for (std::string &variable : variables)
            envp.push_back(variable.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // An empty standard input keeps the program from ever waiting for the terminal.
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
        // The error comes back as the return value, and the process id is not reliable then, hence
        // the reset to -1.
        if (::posix_spawn(&m_process, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_process = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        // The parent's write end is closed by now. Otherwise the read loop in finish() would never
        // see the end of the stream, because the test itself would still hold the pipe open.
        m_error = pipe[0];
    }
    // Also reached when an ASSERT leaves a test early, so the process is still waited for and the
    // pipe closed.
    ~CliProcess() { finish(); }
    CliProcess(const CliProcess &) = delete;
    CliProcess &operator=(const CliProcess &) = delete;

    bool valid() const { return m_process > 0; }
    // Becomes -1 after finish(), so a signal has to be sent before that: kill with -1 addresses
    // every process the caller may signal.
    pid_t process() const { return m_process; }
    // The read end of its standard error, which ends when the process does.
    int errorPipe() const { return m_error; }

    // Waits for the end: its wait status; standard error is in errorText().
    int finish() {
        // The pipe is emptied before the wait. In the other order, a program writing more than the
        // pipe holds would block and never end.
        if (m_error >= 0) {
            char buffer[4096];
            ssize_t got;
            // A read interrupted by a signal is tried again. A result of 0 is the end of the
            // stream and stops the loop.
            while ((got = ::read(m_error, buffer, sizeof buffer)) > 0 ||
                   (got < 0 && errno == EINTR)) {
                if (got > 0)
                    m_errorText.append(buffer, static_cast<std::size_t>(got));
            }
            ::close(m_error);
            m_error = -1;
        }
        if (m_process > 0) {
            ::waitpid(m_process, &m_status, 0);
            // With both handles reset to -1, a further call, such as the destructor's, skips both
            // steps and returns the stored status.
            m_process = -1;
        }
        return m_status;
    }
    const std::string &errorText() const { return m_errorText; }

private:
    pid_t m_process = -1;
    int m_error = -1;
    int m_status = -1;
    std::string m_errorText;
};

// Uses lstat, so a link is reported as a link and not as what it points to. A missing path gives
// 0.
mode_t fileType(const std::filesystem::path &path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return 0;
    return status.st_mode & S_IFMT;
}

// The order of a directory_iterator is unspecified. The callers here compare with lists of at most
// one name, so no sorting is needed.
std::vector<std::string> entriesOf(const std::filesystem::path &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class OutputTargetTest : public PipelineFixture {
protected:
    // A worksheet of every demo issue, and a graph's worth of one row of it.
    void SetUp() override { addAllIssues(); }

    // The commands that write OUT, each with what its output begins with.
    struct Writer {
        const char *what;
        std::vector<std::string> arguments; // -o OUT follows
        // For op this is empty, which any text starts with, so the check that the output is not
        // empty is the one that counts there.
        std::string begins;
    };
    // The worksheet is given by its path under m_scratch because CliProcess does not change the
    // working directory.
    std::vector<Writer> writers() const {
        const std::string sheet = (m_scratch / "all.wnw").string();
        return {
            {"add", {"add", "-q", "--type", "metastock", metaStockDirectory()}, "LABEL"},
            {"export as CSV", {"export", "-q", sheet, "--format", "csv"}, "Type,"},
            {"export as XLSX", {"export", "-q", sheet, "--format", "xlsx"}, "PK"},
            {"graph", {"graph", sheet, "--type", "price-volume", "--row", "2"}, "<?xml"},
            {"op", {"op", sheet, "--op", "ClosePrice"}, ""},
        };
    }
};

TEST_F(OutputTargetTest, AFifoIsWrittenInPlaceByEveryCommand) {
    const auto fifo = m_scratch / "stream";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const Writer &writer : writers()) {
        std::vector<std::string> arguments = writer.arguments;
        arguments.insert(arguments.end(), {"-o", fifo.string()});
        // The reader comes before the process, since opening a FIFO for writing normally blocks
        // until someone has it open for reading. A new reader serves each command.
        FifoReader reader(fifo);
        ASSERT_TRUE(reader.valid());
        CliProcess run(arguments, m_scratch.path());
        ASSERT_TRUE(run.valid());
        const int status = run.finish();
        const std::string streamed = reader.finish();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << writer.what << ": " << run.errorText();
        EXPECT_FALSE(streamed.empty()) << writer.what;
        EXPECT_TRUE(streamed.starts_with(writer.begins)) << writer.what << ": " << streamed;
        // Still a FIFO afterwards: the output went through it and did not replace it with a
        // regular file.
        EXPECT_EQ(fileType(fifo), static_cast<mode_t>(S_IFIFO)) << writer.what;
    }
}

TEST_F(OutputTargetTest, AFolderIsRefusedByEveryCommandAndKept) {
    const auto folder = m_scratch / "folder";
    std::filesystem::create_directory(folder);
    // A file inside shows whether the folder was removed, replaced or written into.
    TemporaryDirectory::writeFile(folder / "kept.wnw", "kept");
    for (const Writer &writer : writers()) {
        std::vector<std::string> arguments = writer.arguments;
        arguments.insert(arguments.end(), {"-o", folder.string()});
        CliProcess run(arguments, m_scratch.path());
        ASSERT_TRUE(run.valid());
        const int status = run.finish();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2)
            << writer.what << ": " << run.errorText();
        EXPECT_NE(run.errorText().find("it is a folder"), std::string::npos)
            << writer.what << ": " << run.errorText();
        // A single entry also proves that no temporary file was left beside the kept one.
        EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"kept.wnw"}) << writer.what;
        EXPECT_EQ(TemporaryDirectory::readFile(folder / "kept.wnw"), "kept") << writer.what;
    }
}

// A worksheet whose workbook is far larger than a pipe holds: texts of digits that do not
// compress away.
void writeLargeWorksheet(const std::filesystem::path &path) {
    std::string text = "LABEL\tA\tB\tC\tD\n";
    // A fixed start value gives the same file on each run. The unsigned product below wraps modulo
    // 2^32, which is well defined.
    unsigned value = 12345;
    for (int row = 1; row <= 20000; ++row) {
        text += std::to_string(row);
        for (int column = 0; column < 4; ++column) {
            value = value * 1103515245u + 12345u;
            // The leading x makes the cell text instead of a number.
            text += "\tx" + std::to_string(value);
        }
        text += '\n';
    }
    TemporaryDirectory::writeFile(path, text);
}

TEST_F(OutputTargetTest, AnExportEndedBySigtermLeavesNoScratchFiles) {
    // Separate from m_scratch, so that whatever the export leaves behind is the only thing that
    // could be in it.
    const TemporaryDirectory temporary;
    writeLargeWorksheet(m_scratch / "large.wnw");
    const auto fifo = m_scratch / "stream";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Read without a writer of the test's own: the first bytes show the export is writing
    // its workbook, and no more is read, so it waits there until it is ended.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // O_NONBLOCK let the open return although no writer exists yet. A blocking open would wait
    // here for a process that is started only below.
    ASSERT_GE(reader, 0);
    CliProcess run({"export", "-q", (m_scratch / "large.wnw").string(), "--format", "xlsx", "-o",
                    fifo.string()},
                   temporary.path());
    ASSERT_TRUE(run.valid());
    // Either the workbook's first bytes come, or the process ends (its standard error
    // closes) without sending any.
    pollfd waits[2] = {{reader, POLLIN, 0}, {run.errorPipe(), POLLIN, 0}};
    // The poll has no time limit, so both ways out are needed: bytes from the FIFO set this flag,
    // and output or a hang-up on standard error ends the loop without it.
    bool streaming = false;
    while (!streaming) {
        if (::poll(waits, 2, -1) < 0 && errno != EINTR)
            break;
        if (waits[0].revents & POLLIN) {
            char first[2];
            streaming = ::read(reader, first, sizeof first) > 0;
        }
        if (waits[1].revents & (POLLIN | POLLHUP))
            break;
    }
    ASSERT_TRUE(streaming) << "the export did not write into the FIFO";
    ::kill(run.process(), SIGTERM);
    // The reader is closed only after the process has ended. Closing it earlier could end the
    // export through a broken pipe instead of SIGTERM.
    const int status = run.finish();
    ::close(reader);
    // The process must die from the signal itself. Cleaning up and then exiting with a code would
    // not satisfy this.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << run.errorText();
    EXPECT_EQ(entriesOf(temporary.path()), std::vector<std::string>{});
}

TEST_F(OutputTargetTest, AnExportRemovesTheScratchFolderOfAKilledOne) {
    const TemporaryDirectory temporary;
    // A folder as an export killed by SIGKILL leaves it: a process that has ended.
    const pid_t ended = ::fork();
    // _exit skips the exit handlers and buffered output that the child copied from the test
    // program.
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    // The child has been waited for, so its number belongs to no running process when the folder
    // name is made from it.
    const auto leftover = temporary / ("winnow2-export-" + std::to_string(ended) + "-Ab12Cd");
    std::filesystem::create_directory(leftover);
    TemporaryDirectory::writeFile(leftover / "export.xlsx", std::string(1 << 20, 'P'));
    TemporaryDirectory::writeFile(temporary / "someone-else.txt", "kept");

    CliProcess run(
        {"export", "-q", (m_scratch / "all.wnw").string(), "-o", (m_scratch / "all.xlsx").string()},
        temporary.path());
    ASSERT_TRUE(run.valid());
    const int status = run.finish();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << run.errorText();
    // The old folder is gone, the new export has left none of its own, and the unrelated file is
    // untouched.
    EXPECT_EQ(entriesOf(temporary.path()), std::vector<std::string>{"someone-else.txt"});
}

TEST_F(OutputTargetTest, ACellLongerThanAWorkbookHoldsIsCutWithANotice) {
    // 32768 characters is one more than the limit of 32,767. The text is in row 1 of the worksheet
    // but is reported as A2, because the headings take the first row of the workbook.
    TemporaryDirectory::writeFile(m_scratch / "long.wnw",
                                  "LABEL\tNote\n1\t" + std::string(32768, 'n') + "\n");
    const CliRun run = cli({"export", "long.wnw", "-q", "-o", "long.xlsx"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.err, "winnow2-cli export: The text of cell A2 was cut to 32,767 characters, "
                       "the most an XLSX cell holds.\n");
    // Status 1 reports the cut, yet the workbook is written all the same.
    EXPECT_EQ(TemporaryDirectory::readFile(m_scratch / "long.xlsx").substr(0, 2), "PK");
}

} // namespace
} // namespace winnow::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// winnow2-cli against hostile inputs: special files, CR line ends, limits, names a worksheet
// cannot keep, failures that must not look like success, and saves racing each other.

#include "PipelineFixture.h"
#include "demodata/VendorFileWriter.h"
#include "worksheet/IssueRows.h"

#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Drives the command line tool with inputs at or past its limits and checks that the exit status
// and the message tell what happened. A worksheet that cannot be opened gives 2; work that was
// done in part, or not at all, gives 1. Most tests run one command at a time through the fixture,
// while the last two start processes with startCli, which does not wait, and then look for
// leftovers with holdsTemporaryFile. The caller of startCli has to wait for the process before it
// reads the result. POSIX leaves the declaration of environ to the program, and startCli hands it
// to the child.
extern char **environ;

namespace winnow {
namespace {

using testing::TemporaryDirectory;

class HostileInputTest : public testing::PipelineFixture {};

TEST_F(HostileInputTest, WorksheetsThatCannotBeReadExitWithTwo) {
    // Nobody opens this pipe for writing, so a command that simply opened it for reading would
    // block forever.
    ASSERT_EQ(::mkfifo((m_scratch / "pipe.wnw").c_str(), 0600), 0);
    std::filesystem::create_directory(m_scratch / "folder.wnw");
    // /dev/zero has no end, so reading it to the end would never finish, and /proc/self/mem opens
    // but gives an error when read from its start.
    for (const std::string path : {"/proc/self/mem", "/dev/zero", "pipe.wnw", "folder.wnw"}) {
        const testing::CliRun run = cli({"show", path});
        EXPECT_EQ(run.status, 2) << path;
        EXPECT_NE(run.err.find("Error - Cannot open the selected file."), std::string::npos)
            << path << ": " << run.err;
    }
    // A directory as standard input.
    const testing::CliRun run = cli({"show", "-"}, m_scratch.path().string());
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("Error - Cannot open the selected file."), std::string::npos) << run.err;
}

TEST_F(HostileInputTest, WorksheetsWithCarriageReturnLineEndsLoad) {
    // Lines end in a lone carriage return, with a tab before it. The expected output shows that
    // this last tab adds no empty column and that CSV lines end in CR LF whatever the input used.
    TemporaryDirectory::writeFile(m_scratch / "cr.wnw", "LABEL\tType\tIssue\t\r1\tASCII\tA\t\r"
                                                        "2\tASCII\tB\t\r");
    const testing::CliRun run = cli({"show", "--csv", "cr.wnw"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "LABEL,Type,Issue\r\n1,ASCII,A\r\n2,ASCII,B\r\n");
}

TEST_F(HostileInputTest, WhatASheetCannotHoldIsReportedWithExitOne) {
    std::string text = "LABEL\tA\t\r\n";
    // One row more than a sheet holds, hence the "1 rows" in the message.
    for (int row = 1; row <= Sheet::MaxRows + 1; ++row)
        text += std::to_string(row) + "\tx\t\r\n";
    TemporaryDirectory::writeFile(m_scratch / "rows.wnw", text);
    std::string wide = "LABEL";
    // Of 300 columns a sheet keeps 256, which leaves the 44 in the message.
    for (int column = 1; column <= 300; ++column)
        wide += "\tC" + std::to_string(column);
    TemporaryDirectory::writeFile(m_scratch / "columns.wnw", wide + "\r\n1\tx\r\n");

    testing::CliRun run = cli({"show", "--csv", "rows.wnw"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("1 rows after the last were left out"), std::string::npos) << run.err;
    run = cli({"rank", "columns.wnw", "--column", "1", "-o", "out.wnw"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("44 columns after the last were left out"), std::string::npos)
        << run.err;
}

TEST_F(HostileInputTest, NamesWithTabsOrLineBreaksAreEscapedAndNotAdded) {
    const std::filesystem::path data = m_scratch / "data";
    std::filesystem::create_directory(data);
    const std::string prices = "1240102\t10\t9\t9.5\t100\n1240103\t10\t9\t9.5\t100\n"
                               "1240104\t10\t9\t9.5\t100\n";
    // This name and the next differ just in tab against space. Turning the tab into a space would
    // make two issues look like one; the listing has to keep them apart.
    TemporaryDirectory::writeFile(data / "X\tY.TXT", prices);
    TemporaryDirectory::writeFile(data / "X Y.TXT", prices);
    TemporaryDirectory::writeFile(data / "LINE\nBREAK.TXT", prices);
    testing::CliRun run = cli({"list", "--type", "ascii", data.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // Escaping keeps every issue on one line of four fields split by tabs. The order is by byte
    // value, where a tab (9) comes before a space (32).
    EXPECT_EQ(run.out, "LINE\\nBREAK.TXT\t1240102\t1240104\t2\n"
                       "X\\tY.TXT\t1240102\t1240104\t2\n"
                       "X Y.TXT\t1240102\t1240104\t2\n");

    run = cli({"add", "--type", "ascii", data.string(), "--all", "-o", "added.wnw"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("2 issues were not added"), std::string::npos) << run.err;
    // Exit status 1 does not mean that nothing was saved: the one issue with a plain name is in
    // the file, its name in column 7.
    const Sheet added = load("added.wnw");
    EXPECT_EQ(countIssueRows(added), 1);
    EXPECT_EQ(added.cellText(1, 7), "X Y.TXT");
}

TEST_F(HostileInputTest, ListingsThatStopShortExitWithOne) {
    const std::filesystem::path data = m_scratch / "ms";
    std::filesystem::create_directory(data);
    demodata::MasterEntry entry;
    entry.name = "A";
    // A header that names 255 issues in 60 bytes.
    TemporaryDirectory::writeFile(data / "MASTER",
                                  demodata::encodeMasterFile({entry}, 255).substr(0, 60));
    const testing::CliRun run = cli({"list", "--type", "metastock", data.string()});
    EXPECT_EQ(run.status, 1);
    // The cut falls within the first record, so there is no complete issue to list.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Error-Cannot read record 1 of the 255 in the 'master' file"),
              std::string::npos)
        << run.err;
}

TEST_F(HostileInputTest, GraphsOfUnreadableRowsFailWithoutAPicture) {
    TemporaryDirectory::writeFile(m_scratch / "gone.wnw",
                                  "LABEL\tType\tDirectory\tByte\tField\tType\tSymbol\tIssue\t\r\n"
                                  "1\tASCII\t" +
                                      (m_scratch / "missing.txt").string() +
                                      "\t?\t?\t?\t?\tGONE\t\r\n");
    testing::CliRun run = cli({"graph", "gone.wnw", "--type", "price-volume", "-o", "g.svg"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Error - cannot find data file."), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(m_scratch / "g.svg"));
    // Here the failure is also part of the result: op prints it on standard output as ResultText,
    // while graph reports it on standard error and leaves no file.
    run = cli({"op", "gone.wnw", "--op", "PriceVolume"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("ResultText\tError - cannot find data file."), std::string::npos);
}

// Starts winnow2-cli in the scratch directory without waiting; returns its process id.
pid_t startCli(const TemporaryDirectory &scratch, const std::vector<std::string> &arguments) {
    std::vector<std::string> words = {WINNOW_CLI_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of words, so words must be complete before the loop and
    // must live until the spawn returns.
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    // The argument list has to end with a null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Changes the directory in the child alone. Relative names such as "same.wnw" then mean the
    // scratch directory, and the test process stays where it is.
    posix_spawn_file_actions_addchdir_np(&actions, scratch.path().c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t process = -1;
    posix_spawn(&process, WINNOW_CLI_PATH, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return process;
}

// Whether a save's temporary file (".NAME.<random>.tmp") stayed behind.
bool holdsTemporaryFile(const TemporaryDirectory &scratch) {
    // The iterator also returns names that start with a dot, and the extension of
    // ".same.wnw.x.tmp" is ".tmp", so hidden temporary files are found.
    for (const auto &entry : std::filesystem::directory_iterator(scratch.path())) {
        if (entry.path().extension() == ".tmp")
            return true;
    }
    return false;
}

TEST_F(HostileInputTest, ConcurrentSavesLeaveOneWritersWholeFile) {
    // Each writer ranks its own worksheet of a few thousand rows into the same file.
    constexpr int Writers = 8;
    std::vector<std::string> outputs;
    for (int writer = 0; writer < Writers; ++writer) {
        std::string text = "LABEL\tValue\t\r\n";
        // The writers have from 4000 to 7500 rows. Different lengths make a short file written
        // over a long one show up by its leftover end. The values do not repeat within a
        // worksheet, as 10007 is prime and larger than the row count, so ranking meets no ties.
        for (int row = 1; row <= 4000 + 500 * writer; ++row)
            text += std::to_string(row) + "\t" + std::to_string((row * 7919 + writer) % 10007) +
                    "\t\r\n";
        const std::string input = "in" + std::to_string(writer) + ".wnw";
        TemporaryDirectory::writeFile(m_scratch / input, text);
        // A run without rivals gives the exact bytes this writer should produce; the races below
        // are judged against them.
        const testing::CliRun alone =
            cli({"rank", input, "--column", "1", "-o", "alone" + std::to_string(writer) + ".wnw"});
        ASSERT_EQ(alone.status, 0) << alone.err;
        outputs.push_back(
            TemporaryDirectory::readFile(m_scratch / ("alone" + std::to_string(writer) + ".wnw")));
    }
    for (const int writers : {2, Writers}) {
        for (int round = 0; round < 12; ++round) {
            std::vector<pid_t> processes;
            for (int writer = 0; writer < writers; ++writer)
                processes.push_back(
                    startCli(m_scratch, {"rank", "in" + std::to_string(writer) + ".wnw", "--column",
                                         "1", "-o", "same.wnw"}));
            std::vector<int> statuses;
            // All writers have to end before the file is read, or a later save could still replace
            // it.
            for (const pid_t process : processes) {
                int status = -1;
                ASSERT_EQ(::waitpid(process, &status, 0), process);
                // A process that died from a signal has no exit status; -1 makes the check for 0
                // fail.
                statuses.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            }
            const std::string now = TemporaryDirectory::readFile(m_scratch / "same.wnw");
            // The expected files differ in length, so at most one can match. If none does, whose
            // stays -1 and the file is a mixture or cut short.
            int whose = -1;
            for (int writer = 0; writer < writers; ++writer) {
                if (now == outputs[static_cast<std::size_t>(writer)])
                    whose = writer;
            }
            ASSERT_GE(whose, 0) << writers << " writers, round " << round << ": a torn file of "
                                << now.size() << " bytes";
            // Every save succeeded, and the one on disk is a writer's that said so.
            for (int writer = 0; writer < writers; ++writer)
                EXPECT_EQ(statuses[static_cast<std::size_t>(writer)], 0)
                    << writers << " writers, round " << round << ", writer " << writer;
        }
    }
    EXPECT_FALSE(holdsTemporaryFile(m_scratch));
}

TEST_F(HostileInputTest, AKilledSaveLeavesNoTemporaryFile) {
    std::string text = "LABEL\tValue\t\r\n";
    for (int row = 1; row <= 60000; ++row)
        text += std::to_string(row) + "\t" + std::to_string(row % 977) + "\t\r\n";
    TemporaryDirectory::writeFile(m_scratch / "big.wnw", text);
    TemporaryDirectory::writeFile(m_scratch / "same.wnw", "old");
    // The kill comes after 20, 35, 50, 65 and 80 milliseconds, to catch the command at different
    // stages of its work.
    for (int round = 0; round < 5; ++round) {
        const pid_t process =
            startCli(m_scratch, {"rank", "big.wnw", "--column", "1", "-o", "same.wnw"});
        ::usleep(static_cast<useconds_t>(20000 + 15000 * round));
        ::kill(process, SIGKILL);
        int status = 0;
        ::waitpid(process, &status, 0);
        // SIGKILL cannot be caught, so the command had no chance to tidy up. A temporary file with
        // a name in this directory would still be here.
        EXPECT_FALSE(holdsTemporaryFile(m_scratch)) << "round " << round;
        const std::string now = TemporaryDirectory::readFile(m_scratch / "same.wnw");
        // The save may or may not have finished before the kill, so both outcomes pass. Half the
        // input's size is a rough lower bound for a whole file; the bytes are not compared.
        EXPECT_TRUE(now == "old" || now.size() > text.size() / 2) << now.size();
    }
}

} // namespace
} // namespace winnow

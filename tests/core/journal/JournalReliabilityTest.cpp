// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailingVfs.h"
#include "journal/Journal.h"
#include "support/JournalFixture.h"
#include "support/TemporaryDirectory.h"

#include <csignal>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace winnow {
namespace {

using testing::journalRow;
using testing::journalRun;
using testing::TemporaryDirectory;

// Rows 0, 3, 6 and so on get false and the others true. The same count gives the same rows, so
// repeated runs of a screen hold the same issues and build up streaks.
JournalRun runOfRows(const std::string &screen, int rowCount) {
    std::vector<JournalRow> rows;
    for (int row = 0; row < rowCount; ++row)
        rows.push_back(journalRow("S" + std::to_string(row), "Issue " + std::to_string(row),
                                  row % 3 != 0, row + 1));
    return journalRun(screen, rows);
}

// Every run in the journal holds the rows its counts say, and SQLite finds nothing wrong.
void expectConsistent(const std::filesystem::path &path) {
    // Opened for writing because a killed writer can leave a journal or log behind that SQLite
    // must undo or replay first, which a read-only connection may be unable to do.
    SqliteConnection connection(path.string(), SqliteOpenMode::ReadWrite);
    EXPECT_EQ(connection.queryText("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(connection.queryInteger("PRAGMA foreign_key_check"), 0);
    EXPECT_EQ(connection.queryInteger(
                  "SELECT count(*) FROM run WHERE row_count != (SELECT count(*) FROM row WHERE "
                  "row.run = run.id)"),
              0);
}

// Runs body in a child process, which ends with 0 when body returned true.
pid_t inChild(const std::function<bool()> &body) {
    // The child works on its own copy of the test's memory. Nothing it changes there reaches the
    // parent, which learns the outcome from the exit status alone.
    const pid_t child = fork();
    if (child == 0) {
        bool ok = false;
        // An exception leaving this function would let the child run on as a second copy of the
        // test program.
        try {
            ok = body();
        } catch (const std::exception &error) {
            fprintf(stderr, "child: %s\n", error.what());
        }
        // _exit runs no destructors and no exit handlers, so the child neither deletes the
        // temporary folder that the parent still uses nor reports test results of its own.
        _exit(ok ? 0 : 1);
    }
    return child;
}

int exitStatusOf(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    // A death by signal is told apart from an ordinary exit by adding 128, as shells do: SIGKILL,
    // 9, gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(JournalReliability, EightProcessesRecordingAtOnceAllLandWhole) {
    TemporaryDirectory folder;
    const std::filesystem::path path = folder / "journal.sqlite";
    constexpr int Processes = 8;
    constexpr int RunsEach = 4;
    constexpr int Rows = 500;
    // Every process opens the journal itself, the first ones creating it together.
    std::vector<pid_t> children;
    for (int process = 0; process < Processes; ++process)
        children.push_back(inChild([&, process] {
            // The connection is opened after the fork, since a SQLite connection must not be
            // carried from a parent into its child.
            Journal journal = Journal::open(path, JournalAccess::Record);
            for (int run = 0; run < RunsEach; ++run)
                journal.record(runOfRows("Screen " + std::to_string(process), Rows));
            return true;
        }));
    // Waiting for all the children first means the counts below see a journal that nobody is
    // writing to.
    for (const pid_t child : children)
        EXPECT_EQ(exitStatusOf(child), 0);

    Journal journal = Journal::open(path, JournalAccess::Read);
    const std::vector<JournalRunSummary> runs = journal.listRuns();
    // 8 processes with 4 runs each give 32 runs; a recording lost to a lock would show here.
    ASSERT_EQ(runs.size(), static_cast<std::size_t>(Processes * RunsEach));
    for (const JournalRunSummary &run : runs)
        EXPECT_EQ(journal.run(run.id)->run.rows.size(), static_cast<std::size_t>(Rows));
    // Each screen's streaks count its own runs, whatever the others did in between.
    const std::optional<std::int64_t> last = journal.latestRun("Screen 3");
    // Index 1 is row S1, one that runOfRows gives true. Four runs of "Screen 3" make its streak 4.
    EXPECT_EQ(journal.run(*last)->streaks[1], RunsEach);
    expectConsistent(path);
}

TEST(JournalReliability, AKillAtAnyMomentOfARecordingLeavesTheJournalConsistent) {
    TemporaryDirectory folder;
    const std::filesystem::path path = folder / "journal.sqlite";
    // The temporary journal is closed at the end of the statement, before any child opens the
    // file. This run gets id 1 and is the one with 10 rows.
    Journal::open(path, JournalAccess::Record).record(runOfRows("Leaders", 10));
    // The fixed seed repeats the same delays, each below 60 ms, on every run of the test; how far
    // the child gets in that time still varies.
    std::minstd_rand random(27);
    std::int64_t runsBefore = 1;
    for (int attempt = 0; attempt < 40; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        const pid_t child = inChild([&] {
            Journal journal = Journal::open(path, JournalAccess::Record);
            // The loop has no end of its own: the child records until it is killed.
            for (;;)
                journal.record(runOfRows("Leaders", 2000));
            return true;
        });
        // From before the journal is open to deep into a later run.
        usleep(static_cast<useconds_t>(random() % 60000));
        kill(child, SIGKILL);
        // The status is of no interest, but the wait is needed: once the process is gone, its file
        // locks are too.
        exitStatusOf(child);
        expectConsistent(path);
        Journal journal = Journal::open(path, JournalAccess::Read);
        const std::vector<JournalRunSummary> runs = journal.listRuns();
        // A child may finish several runs or none before the kill, so the count can grow or stay,
        // but a run once seen must not vanish.
        ASSERT_GE(static_cast<std::int64_t>(runs.size()), runsBefore);
        runsBefore = static_cast<std::int64_t>(runs.size());
        for (const JournalRunSummary &run : runs)
            EXPECT_EQ(run.rows, run.id == 1 ? 10 : 2000);
    }
}

TEST(JournalReliability, AFailingWriteLeavesTheRunOutAndTheJournalAsItWas) {
    TemporaryDirectory folder;
    const std::filesystem::path path = folder / "journal.sqlite";
    Journal::open(path, JournalAccess::Record).record(runOfRows("Leaders", 50));
    // Declared before the journals that use it, so it outlives them.
    testing::FailingVfs vfs("failing-journal-test");

    // How many writes a whole recording takes, then fail each of them in turn.
    {
        Journal journal = Journal::open(path, JournalAccess::Record, vfs.name());
        // Counted after opening, so the difference is made by the recording alone. It shows that
        // the writes really pass through this VFS.
        const int before = vfs.writes();
        journal.record(runOfRows("Leaders", 300));
        ASSERT_GT(vfs.writes(), before);
    }
    // The runs of 50 and 300 rows. Recordings that succeed below add to them, so this is a lower
    // bound only.
    const std::int64_t runsBefore = 2;
    for (const int error : {SQLITE_FULL, SQLITE_IOERR_WRITE}) {
        // A small allowance fails early in the recording and a larger one later or not at all, so
        // both outcomes are accepted.
        for (int allowed = 0; allowed < 40; ++allowed) {
            SCOPED_TRACE("writes allowed: " + std::to_string(allowed));
            bool recorded = false;
            try {
                // Being inside the try block, the journal is closed before the handler runs, while
                // writes still fail.
                Journal journal = Journal::open(path, JournalAccess::Record, vfs.name());
                // Set after opening, so that the failure strikes the recording and not the
                // opening.
                vfs.failWritesAfter(allowed, error);
                journal.record(runOfRows("Leaders", 300));
                recorded = true;
            } catch (const JournalError &failure) {
                EXPECT_EQ(failure.problem(),
                          error == SQLITE_FULL ? JournalProblem::Full : JournalProblem::Failed)
                    << failure.what();
            }
            // Lifts the failure, so that the next pass can open the journal through this VFS
            // again.
            vfs.failWritesAfter(-1);
            expectConsistent(path);
            Journal journal = Journal::open(path, JournalAccess::Read);
            const std::size_t runs = journal.listRuns().size();
            EXPECT_GE(runs, static_cast<std::size_t>(runsBefore));
            if (!recorded) {
                // Nothing of the failed run is left, and the journal takes the next one.
                Journal writer = Journal::open(path, JournalAccess::Record);
                // Three rows, unlike the 300 of the failed run, so leftovers under the same id
                // would change the count.
                const std::int64_t id = writer.record(runOfRows("Leaders", 3));
                EXPECT_EQ(writer.run(id)->run.rows.size(), 3U);
                EXPECT_EQ(writer.listRuns().size(), runs + 1);
            }
        }
    }
}

TEST(JournalReliability, SaysSoWhenTheJournalIsReadOnly) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes read-only files";
    TemporaryDirectory folder;
    const std::filesystem::path path = folder / "journal.sqlite";
    Journal::open(path, JournalAccess::Record).record(runOfRows("Leaders", 5));
    std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                           std::filesystem::perms::group_read);
    const std::string before = TemporaryDirectory::readFile(path);
    // Opening and recording share the block because either may be the step that reports the
    // read-only file.
    try {
        Journal journal = Journal::open(path, JournalAccess::Record);
        journal.record(runOfRows("Leaders", 5));
        FAIL() << "recorded into a read-only journal";
    } catch (const JournalError &error) {
        EXPECT_EQ(error.problem(), JournalProblem::ReadOnly) << error.what();
    }
    // The refused recording must not have changed a single byte of the file.
    EXPECT_EQ(TemporaryDirectory::readFile(path), before);
}

} // namespace
} // namespace winnow

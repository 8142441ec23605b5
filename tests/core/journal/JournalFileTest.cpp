// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Journal.h"
#include "journal/JournalPath.h"
#include "journal/JournalSchema.h"
#include "support/JournalFixture.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

using testing::journalRow;
using testing::journalRun;
using testing::TemporaryDirectory;

// Kept with the test data: the disabled test below writes it, and the upgrade test works on a
// copy.
const std::filesystem::path VersionOneJournal =
    std::filesystem::path(WINNOW_TEST_DATA_DIR) / "journal" / "journal-v1.sqlite";

// Writes the version-1 journal kept in tests/data: the tables as version 1 made them, and
// two runs of "Leaders" with the columns version 1 recorded. Run by hand (with
// --gtest_also_run_disabled_tests) only when that file is to be made again.
TEST(JournalVersionOneFile, DISABLED_Write) {
    std::filesystem::remove(VersionOneJournal);
    Journal::createAtVersion(VersionOneJournal, 1);
    SqliteConnection connection(VersionOneJournal.string(), SqliteOpenMode::ReadWrite);
    // Run 1 passes AAA and BBB and fails CCC; run 2 passes CCC and AAA and lacks BBB. The upgrade
    // test relies on this: AAA has a streak of two by run 2, CCC one of one.
    connection.execute(R"sql(
        INSERT INTO run(id, screen, steps_hash, as_of, time, headings) VALUES
            (1, 'Leaders', 'hash-1', '', '2026-12-30T08:00:00Z', X'0454797065'),
            (2, 'Leaders', 'hash-1', '2026-12-31', '2026-12-31T08:00:00Z', X'0454797065');
        INSERT INTO issue(id, data_type, directory, symbol, name) VALUES
            (1, 'MetaStock', 'MS/F1', 'AAA', 'Alpha Inc'),
            (2, 'MetaStock', 'MS/F2', 'BBB', 'Beta Co'),
            (3, 'MetaStock', 'MS/F3', 'CCC', 'Gamma Ltd');
        INSERT INTO row(run, position, issue, heading, cells, passed, rank) VALUES
            (1, 1, 1, '', X'00', 1, 1),
            (1, 2, 2, '', X'00', 1, 2),
            (1, 3, 3, '', X'00', 0, NULL),
            (2, 1, 3, '', X'00', 1, 1),
            (2, 2, 1, '', X'00', 1, 2);
    )sql");
}

TEST(JournalFile, UpgradesAVersionOneJournalInPlace) {
    TemporaryDirectory folder;
    const std::filesystem::path path = folder / "journal.sqlite";
    // Opening upgrades the file in place, so a copy is used and the kept file stays at version 1.
    std::filesystem::copy_file(VersionOneJournal, path);
    {
        SqliteConnection connection(path.string(), SqliteOpenMode::ReadOnly);
        // Makes sure there is something to upgrade. The block closes this connection before the
        // journal is opened.
        ASSERT_EQ(connection.queryInteger("PRAGMA user_version"), 1);
    }
    // Read access is enough to bring an older journal up to the current version.
    Journal journal = Journal::open(path, JournalAccess::Read);
    EXPECT_EQ(journal.schemaVersion(), JournalSchema::CurrentVersion);
    const std::vector<JournalRunSummary> expected{
        {2, "2026-12-31T08:00:00Z", "Leaders", "2026-12-31", 2, 2},
        {1, "2026-12-30T08:00:00Z", "Leaders", "", 3, 2},
    };
    EXPECT_EQ(journal.listRuns(), expected);
    // The streaks version 1 did not keep are worked out from its runs.
    EXPECT_EQ(journal.run(2)->streaks, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(journal.run(2)->run.headings, std::vector<std::string>{"Type"});
    // Version 1 recorded no fingerprints, so the upgraded row has none, rather than one filled
    // with zeros.
    EXPECT_EQ(journal.run(2)->run.rows[0].fingerprint, std::nullopt);
    // The numbers are runs passed, runs of the screen, longest streak and current streak; AAA
    // passed both runs.
    const std::vector<ScreenStreak> streaks{{"Leaders", 2, 2, 2, 2}};
    EXPECT_EQ(journal.symbolHistory("AAA").screens, streaks);
    // New runs go on from the old ones.
    Journal writer = Journal::open(path, JournalAccess::Record);
    JournalRow alpha = journalRow("AAA", "Alpha Inc", true, 1);
    // The row must carry the directory the old journal has for AAA, so that it counts as the same
    // issue. As a different one it would be listed as new, and the old AAA as dropped, making
    // three entries in the diff below.
    alpha.issue.directory = alpha.cells[1] = "MS/F1";
    const std::int64_t id = writer.record(journalRun("Leaders", {alpha}, "2027-01-01T08:00:00Z"));
    EXPECT_EQ(id, 3);
    EXPECT_EQ(writer.diff(std::nullopt, id).entries.size(), 2U); // AAA kept, CCC dropped
}

// Gives the reason why opening fails. An opening that succeeds yields Failed, which no caller here
// expects, so it shows up as a mismatch.
JournalProblem openingProblem(const std::filesystem::path &path, JournalAccess access) {
    try {
        Journal::open(path, access);
    } catch (const JournalError &error) {
        return error.problem();
    }
    return JournalProblem::Failed;
}

// The rows make the file large enough for the cases that cut it short or overwrite its middle. The
// journal is closed on return, which lets SQLite move the write-ahead log into the main file
// before the tests change that file's bytes.
void writeJournal(const std::filesystem::path &path) {
    Journal journal = Journal::open(path, JournalAccess::Record);
    std::vector<JournalRow> rows;
    for (int row = 0; row < 200; ++row)
        rows.push_back(journalRow("S" + std::to_string(row), "Name", true, row + 1));
    journal.record(journalRun("Leaders", rows));
}

// Changes just the version number; the tables stay those of the current version.
void setUserVersion(const std::filesystem::path &path, int version) {
    SqliteConnection connection(path.string(), SqliteOpenMode::ReadWrite);
    connection.execute("PRAGMA user_version = " + std::to_string(version));
}

// Overwrites up to 3000 bytes from the middle on, so in a file of 40000 bytes those from 20000 to
// 22999. The start stays intact, and the file still looks like an SQLite database when it is
// opened.
void overwriteMiddle(const std::filesystem::path &path) {
    std::string bytes = TemporaryDirectory::readFile(path);
    for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 3000 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(0xA5 ^ i);
    TemporaryDirectory::writeFile(path, bytes);
}

TEST(JournalFile, RefusesFilesItMustNotTouchAndLeavesThemAsTheyAre) {
    struct Case {
        const char *what;
        void (*make)(const std::filesystem::path &);
        JournalProblem problem;
    };
    const std::vector<Case> cases{
        {"a newer journal",
         [](const std::filesystem::path &path) {
             writeJournal(path);
             setUserVersion(path, JournalSchema::CurrentVersion + 1);
         },
         JournalProblem::Newer},
        {"a damaged journal",
         [](const std::filesystem::path &path) {
             writeJournal(path);
             overwriteMiddle(path);
         },
         JournalProblem::Damaged},
        {"a journal cut short",
         [](const std::filesystem::path &path) {
             writeJournal(path);
             // Keeps 4196 bytes: the start of the database with its header, but not the pages that
             // the header counts on.
             std::filesystem::resize_file(path, 4096 + 100);
         },
         JournalProblem::Damaged},
        {"a text file",
         [](const std::filesystem::path &path) {
             // Plain text has no SQLite header and is reported as damaged. NotJournal is for a
             // sound database with foreign tables, as in the next case.
             TemporaryDirectory::writeFile(path, std::string(5000, 'j'));
         },
         JournalProblem::Damaged},
        {"another program's database",
         [](const std::filesystem::path &path) {
             SqliteConnection connection(path.string(), SqliteOpenMode::ReadWriteCreate);
             connection.execute("CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('x')");
         },
         JournalProblem::NotJournal},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.what);
        TemporaryDirectory folder;
        const std::filesystem::path path = folder / "journal.sqlite";
        testCase.make(path);
        // Compared again after both openings, since Record access in particular could have
        // upgraded, repaired or replaced the file.
        const std::string before = TemporaryDirectory::readFile(path);
        for (const JournalAccess access : {JournalAccess::Read, JournalAccess::Record})
            EXPECT_EQ(openingProblem(path, access), testCase.problem);
        EXPECT_EQ(TemporaryDirectory::readFile(path), before);
    }
}

TEST(JournalFile, SaysSoWhenThereIsNoJournalToReadAndMakesOneToRecord) {
    TemporaryDirectory folder;
    const std::filesystem::path path = folder / "new" / "folder" / "journal.sqlite";
    EXPECT_EQ(openingProblem(path, JournalAccess::Read), JournalProblem::Missing);
    EXPECT_FALSE(std::filesystem::exists(path));
    // Recording also creates the two missing folders above the file, whereas the attempt to read
    // left nothing behind.
    Journal journal = Journal::open(path, JournalAccess::Record);
    EXPECT_EQ(journal.schemaVersion(), JournalSchema::CurrentVersion);
    SqliteConnection connection(path.string(), SqliteOpenMode::ReadOnly);
    // WAL mode is stored in the database file, so a second connection sees it too.
    EXPECT_EQ(connection.queryText("PRAGMA journal_mode"), "wal");
}

TEST(JournalFile, NamesTheNewerJournalsVersionInItsMessage) {
    TemporaryDirectory folder;
    const std::filesystem::path path = folder / "journal.sqlite";
    writeJournal(path);
    // Any version above the current one would do, but the message below quotes both 7 and the 2
    // this program knows. Its text has to change along with the current version.
    setUserVersion(path, 7);
    try {
        Journal::open(path, JournalAccess::Read);
        FAIL();
    } catch (const JournalError &error) {
        EXPECT_EQ(std::string(error.what()),
                  "The journal " + path.string() +
                      " was written by a newer program (journal version 7; this program knows "
                      "2 and before); it is left as it is.");
    }
}

TEST(JournalPath, FollowsTheDataHomeOfTheEnvironment) {
    struct Case {
        const char *dataHome;
        const char *home;
        const char *expected;
    };
    // An unset, empty or relative data home falls back to .local/share in the home folder. With no
    // home either, the journal lies directly in the program's folder, without a winnow2 folder.
    const std::vector<Case> cases{
        {"/data", "/home/u", "/data/winnow2/journal.sqlite"},
        {nullptr, "/home/u", "/home/u/.local/share/winnow2/journal.sqlite"},
        {"", "/home/u", "/home/u/.local/share/winnow2/journal.sqlite"},
        // A relative XDG_DATA_HOME is to be ignored.
        {"rel", "/home/u", "/home/u/.local/share/winnow2/journal.sqlite"},
        {nullptr, nullptr, "/prog/journal.sqlite"},
    };
    for (const Case &testCase : cases)
        EXPECT_EQ(defaultJournalPath(testCase.dataHome, testCase.home, "/prog").string(),
                  testCase.expected);
    // A path given outright wins over the set one, which counts when none is given.
    EXPECT_EQ(chooseJournalPath(std::string("/given.sqlite"), "/set.sqlite"), "/given.sqlite");
    EXPECT_EQ(chooseJournalPath(std::nullopt, "/set.sqlite"), "/set.sqlite");
}

} // namespace
} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Journal.h"
#include "support/CliRun.h"
#include "support/JournalFixture.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

using testing::journalRow;
using testing::journalRun;
using testing::runCliIn;
using testing::TemporaryDirectory;

// Two runs of "Leaders" on changed data, with a run of "Other" between them:
//   run 1 Leaders: AAA 1st, BBB 2nd, CCC fails
//   run 2 Other:   AAA 1st
//   run 3 Leaders: CCC 1st, AAA 2nd; BBB is gone; "No Symbol Corp" 3rd
class JournalCommandTest : public ::testing::Test {
protected:
    // The journal numbers the runs in the order they are recorded, and the tests name them as 1, 2
    // and 3, so a run added in between would change the expected texts. The Journal object ends
    // with this method, before a command opens the same file.
    void SetUp() override {
        Journal journal = Journal::open(m_journal, JournalAccess::Record);
        // The comma in "Beta, Co" makes the CSV output quote a cell. CCC fails here and has no
        // rank, which later makes it a new issue in run 3 although run 1 lists it.
        journal.record(journalRun("Leaders",
                                  {journalRow("AAA", "Alpha Inc", true, 1),
                                   journalRow("BBB", "Beta, Co", true, 2),
                                   journalRow("CCC", "Gamma Ltd", false, {})},
                                  "2027-01-01T08:00:00Z"));
        journal.record(
            journalRun("Other", {journalRow("AAA", "Alpha Inc", true, 1)}, "2027-01-01T09:00:00Z"));
        // The third row has no symbol, so the commands have to know this issue by its name.
        JournalRun third = journalRun("Leaders",
                                      {journalRow("CCC", "Gamma Ltd", true, 1),
                                       journalRow("AAA", "Alpha Inc", true, 2),
                                       journalRow("", "No Symbol Corp", true, 3)},
                                      "2027-01-02T08:00:00Z");
        // Set for this run alone; the other two show an empty AsOf cell.
        third.asOf = "2027-01-01";
        journal.record(third);
    }

    // The journal's path goes after the caller's arguments, so an empty list still tests a call
    // without an action. Tests of another journal file cannot use this helper.
    testing::CliRun journal(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "journal");
        arguments.push_back("--journal");
        arguments.push_back(m_journal.string());
        return runCliIn(m_folder, arguments);
    }

    TemporaryDirectory m_folder;
    // Declared after m_folder because members are initialised in that order and the path is built
    // from the folder.
    std::filesystem::path m_journal = m_folder / "journal.sqlite";
};

TEST_F(JournalCommandTest, ListsTheRunsNewestFirst) {
    const testing::CliRun all = journal({"list", "--csv"});
    EXPECT_EQ(all.status, 0) << all.err;
    EXPECT_EQ(all.out, "Run,Time,Screen,AsOf,Rows,Passed\r\n"
                       "3,2027-01-02T08:00:00Z,Leaders,2027-01-01,3,3\r\n"
                       "2,2027-01-01T09:00:00Z,Other,,1,1\r\n"
                       "1,2027-01-01T08:00:00Z,Leaders,,3,2\r\n");
    const testing::CliRun other = journal({"list", "--screen", "Other"});
    EXPECT_EQ(other.out, "Run  Time                  Screen  AsOf  Rows  Passed\n"
                         "---  --------------------  ------  ----  ----  ------\n"
                         "2    2027-01-01T09:00:00Z  Other         1     1\n");
}

TEST_F(JournalCommandTest, DiffsARunAgainstItsScreensRunBefore) {
    // Issues that passed run 3 come first, by their new rank, and the dropped ones follow. CCC is
    // new because it failed in run 1, AAA went from 1 to 2, and BBB passed before and is gone, so
    // its Rank is empty.
    const std::string expected = "Change,Symbol,Issue,RankBefore,Rank\r\n"
                                 "New,CCC,Gamma Ltd,,1\r\n"
                                 "Kept,AAA,Alpha Inc,1,2\r\n"
                                 "New,,No Symbol Corp,,3\r\n"
                                 "Dropped,BBB,\"Beta, Co\",2,\r\n";
    // With one number the command looks for the run before it of the same screen. For run 3 that
    // is run 1, as run 2 belongs to "Other".
    const testing::CliRun byDefault = journal({"diff", "3", "--csv"});
    EXPECT_EQ(byDefault.status, 0) << byDefault.err;
    EXPECT_EQ(byDefault.out, expected);
    // The summary goes to standard error, so the CSV on standard output can be piped on as it is.
    EXPECT_EQ(byDefault.err, "Run 3 against run 1: 2 new, 1 kept, 1 dropped\n");
    EXPECT_EQ(journal({"diff", "1", "3", "--csv"}).out, expected);
    // Run 1 has no run before it, so the issues that passed are all new. CCC failed and is not
    // listed.
    const testing::CliRun first = journal({"diff", "1", "--csv", "-q"});
    EXPECT_EQ(first.out, "Change,Symbol,Issue,RankBefore,Rank\r\n"
                         "New,AAA,Alpha Inc,,1\r\n"
                         "New,BBB,\"Beta, Co\",,2\r\n");
    EXPECT_EQ(first.err, "");
}

TEST_F(JournalCommandTest, TellsAnIssuesHistoryWithItsStreaks) {
    // The symbol is found whatever its case: "aaa" finds AAA.
    const testing::CliRun aaa = journal({"symbol", "aaa", "--csv", "-q"});
    EXPECT_EQ(aaa.status, 0) << aaa.err;
    // Streaks are counted for each screen apart. AAA has 1 in run 1, starts its own count of 1 in
    // "Other", and reaches 2 in run 3, since the run of "Other" in between does not break the one
    // of "Leaders".
    EXPECT_EQ(aaa.out, "Run,Time,Screen,AsOf,Issue,Passed,Rank,Streak\r\n"
                       "1,2027-01-01T08:00:00Z,Leaders,,Alpha Inc,yes,1,1\r\n"
                       "2,2027-01-01T09:00:00Z,Other,,Alpha Inc,yes,1,1\r\n"
                       "3,2027-01-02T08:00:00Z,Leaders,2027-01-01,Alpha Inc,yes,2,2\r\n");
    const testing::CliRun bbb = journal({"symbol", "BBB"});
    // Run 3 does not list BBB at all, yet it counts as a run not passed: 1 of 2, with the current
    // streak back at 0.
    EXPECT_NE(bbb.out.find("Leaders: passed 1 of 2 runs; longest streak 1, current streak 0\n"),
              std::string::npos)
        << bbb.out;
    // Found by its name, as it has no symbol. It passed the latest run, so the current streak is 1
    // and not 0.
    const testing::CliRun byName = journal({"symbol", "No Symbol Corp", "--screen", "Leaders"});
    EXPECT_NE(byName.out.find("Leaders: passed 1 of 2 runs; longest streak 1, current streak 1"),
              std::string::npos)
        << byName.out;
    const testing::CliRun unknown = journal({"symbol", "ZZZ"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("holds ZZZ"), std::string::npos);
}

TEST_F(JournalCommandTest, ShowsAndExportsARunAsItsWorksheetWas) {
    // Directory, Byte, Field and Alpha are not set in this file but come from the journal helpers,
    // so a change there has to be repeated here.
    const std::string expected =
        "LABEL,Type,Directory,Byte,Field,Type,Symbol,Issue,Alpha\r\n"
        "1,MetaStock,MS/FCCC,28,7,Daily,CCC,Gamma Ltd,1.5\r\n"
        "2,MetaStock,MS/FAAA,28,7,Daily,AAA,Alpha Inc,1.5\r\n"
        "3,MetaStock,MS/FNo Symbol Corp,28,7,Daily,,No Symbol Corp,1.5\r\n";
    const testing::CliRun show = journal({"show", "3", "--csv"});
    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_EQ(show.out, expected);
    EXPECT_EQ(show.err,
              "Run 3: Leaders, 2027-01-02T08:00:00Z, as of 2027-01-01, 3 rows, 3 passed\n");

    const testing::CliRun exported = journal({"export", "3", "-o", "run3.csv"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    const std::string csv = TemporaryDirectory::readFile(m_folder / "run3.csv");
    EXPECT_NE(csv.find("MetaStock,MS/FCCC,28,7,Daily,CCC,Gamma Ltd,1.5"), std::string::npos) << csv;
    // The extension of the output name picks the format. The workbook is not read back; the status
    // and the file's existence are the whole check.
    EXPECT_EQ(journal({"export", "3", "-o", "run3.xlsx"}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(m_folder / "run3.xlsx"));
}

TEST_F(JournalCommandTest, PrunesTheOlderRuns) {
    // Of the two "Leaders" runs the newer one stays and run 1 goes. Run 2 belongs to another
    // screen, so it does not count towards the one to keep, and the runs that stay keep their
    // numbers.
    const testing::CliRun prune = journal({"prune", "--keep", "1", "--screen", "Leaders"});
    EXPECT_EQ(prune.status, 0) << prune.err;
    EXPECT_EQ(prune.err, "Removed 1 run from " + m_journal.string() + "\n");
    EXPECT_EQ(journal({"list", "--csv"}).out, "Run,Time,Screen,AsOf,Rows,Passed\r\n"
                                              "3,2027-01-02T08:00:00Z,Leaders,2027-01-01,3,3\r\n"
                                              "2,2027-01-01T09:00:00Z,Other,,1,1\r\n");
}

TEST_F(JournalCommandTest, ReportsWhatItCannotAnswer) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    // Status 1 is for a proper question about a run the journal does not hold, status 2 for a
    // command that is put wrongly. In the second case run 4 is reported, not the "x" after it.
    const std::vector<Case> cases{
        {{"show", "9"}, 1, "has no run 9"},
        {{"diff", "4", "x"}, 1, "has no run 4"},
        {{"show"}, 2, "show needs one RUN"},
        {{"prune"}, 2, "prune needs --keep N"},
        {{"prune", "--keep", "-1"}, 2, "--keep needs a whole number"},
        {{"export", "3", "-o", "run.txt"}, 2, "neither in .xlsx nor in .csv"},
        {{"sweep"}, 2, "unknown action 'sweep'"},
        {{}, 2, "say what to do"},
    };
    for (const Case &testCase : cases) {
        const testing::CliRun run = journal(testCase.arguments);
        EXPECT_EQ(run.status, testCase.status) << run.err;
        EXPECT_NE(run.err.find(testCase.message), std::string::npos) << run.err;
    }
}

TEST_F(JournalCommandTest, RefusesAMissingOrDamagedJournal) {
    // Called directly, since the helper would add the path of the fixture's journal.
    const testing::CliRun missing =
        runCliIn(m_folder, {"journal", "list", "--journal", "none.sqlite"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "winnow2-cli journal: There is no journal at none.sqlite (no run "
                           "recorded yet).\n");
    // An SQLite file starts with a fixed header text, which 8192 times "x" does not have.
    TemporaryDirectory::writeFile(m_folder / "bad.sqlite", std::string(8192, 'x'));
    const testing::CliRun damaged =
        runCliIn(m_folder, {"journal", "list", "--journal", "bad.sqlite"});
    EXPECT_EQ(damaged.status, 2);
    EXPECT_NE(damaged.err.find("bad.sqlite is damaged"), std::string::npos) << damaged.err;
    // A refused file must keep its bytes; opening it must not turn it into a new, empty journal.
    EXPECT_EQ(TemporaryDirectory::readFile(m_folder / "bad.sqlite"), std::string(8192, 'x'));
}

} // namespace
} // namespace winnow

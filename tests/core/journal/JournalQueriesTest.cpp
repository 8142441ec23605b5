// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Journal.h"
#include "support/JournalFixture.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

using testing::journalRow;
using testing::journalRun;

// A fixed sequence of runs over changing data. "Leaders" runs three times (runs 1, 3, 4);
// "Other" runs once in between (run 2), so that a diff's run A is the same screen's run
// before, not the journal's.
//   run 1 Leaders: AAA passes 1st, BBB 2nd, CCC fails
//   run 2 Other:   AAA passes 1st
//   run 3 Leaders: CCC passes 1st, AAA 2nd, DDD is added and fails, BBB is no longer there
//   run 4 Leaders: CCC 1st, BBB is back 2nd, AAA fails, "No Symbol Corp" (no symbol) 3rd
class JournalQueriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal journal = Journal::open(m_folder / "journal.sqlite", JournalAccess::Record);
        journal.record(journalRun("Leaders",
                                  {journalRow("AAA", "Alpha Inc", true, 1),
                                   journalRow("BBB", "Beta Co", true, 2),
                                   journalRow("CCC", "Gamma Ltd", false, {})},
                                  "2027-01-01T08:00:00Z"));
        journal.record(
            journalRun("Other", {journalRow("AAA", "Alpha Inc", true, 1)}, "2027-01-01T09:00:00Z"));
        journal.record(journalRun("Leaders",
                                  {journalRow("CCC", "Gamma Ltd", true, 1),
                                   journalRow("AAA", "Alpha Inc", true, 2),
                                   journalRow("DDD", "Delta", false, {})},
                                  "2027-01-02T08:00:00Z"));
        journal.record(journalRun(
            "Leaders",
            {journalRow("CCC", "Gamma Ltd", true, 1), journalRow("BBB", "Beta Co", true, 2),
             journalRow("AAA", "Alpha Inc", false, {}), journalRow("", "No Symbol Corp", true, 3)},
            "2027-01-03T08:00:00Z"));
    }

    Journal open() { return Journal::open(m_folder / "journal.sqlite", JournalAccess::Read); }

    testing::TemporaryDirectory m_folder;
};

TEST_F(JournalQueriesTest, ReadsARunBackAsRecorded) {
    Journal journal = open();
    JournalRun expected = journalRun(
        "Leaders",
        {journalRow("CCC", "Gamma Ltd", true, 1), journalRow("BBB", "Beta Co", true, 2),
         journalRow("AAA", "Alpha Inc", false, {}), journalRow("", "No Symbol Corp", true, 3)},
        "2027-01-03T08:00:00Z");
    const std::optional<RecordedRun> recorded = journal.run(4);
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->id, 4);
    EXPECT_EQ(recorded->run, expected);
    // CCC passed runs 3 and 4, BBB only 4 (it was gone from 3), AAA failed, the new one 1.
    EXPECT_EQ(recorded->streaks, (std::vector<std::int64_t>{2, 1, 0, 1}));
    EXPECT_FALSE(journal.run(99));
}

TEST_F(JournalQueriesTest, KeepsAnyCellTextAndAnEmptyRun) {
    Journal journal = Journal::open(m_folder / "journal.sqlite", JournalAccess::Record);
    JournalRow odd = journalRow("E\tE", "Line\nbreak", true, 1, std::string("zero\0byte", 9));
    odd.cells.push_back("");
    odd.cells.push_back(std::string(300, 'x'));
    odd.heading = "Index";
    odd.fingerprint.reset();
    const JournalRun run = journalRun("Odd", {odd});
    const std::int64_t id = journal.record(run);
    EXPECT_EQ(journal.run(id)->run, run);

    const JournalRun empty = journalRun("Empty", {});
    EXPECT_EQ(journal.run(journal.record(empty))->run, empty);
}

TEST_F(JournalQueriesTest, ListsRunsNewestFirst) {
    Journal journal = open();
    const std::vector<JournalRunSummary> expected{
        {4, "2027-01-03T08:00:00Z", "Leaders", "", 4, 3},
        {3, "2027-01-02T08:00:00Z", "Leaders", "", 3, 2},
        {2, "2027-01-01T09:00:00Z", "Other", "", 1, 1},
        {1, "2027-01-01T08:00:00Z", "Leaders", "", 3, 2},
    };
    EXPECT_EQ(journal.listRuns(), expected);
    EXPECT_EQ(journal.listRuns("Other"), std::vector<JournalRunSummary>{expected[2]});
    EXPECT_TRUE(journal.listRuns("Nobody").empty());
    EXPECT_EQ(journal.previousRun(3), 1);
    EXPECT_EQ(journal.previousRun(1), std::nullopt);
    EXPECT_EQ(journal.latestRun("Leaders"), 4);
}

struct DiffLine {
    JournalChange change;
    std::string symbol;
    std::optional<std::int64_t> rankBefore;
    std::optional<std::int64_t> rank;
    std::int64_t streak;
};

std::vector<DiffLine> linesOf(const JournalDiff &diff) {
    std::vector<DiffLine> lines;
    for (const JournalDiffEntry &entry : diff.entries)
        lines.push_back(
            {entry.change, entry.issue.symbolOrName(), entry.rankBefore, entry.rank, entry.streak});
    return lines;
}

void expectLines(const std::vector<DiffLine> &actual, const std::vector<DiffLine> &expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(actual[i].change, expected[i].change);
        EXPECT_EQ(actual[i].symbol, expected[i].symbol);
        EXPECT_EQ(actual[i].rankBefore, expected[i].rankBefore);
        EXPECT_EQ(actual[i].rank, expected[i].rank);
        EXPECT_EQ(actual[i].streak, expected[i].streak);
    }
}

TEST_F(JournalQueriesTest, DiffsARunAgainstItsScreensRunBefore) {
    Journal journal = open();
    using enum JournalChange;
    // Run 3 against run 1 (not run 2, another screen's): CCC came in first, AAA went from
    // 1st to 2nd, BBB (2nd) is gone.
    const JournalDiff third = journal.diff(std::nullopt, 3);
    EXPECT_EQ(third.runA, 1);
    expectLines(linesOf(third),
                {{New, "CCC", {}, 1, 1}, {Kept, "AAA", 1, 2, 2}, {Dropped, "BBB", 2, {}, 0}});
    // Run 4 against run 3: AAA failed, BBB is back.
    expectLines(linesOf(journal.diff(std::nullopt, 4)), {{Kept, "CCC", 1, 1, 2},
                                                         {New, "BBB", {}, 2, 1},
                                                         {New, "No Symbol Corp", {}, 3, 1},
                                                         {Dropped, "AAA", 2, {}, 0}});
    // An explicit run A, even of another screen.
    expectLines(linesOf(journal.diff(2, 4)), {{New, "CCC", {}, 1, 2},
                                              {New, "BBB", {}, 2, 1},
                                              {New, "No Symbol Corp", {}, 3, 1},
                                              {Dropped, "AAA", 1, {}, 0}});
    // A screen's first run: everything that passed is new.
    const JournalDiff first = journal.diff(std::nullopt, 1);
    EXPECT_EQ(first.runA, std::nullopt);
    expectLines(linesOf(first), {{New, "AAA", {}, 1, 1}, {New, "BBB", {}, 2, 1}});
}

TEST_F(JournalQueriesTest, RefusesToDiffARunItDoesNotHave) {
    Journal journal = open();
    for (const auto &[a, b] :
         {std::pair<std::optional<std::int64_t>, std::int64_t>{{}, 9}, {9, 4}}) {
        try {
            journal.diff(a, b);
            ADD_FAILURE() << "no error";
        } catch (const JournalError &error) {
            EXPECT_EQ(error.problem(), JournalProblem::Missing);
            EXPECT_NE(std::string(error.what()).find("has no run 9"), std::string::npos);
        }
    }
}

TEST_F(JournalQueriesTest, TellsAnIssuesHistoryAndStreaks) {
    Journal journal = open();
    struct Case {
        std::string symbol;
        std::optional<std::string> screen;
        std::vector<std::pair<std::int64_t, bool>> runs; // run, passed
        std::vector<ScreenStreak> screens;
    };
    const std::vector<Case> cases{
        // Passed runs 1 and 3 of Leaders, failed 4; passed Other's only run.
        {"AAA",
         {},
         {{1, true}, {2, true}, {3, true}, {4, false}},
         {{"Leaders", 2, 3, 2, 0}, {"Other", 1, 1, 1, 1}}},
        // Case does not matter; a run the issue is missing from breaks its streak.
        {"bbb", {}, {{1, true}, {3, false}, {4, true}}, {{"Leaders", 2, 3, 1, 1}}},
        {"CCC", {}, {{1, false}, {3, true}, {4, true}}, {{"Leaders", 2, 3, 2, 2}}},
        // Found by name where it has no symbol.
        {"no symbol corp", {}, {{1, false}, {3, false}, {4, true}}, {{"Leaders", 1, 3, 1, 1}}},
        {"AAA", std::string("Other"), {{2, true}}, {{"Other", 1, 1, 1, 1}}},
        {"ZZZ", {}, {}, {}},
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.symbol);
        const SymbolHistory history = journal.symbolHistory(testCase.symbol, testCase.screen);
        std::vector<std::pair<std::int64_t, bool>> runs;
        for (const SymbolRunEntry &entry : history.runs)
            runs.emplace_back(entry.run, entry.passed);
        EXPECT_EQ(runs, testCase.runs);
        EXPECT_EQ(history.screens, testCase.screens);
    }
    const SymbolHistory ccc = journal.symbolHistory("CCC");
    EXPECT_EQ(ccc.runs[2].rank, 1);
    EXPECT_EQ(ccc.runs[2].streak, 2);
    EXPECT_EQ(ccc.runs[2].issueName, "Gamma Ltd");
}

TEST_F(JournalQueriesTest, PrunesAllButTheNewestRunsOfEachScreen) {
    {
        Journal journal = Journal::open(m_folder / "journal.sqlite", JournalAccess::Record);
        EXPECT_EQ(journal.prune(5, std::string("Leaders")), 0);
        EXPECT_EQ(journal.prune(1, std::string("Leaders")), 2);
        EXPECT_EQ(journal.listRuns().size(), 2U);
        EXPECT_EQ(journal.prune(0), 2);
        EXPECT_TRUE(journal.listRuns().empty());
        EXPECT_TRUE(journal.symbolHistory("AAA").runs.empty());
    }
    // Recording goes on after a prune; the ids of removed runs are not taken again.
    Journal journal = Journal::open(m_folder / "journal.sqlite", JournalAccess::Record);
    EXPECT_EQ(journal.record(journalRun("Leaders", {journalRow("AAA", "Alpha Inc", true, 1)})), 5);
    EXPECT_EQ(journal.run(5)->streaks, std::vector<std::int64_t>{1});
}

TEST_F(JournalQueriesTest, RemembersTheDataFingerprintsOfAScreensNewestRun) {
    Journal journal = open();
    const std::map<std::string, DataFingerprint> fingerprints =
        journal.latestFingerprints("Leaders");
    ASSERT_EQ(fingerprints.size(), 4U);
    EXPECT_EQ(fingerprints.at("MS/FCCC"),
              (DataFingerprint{1024, 1'700'000'000'000'000'000, 35, "1231223"}));
    EXPECT_TRUE(journal.latestFingerprints("Nobody").empty());
}

} // namespace
} // namespace winnow

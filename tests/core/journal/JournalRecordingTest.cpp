// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/JournalRecording.h"

#include "support/TemporaryDirectory.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

using testing::TemporaryDirectory;

// A screen's result: the index in row 1, then two issues best first; F1 has a price file of
// five 28-byte records after its header, F3's file is missing.
class JournalRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(m_folder / "MS");
        // 28 * 6 is 168 bytes: one 28-byte slot for the header and five records. The bytes are all
        // zero, so no date or count can be taken from the file's contents.
        TemporaryDirectory::writeFile(m_folder / "MS" / "F1.dat", std::string(28 * 6, '\0'));
        TemporaryDirectory::writeFile(m_folder / "MS" / "F2.dat", std::string(28 * 2, '\0'));
        putStandardHeadings(m_sheet);
        // The standard headings fill columns 1 to 7, so these two come last and the next free
        // column is 10.
        m_sheet.setColumnHeading(8, "EndDate");
        m_sheet.setColumnHeading(9, "Alpha");
        const std::vector<std::pair<IssueRow, std::string>> rows{
            {{"MetaStock", "MS/F2", "28", "7", "Daily", "IDX", "The Index"}, "1270105"},
            {{"MetaStock", "MS/F1", "28", "7", "Daily", "AAA", "Alpha Inc"}, "1270104"},
            {{"MetaStock", "MS/F3", "28", "7", "Daily", "CCC", "Gamma Ltd"}, ""},
        };
        // Sheet rows count from 1 and the vector from 0. The second column added below gets twice
        // the row number, so row 2 holds "4".
        for (std::size_t index = 0; index < rows.size(); ++index) {
            const int row = static_cast<int>(index) + 1;
            writeIssueRow(m_sheet, row, rows[index].first);
            m_sheet.setCellText(row, 8, rows[index].second);
            m_sheet.setCellText(row, 9, std::to_string(row * 2));
        }
        m_sheet.setRowHeading(1, "Index");
    }

    TemporaryDirectory m_folder;
    Sheet m_sheet;
};

TEST_F(JournalRecordingTest, RecordsTheResultsRowsWithTheirFingerprints) {
    // The folder goes in with the facts because the rows name their files relative to it, as
    // "MS/F1".
    const JournalRunFacts facts{"Leaders",    journalStepsHash("steps"),
                                "2027-01-04", "2027-01-04T08:00:00Z",
                                "2.0",        m_folder.path().string()};
    const JournalRun run = journalRunOfSheet(m_sheet, facts);
    EXPECT_EQ(run.screen, "Leaders");
    EXPECT_EQ(run.stepsHash, journalStepsHash("steps"));
    EXPECT_EQ(run.headings, (std::vector<std::string>{"Type", "Directory", "Byte", "Field", "Type",
                                                      "Symbol", "Issue", "EndDate", "Alpha"}));
    ASSERT_EQ(run.rows.size(), 3U);
    // The index passes nothing; the issues are ranked in their order.
    EXPECT_FALSE(run.rows[0].passed);
    // The index takes no place in the ranking, so the second row of the sheet gets rank 1, not 2.
    EXPECT_EQ(run.rows[0].rank, std::nullopt);
    EXPECT_EQ(run.rows[0].heading, "Index");
    EXPECT_EQ(run.rows[1].rank, 1);
    EXPECT_EQ(run.rows[2].rank, 2);
    EXPECT_EQ(run.rows[1].issue, (JournalIssue{"MetaStock", "MS/F1", "AAA", "Alpha Inc"}));
    EXPECT_EQ(run.rows[1].cells.back(), "4");
    ASSERT_TRUE(run.rows[1].fingerprint);
    EXPECT_EQ(run.rows[1].fingerprint->size, 28 * 6);
    // 168 / 28 gives 6 slots, less the header.
    EXPECT_EQ(run.rows[1].fingerprint->records, 5);
    // This comes from the row's EndDate cell; the file holds nothing but zeros.
    EXPECT_EQ(run.rows[1].fingerprint->lastDate, "1270104");
    EXPECT_GT(run.rows[1].fingerprint->modified, 0);
    // A missing price file leaves the fingerprint empty and doesn't stop the row from being
    // recorded.
    EXPECT_EQ(run.rows[2].fingerprint, std::nullopt);
}

TEST_F(JournalRecordingTest, MarksTheIssuesNewAndKeptInAColumnOfTheirOwn) {
    JournalDiff diff;
    // A new issue has no earlier rank and a dropped one no present rank, so those places stay
    // empty.
    diff.entries = {
        {JournalChange::Kept, {"MetaStock", "MS/F1", "AAA", "Alpha Inc"}, 2, 1, 3},
        {JournalChange::New, {"MetaStock", "MS/F3", "CCC", "Gamma Ltd"}, {}, 2, 1},
        {JournalChange::Dropped, {"MetaStock", "MS/F9", "ZZZ", "Gone"}, 3, {}, 0},
    };
    // F9 is not in the sheet, so its Dropped entry has no row to mark.
    putJournalMarks(m_sheet, diff);
    EXPECT_EQ(m_sheet.columnHeading(10), "Journal");
    // Row 1 has no entry in the diff and its cell stays blank.
    EXPECT_EQ(m_sheet.cellText(1, 10), "");
    EXPECT_EQ(m_sheet.cellText(2, 10), "Kept");
    EXPECT_EQ(m_sheet.cellText(3, 10), "New");
}

TEST_F(JournalRecordingTest, RecordsAResultAndTellsItsMarksOrItsProblem) {
    const JournalRunFacts facts{
        "Leaders", "hash", "", "2027-01-04T08:00:00Z", "2.0", m_folder.path().string()};
    // The folder "data" does not exist yet; the first recording has to create it.
    const std::filesystem::path journal = m_folder / "data" / "journal.sqlite";
    const JournalRecordingResult first = recordScreenResult(journal, m_sheet, facts);
    ASSERT_FALSE(first.problem) << first.problem->what();
    EXPECT_EQ(first.run, 1);
    EXPECT_EQ(first.diff.entries.size(), 2U); // both issues new; the index is no issue
    // The same sheet again: the issues that were new in run 1 are kept in run 2, with a streak of
    // 2.
    const JournalRecordingResult second = recordScreenResult(journal, m_sheet, facts);
    EXPECT_EQ(second.run, 2);
    EXPECT_EQ(second.diff.entries[0].change, JournalChange::Kept);
    EXPECT_EQ(second.diff.entries[0].streak, 2);

    // These bytes lack the header that a SQLite database starts with. The failure comes back in
    // the result and no exception reaches the caller.
    TemporaryDirectory::writeFile(m_folder / "damaged.sqlite", std::string(6000, 'd'));
    const JournalRecordingResult refused =
        recordScreenResult(m_folder / "damaged.sqlite", m_sheet, facts);
    ASSERT_TRUE(refused.problem);
    EXPECT_EQ(refused.problem->problem(), JournalProblem::Damaged);
    EXPECT_FALSE(refused.run);
}

TEST(JournalStepsHash, IsStableAndTellsStepsApart) {
    // FNV-1a of "" and of "a", as its authors publish them.
    EXPECT_EQ(journalStepsHash(""), "cbf29ce484222325");
    // One byte means one xor and then one multiplication; FNV-1, which multiplies first, gives
    // another value.
    EXPECT_EQ(journalStepsHash("a"), "af63dc4c8601ec8c");
    // A UTC time to the second, such as "2027-01-04T08:00:00Z", has 20 characters.
    EXPECT_EQ(journalTimeNow().size(), 20U);
}

} // namespace
} // namespace winnow

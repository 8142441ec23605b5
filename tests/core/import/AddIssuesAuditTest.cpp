// SPDX-License-Identifier: GPL-3.0-or-later
#include "audit/AuditColumn.h"
#include "demodata/VendorFileWriter.h"
#include "import/AddIssuesService.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TemporaryDirectory.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

// Eighty weekdays from Tuesday 2 January 2024 of an issue whose close wanders about `level`.
std::vector<PriceRecord> weekdayRecords(float level, int count = 80) {
    constexpr int DaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::vector<PriceRecord> records;
    int month = 1, day = 2, weekday = 1; // Tuesday
    while (static_cast<int>(records.size()) < count) {
        if (weekday < 5) {
            PriceRecord record;
            record.Date = static_cast<float>(1240000 + month * 100 + day);
            record.Close = level + 0.25f * static_cast<float>(records.size() % 4);
            record.High = record.Close + 1.0f;
            record.Low = record.Close - 1.0f;
            record.Vol = 5000.0f + 100.0f * static_cast<float>(records.size() % 3);
            records.push_back(record);
        }
        weekday = (weekday + 1) % 7;
        if (++day > DaysInMonth[month - 1]) {
            day = 1;
            ++month;
        }
    }
    return records;
}

// An ASCII directory with a sound issue, one split left unadjusted, one that stopped three
// weeks early, and a copy of the sound one under another name.
class AddIssuesAuditTest : public ::testing::Test {
protected:
    void SetUp() override {
        write("ACME.TXT", weekdayRecords(40.0f));
        std::vector<PriceRecord> split = weekdayRecords(80.0f);
        for (std::size_t i = 50; i < split.size(); ++i) {
            split[i].Close /= 2.0f;
            split[i].High /= 2.0f;
            split[i].Low /= 2.0f;
            split[i].Vol *= 2.0f;
        }
        write("BOLT.TXT", split);
        write("CRUX.TXT", weekdayRecords(60.0f, 65));
        write("DUPE.TXT", weekdayRecords(40.0f));
    }

    void write(const std::string &name, const std::vector<PriceRecord> &records) {
        testing::TemporaryDirectory::writeFile(m_directory / name,
                                               demodata::encodeTextPriceFile(records));
    }

    AddIssuesRequest request(bool audit) const {
        AddIssuesRequest add;
        add.dataType = DataType::Ascii;
        add.directory = m_directory.path().string();
        add.audit = audit;
        return add;
    }

    testing::TemporaryDirectory m_directory;
    testing::ScriptedUserInteraction m_user;
};

TEST_F(AddIssuesAuditTest, AnAddShowsTheSplitTheStaleFileAndTheDuplicate) {
    Sheet sheet;
    putStandardHeadings(sheet);
    const AddIssuesResult result = addIssues(request(true), sheet, nullptr, m_user);
    ASSERT_EQ(result.added, 4);
    // The end dates go to column 8, the audit beside them.
    EXPECT_EQ(sheet.columnHeading(8), "EndDate");
    EXPECT_EQ(sheet.columnHeading(9), "Audit");
    EXPECT_EQ(sheet.cellText(1, 9), "");
    EXPECT_EQ(sheet.cellText(2, 9), "1: split");
    EXPECT_EQ(sheet.cellText(3, 9), "1: stale");
    EXPECT_EQ(sheet.cellText(4, 9), "1: duplicate");

    ASSERT_EQ(m_user.messages.size(), 1u);
    const std::string &message = m_user.messages.front();
    EXPECT_EQ(message.substr(0, message.find('\n')),
              "The data audit found 3 problems in 3 of 4 issues:");
    for (const char *line : {"BOLT  split  2024-03-12", "CRUX  stale  2024-04-01",
                             "DUPE  duplicate  2024-04-22  same series as "})
        EXPECT_NE(message.find(line), std::string::npos) << line << "\n" << message;

    // The findings stay in the result as plain values, each with its row.
    ASSERT_EQ(result.audit.sources.size(), 4u);
    EXPECT_EQ(result.audit.sources[1].row, 2);
    EXPECT_EQ(result.auditResult.summaries[1].text(), "1: split");
    EXPECT_EQ(result.auditResult.findings.size(), 3u);
}

TEST_F(AddIssuesAuditTest, ASoundAddOrOneWithoutTheAuditAddsNoColumn) {
    // Without the audit (the batch tool's add), nothing is read.
    Sheet sheet;
    putStandardHeadings(sheet);
    addIssues(request(false), sheet, nullptr, m_user);
    EXPECT_EQ(sheet.lastUsedColumn(), 8);
    EXPECT_TRUE(m_user.messages.empty());

    // The sound issue alone, as the one list row asked for.
    Sheet sound;
    putStandardHeadings(sound);
    AddIssuesRequest one = request(true);
    one.listRow = 1;
    const AddIssuesResult result = addIssues(one, sound, nullptr, m_user);
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(sound.lastUsedColumn(), 8);
    EXPECT_TRUE(m_user.messages.empty());
    EXPECT_EQ(result.auditResult.findings.size(), 0u);
}

} // namespace
} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "audit/WorksheetAudit.h"

#include "demodata/VendorFileWriter.h"
#include "support/ScriptedUserInteraction.h"
#include "support/TemporaryDirectory.h"
#include "worksheet/IssueRows.h"
#include "worksheet/Sheet.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

// Forty weekdays of January and February 2024 from Monday the 1st, the close about level.
std::vector<PriceRecord> records(float level, int count = 40) {
    std::vector<PriceRecord> result;
    int month = 1, day = 1, weekday = 0;
    while (static_cast<int>(result.size()) < count) {
        if (weekday < 5) {
            PriceRecord record;
            record.Date = static_cast<float>(1240000 + month * 100 + day);
            record.Close = level + 0.1f * static_cast<float>(result.size() % 3);
            record.High = record.Close + 0.5f;
            record.Low = record.Close - 0.5f;
            record.Vol = 900.0f;
            result.push_back(record);
        }
        weekday = (weekday + 1) % 7;
        if (++day > 31) {
            day = 1;
            ++month;
        }
    }
    return result;
}

// Tools > Audit...: the worksheet's rows are audited, the column written, the user told; a
// later audit of sound data clears the column it finds.
TEST(WorksheetAudit, WritesTheColumnAndTellsTheUser) {
    testing::TemporaryDirectory directory;
    std::vector<PriceRecord> broken = records(20.0f);
    std::swap(broken[4].High, broken[4].Low); // Friday 5 January, close 20.1
    testing::TemporaryDirectory::writeFile(directory / "A.TXT",
                                           demodata::encodeTextPriceFile(records(10.0f)));
    testing::TemporaryDirectory::writeFile(directory / "B.TXT",
                                           demodata::encodeTextPriceFile(broken));
    Sheet sheet;
    putStandardHeadings(sheet);
    for (int row = 1; row <= 2; ++row) {
        const std::string name = row == 1 ? "A.TXT" : "B.TXT";
        // Relative paths are taken in the base.
        writeIssueRow(sheet, row, IssueRow{"ASCII", name, "", "", "", "", name});
    }
    sheet.setCellText(3, 7, "a row without a data type is no issue");
    testing::ScriptedUserInteraction user;
    WorksheetAuditRequest request;
    request.base = directory.path();
    const AuditResult found = auditWorksheet(sheet, request, user);
    EXPECT_EQ(found.findings.size(), 1u);
    // A report takes the findings of the rows it shows.
    EXPECT_EQ(found.findingsOfRow(2).size(), 1u);
    EXPECT_TRUE(found.findingsOfRow(1).empty());
    EXPECT_EQ(sheet.columnHeading(8), "Audit");
    EXPECT_EQ(sheet.cellText(1, 8), "");
    EXPECT_EQ(sheet.cellText(2, 8), "1: bar");
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_NE(user.messages[0].find("B  bar  2024-01-05  high 19.6 below low 20.6"),
              std::string::npos)
        << user.messages[0];

    testing::TemporaryDirectory::writeFile(directory / "B.TXT",
                                           demodata::encodeTextPriceFile(records(20.0f)));
    const AuditResult sound = auditWorksheet(sheet, request, user);
    EXPECT_TRUE(sound.findings.empty());
    EXPECT_EQ(sheet.cellText(2, 8), "");
    ASSERT_EQ(user.messages.size(), 2u);
    EXPECT_EQ(user.messages[1], soundDataText(2));
    EXPECT_EQ(user.messages[1], "The data audit found nothing to report in 2 issues.");
}

} // namespace
} // namespace winnow

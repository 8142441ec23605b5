// SPDX-License-Identifier: GPL-3.0-or-later
// Every file call of a run fails in turn: each row then holds its result or an error text,
// or the run stops with a message; nothing crashes and no row holds another row's result.

#include "IssueFiles.h"
#include "WorksheetFixture.h"
#include "marketdata/PriceFileCache.h"
#include "support/CountingFileOperations.h"

#include <gtest/gtest.h>

namespace winnow {
namespace {

using testing::wanderingCloses;

TEST(RowOperationDriverFaults, EveryFailingFileCallOfARunIsReported) {
    for (const char *operation : {"ClosePrice", "Alpha"}) {
        testing::WorksheetFixture fixture;
        fixture.addBinaryIssue(wanderingCloses(60, 1), "INDEX");
        fixture.sheet.setRowHeading(1, "index");
        fixture.addBinaryIssue(wanderingCloses(60, 2));
        fixture.addTextIssue(wanderingCloses(60, 3));
        fixture.addTextIssue(wanderingCloses(60, 4));
        fixture.driver.setRowCount(4);
        const auto run = [&](FileOperations &files) {
            fixture.fileCache = PriceFileCache(files);
            fixture.user.messages.clear();
            for (int row = 1; row <= 4; ++row)
                fixture.sheet.setCellText(row, 8, "");
            fixture.sheet.setColumnHeading(8, "");
            return fixture.run(operation);
        };
        testing::CountingFileOperations counting;
        ASSERT_EQ(run(counting), 1) << operation;
        const std::vector<std::string> expected = fixture.column(8, 4);
        ASSERT_FALSE(expected[1].empty()) << operation;

        testing::forEachFailingCall(
            [] {}, run,
            [&](const std::string &fault, int result) {
                if (result == 0) {
                    // A run that stops says why.
                    EXPECT_FALSE(fixture.user.messages.empty()) << operation << ", " << fault;
                    return;
                }
                const std::vector<std::string> cells = fixture.column(8, 4);
                for (std::size_t row = 0; row < cells.size(); ++row) {
                    EXPECT_TRUE(cells[row] == expected[row] || cells[row].rfind("Error", 0) == 0)
                        << operation << ", " << fault << ", row " << row + 1 << ": " << cells[row];
                }
            });
    }
}

} // namespace
} // namespace winnow

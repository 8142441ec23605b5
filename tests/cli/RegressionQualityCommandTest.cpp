// SPDX-License-Identifier: GPL-3.0-or-later
#include "PipelineFixture.h"

namespace winnow {
namespace {

class RegressionQualityCommandTest : public testing::PipelineFixture {};

// The measures of the fit are signals of the command line, after the twelve in run order,
// over Alpha's and Beta's windows unless given their own; they need the index row too.
TEST_F(RegressionQualityCommandTest, TheMeasuresRunAsSignalsAgainstTheIndexRow) {
    addAllIssues();
    testing::CliRun run = cli({"signals", "all.wnw", "--index-row", "1", "--signal", "BetaStdErr",
                               "--signal", "Beta", "--signal", "RSquared:5:60", "-o", "q.wnw"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Please wait - Generating Beta Std Error for all rows."),
              std::string::npos);
    Sheet sheet = load("q.wnw");
    EXPECT_EQ(sheet.columnHeading(9), "Beta");
    EXPECT_EQ(sheet.columnHeading(10), "RSquared");
    EXPECT_EQ(sheet.columnHeading(11), "BetaStdErr");
    // The index against itself: a perfect fit without error.
    EXPECT_EQ(sheet.cellText(1, 10), "1.0000");
    EXPECT_EQ(sheet.cellText(1, 11), "0.0000");
    EXPECT_EQ(sheet.cellText(2, 11).find("Error"), std::string::npos);

    EXPECT_EQ(cli({"signals", "all.wnw", "--signal", "Correlation:0", "-o", "x.wnw"}).status, 2);
}

} // namespace
} // namespace winnow

// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/CliRun.h"
#include "support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace winnow {
namespace {

using testing::runCliIn;
using testing::TemporaryDirectory;

// A worksheet of the demo's MetaStock issues with their alphas and betas, ranked by alpha.
struct ReportCommandFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(runCliIn(scratch, {"demo", "demo"}).status, 0);
        ASSERT_EQ(runCliIn(scratch, {"-q", "add", "--type", "metastock", "demo/MS", "-o", "s.wnw"})
                      .status,
                  0);
        ASSERT_EQ(runCliIn(scratch, {"-q", "signals", "s.wnw", "--index-row", "1", "--signal",
                                     "Alpha", "--signal", "Beta", "-o", "s.wnw"})
                      .status,
                  0);
        ASSERT_EQ(
            runCliIn(scratch, {"-q", "rank", "s.wnw", "--column", "Alpha", "-o", "s.wnw"}).status,
            0);
    }

    TemporaryDirectory scratch;
};

TEST_F(ReportCommandFixture, WritesAPageAndAPdfOfTheWorksheet) {
    const testing::CliRun html =
        runCliIn(scratch, {"report", "s.wnw", "--charts", "3", "-o", "r.html"});
    ASSERT_EQ(html.status, 0) << html.err;
    EXPECT_NE(html.err.find("3 pick charts to r.html"), std::string::npos) << html.err;
    const std::string page = TemporaryDirectory::readFile(scratch / "r.html");
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("ranked by <bdi>Alpha</bdi>"), std::string::npos);

    const testing::CliRun pdf = runCliIn(
        scratch, {"-q", "report", "s.wnw", "--paper", "letter", "--column", "Beta", "-o", "r.pdf"});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    EXPECT_TRUE(pdf.err.empty()) << pdf.err;
    EXPECT_EQ(TemporaryDirectory::readFile(scratch / "r.pdf").rfind("%PDF-", 0), 0u);
}

TEST_F(ReportCommandFixture, RefusesWhatItCannotWriteAndWritesNothing) {
    struct Case {
        std::vector<std::string> arguments;
        const char *problem;
    };
    const std::vector<Case> cases = {
        {{"report", "s.wnw", "-o", "r.txt"}, "FILE must end in .html or .pdf"},
        {{"report", "s.wnw", "-o", "-"}, "-o FILE.html or FILE.pdf are needed"},
        {{"report", "s.wnw", "--paper", "a3", "-o", "r.pdf"}, "--paper needs a4 or letter"},
        {{"report", "s.wnw", "--charts", "21", "-o", "r.pdf"}, "--charts needs a number"},
        {{"report", "s.wnw", "--column", "Gamma", "-o", "r.pdf"}, "names no column"},
        {{"report", "missing.wnw", "-o", "r.pdf"}, "missing.wnw"},
    };
    for (const Case &test : cases) {
        const testing::CliRun run = runCliIn(scratch, test.arguments);
        EXPECT_EQ(run.status, 2) << test.problem;
        EXPECT_NE(run.err.find(test.problem), std::string::npos) << run.err;
    }
    EXPECT_FALSE(std::filesystem::exists(scratch / "r.pdf"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "r.txt"));
}

} // namespace
} // namespace winnow

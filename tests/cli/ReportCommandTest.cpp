// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/Journal.h"
#include "support/CliRun.h"
#include "support/JournalFixture.h"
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
    // Each command reads s.wnw and writes its result back over it, so the order is fixed: add
    // supplies the rows, signals computes against row 1, and rank needs the Alpha column that
    // signals made. A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes
    // on with a half-built worksheet.
    void SetUp() override {
        ASSERT_EQ(runCliIn(scratch, {"demo", "demo"}).status, 0);
        ASSERT_EQ(runCliIn(scratch, {"-q", "add", "--type", "metastock", "demo/MS", "-o", "s.wnw"})
                      .status,
                  0);
        // Beta is computed beside Alpha although the ranking does not use it, so that a report can
        // be asked for by a column other than the ranked one.
        ASSERT_EQ(runCliIn(scratch, {"-q", "signals", "s.wnw", "--index-row", "1", "--signal",
                                     "Alpha", "--signal", "Beta", "-o", "s.wnw"})
                      .status,
                  0);
        ASSERT_EQ(
            runCliIn(scratch, {"-q", "rank", "s.wnw", "--column", "Alpha", "-o", "s.wnw"}).status,
            0);
    }

    // GoogleTest builds a new fixture object for each test, so each starts with its own folder and
    // its own s.wnw, and files written by one test cannot satisfy or upset another.
    TemporaryDirectory scratch;
};

TEST_F(ReportCommandFixture, WritesAPageAndAPdfOfTheWorksheet) {
    // The ending of the -o name picks the format; the same worksheet goes to .html here and to
    // .pdf below. This run leaves out -q because the line about the charts on standard error is
    // checked next.
    const testing::CliRun html =
        runCliIn(scratch, {"report", "s.wnw", "--charts", "3", "-o", "r.html"});
    ASSERT_EQ(html.status, 0) << html.err;
    EXPECT_NE(html.err.find("3 pick charts to r.html"), std::string::npos) << html.err;
    const std::string page = TemporaryDirectory::readFile(scratch / "r.html");
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the page begins with the doctype and not merely whether it holds one.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(page.find("ranked by <bdi>Alpha</bdi>"), std::string::npos);

    const testing::CliRun pdf = runCliIn(
        scratch, {"-q", "report", "s.wnw", "--paper", "letter", "--column", "Beta", "-o", "r.pdf"});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    // With -q a successful report must leave standard error empty, unlike the HTML run above,
    // whose message was expected.
    EXPECT_TRUE(pdf.err.empty()) << pdf.err;
    // Only the signature at the head of the PDF is compared; its text is not searched the way the
    // page's is.
    EXPECT_EQ(TemporaryDirectory::readFile(scratch / "r.pdf").rfind("%PDF-", 0), 0u);
}

TEST_F(ReportCommandFixture, RefusesWhatItCannotWriteAndWritesNothing) {
    // One refused command line with a piece of the message it must give. The piece also labels the
    // case when the status check fails.
    struct Case {
        std::vector<std::string> arguments;
        const char *problem;
    };
    // The cases change one thing at a time from a command that works, so the expected message can
    // have only one cause. For example 21 charts are refused where 3 were accepted above, and
    // Gamma is a column SetUp never made.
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
    // Checked once after the loop: the folder is new for this test and no case succeeds, so either
    // file could only be the leftover of a refused command.
    EXPECT_FALSE(std::filesystem::exists(scratch / "r.pdf"));
    EXPECT_FALSE(std::filesystem::exists(scratch / "r.txt"));
}

} // namespace
} // namespace winnow

namespace winnow {
namespace {

// Two runs of one screen: AAA and BBB pass first; then CCC and AAA, and BBB is gone.
TEST(JournalReportCommandTest, ReportsARunWithWhatIsNewKeptAndDroppedSinceTheRunBefore) {
    TemporaryDirectory folder;
    const std::filesystem::path path = folder / "journal.sqlite";
    {
        // The inner block destroys this Journal before the command line opens the same file, so
        // the report reads a journal that nobody else holds open.
        Journal journal = Journal::open(path, JournalAccess::Record);
        journal.record(testing::journalRun("Leaders <&>",
                                           {testing::journalRow("AAA", "Alpha Inc", true, 1),
                                            testing::journalRow("BBB", "Beta, Co", true, 2)},
                                           "2027-01-01T08:00:00Z"));
        // Compared with the run before, CCC is only in this one (new), AAA is in both (kept) and
        // BBB is only in the first (dropped). The runs are numbered in the order they are
        // recorded, which is why the report below asks for run 2 and names run 1 as the previous
        // one.
        journal.record(testing::journalRun("Leaders <&>",
                                           {testing::journalRow("CCC", "Gamma Ltd", true, 1),
                                            testing::journalRow("AAA", "Alpha Inc", true, 2)},
                                           "2027-01-02T08:00:00Z"));
    }
    const testing::CliRun html =
        runCliIn(folder, {"journal", "report", "2", "-o", "run.html", "--journal", path.string()});
    ASSERT_EQ(html.status, 0) << html.err;
    const std::string page = TemporaryDirectory::readFile(folder / "run.html");
    // The screen's name holds all three characters that would break the markup, so <&> must come
    // out as &lt;&amp;&gt;.
    EXPECT_NE(page.find("<h1><bdi>Leaders &lt;&amp;&gt;</bdi></h1>"), std::string::npos);
    EXPECT_NE(page.find("id=\"changes\""), std::string::npos);
    EXPECT_NE(page.find("Previous run: <bdi>run 1</bdi>"), std::string::npos);
    // Heading, list and first item are searched as one string. CCC by itself could also match
    // elsewhere on the page; this way it must stand directly under New, and the count must agree.
    EXPECT_NE(page.find("<h3>New (1)</h3>\n<ul class=\"changes\">\n<li><bdi>CCC</bdi>"),
              std::string::npos);
    // AAA passed in run 1 and run 2, so its streak at run 2 is 2.
    EXPECT_NE(page.find("<li><bdi>AAA</bdi> - <bdi>Alpha Inc</bdi> (2 runs in a row)</li>"),
              std::string::npos);
    EXPECT_NE(page.find("<h3>Dropped (1)</h3>\n<ul class=\"changes\">\n<li><bdi>BBB</bdi>"),
              std::string::npos);
    // The name turns up again inside the text of the steps, and has to be escaped there as well as
    // in the heading.
    EXPECT_NE(page.find("steps-of-Leaders &lt;&amp;&gt;"), std::string::npos);

    const testing::CliRun pdf = runCliIn(folder, {"journal", "report", "2", "--paper", "letter",
                                                  "-o", "run.pdf", "--journal", path.string()});
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    EXPECT_EQ(TemporaryDirectory::readFile(folder / "run.pdf").rfind("%PDF-", 0), 0u);

    // A run number the journal does not have ends with status 1, while the malformed command lines
    // of the tests above end with 2. No check for a missing file is possible here, because run.pdf
    // exists from the step before.
    const testing::CliRun missing =
        runCliIn(folder, {"journal", "report", "9", "-o", "run.pdf", "--journal", path.string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("has no run 9"), std::string::npos);
}

} // namespace
} // namespace winnow

namespace winnow {
namespace {

TEST_F(ReportCommandFixture, AScreenRunWritesItsReportWithItsStepsAndData) {
    // The index is added first so that it is row 1, which the signals step names as its index row.
    // The name already contains an entity, to show that text is escaped exactly once and never
    // taken for markup: its &amp; must become &amp;amp; on the page.
    TemporaryDirectory::writeFile(scratch / "leaders.wscreen",
                                  "version = 1\n"
                                  "name = \"Leaders <b>&amp;</b>\"\n"
                                  "description = \"Top 'alpha' issues\"\n"
                                  "[[step]]\ncommand = \"add\"\ntype = \"metastock\"\n"
                                  "directory = \"demo/MS\"\nissue = 1\nas-index = true\n"
                                  "[[step]]\ncommand = \"add\"\ntype = \"metastock\"\n"
                                  "directory = \"demo/MS\"\nall = true\n"
                                  "[[step]]\ncommand = \"signals\"\nindex-row = 1\n"
                                  "signal = [\"Alpha\", \"Beta\"]\n"
                                  "[[step]]\ncommand = \"rank\"\ncolumn = \"Alpha\"\ntop = 5\n");
    // Runs the screen with a fixed --as-of date, so the result does not depend on the day the test
    // runs, and appends the options that differ. Every call writes the same out.wnw.
    const auto runScreen = [&](const std::vector<std::string> &more) {
        std::vector<std::string> arguments = {"-q",      "screen",     "run", "leaders.wscreen",
                                              "--as-of", "2026-06-30", "-o",  "out.wnw"};
        arguments.insert(arguments.end(), more.begin(), more.end());
        return runCliIn(scratch, arguments);
    };
    const testing::CliRun run = runScreen({"--no-journal", "--report", "leaders.html"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string page = TemporaryDirectory::readFile(scratch / "leaders.html");
    EXPECT_EQ(page.find("id=\"changes\""), std::string::npos) << "no journal, no changes";
    EXPECT_NE(page.find("<h1><bdi>Leaders &lt;b&gt;&amp;amp;&lt;/b&gt;</bdi></h1>"),
              std::string::npos);
    EXPECT_NE(page.find("Top &#39;alpha&#39; issues"), std::string::npos);
    EXPECT_NE(page.find("<dt>As of</dt><dd><bdi>2026-06-30</bdi>"), std::string::npos);
    // The report gives the steps as command lines, with SHEET in place of a file name; the rank
    // step stands for the rest here.
    EXPECT_NE(page.find("winnow2-cli rank SHEET --column Alpha --top 5 -o SHEET\n"),
              std::string::npos);
    EXPECT_NE(page.find("data files the screen&#39;s steps read"), std::string::npos);

    // Recorded twice in a journal, the second run's report says what stayed: the four issues
    // of the top five rows (the index is one of them), by their names without the blanks
    // that pad them.
    const std::string journal = (scratch / "journal.sqlite").string();
    // The run above used --no-journal, so this one is run 1 of a new journal and the next is run
    // 2, the first that has something to compare itself with.
    ASSERT_EQ(runScreen({"--journal", journal}).status, 0);
    ASSERT_EQ(runScreen({"--journal", journal, "--report", "again.html"}).status, 0);
    const std::string again = TemporaryDirectory::readFile(scratch / "again.html");
    EXPECT_NE(again.find("Previous run: <bdi>run 1</bdi>"), std::string::npos);
    EXPECT_NE(again.find("<h3>Kept (4)</h3>"), std::string::npos);
    EXPECT_NE(again.find("</bdi> (2 runs in a row)</li>"), std::string::npos);
    EXPECT_EQ(again.find(" </bdi>"), std::string::npos);

    // A sweep's report: its table of dates, its charts and its summary.
    const testing::CliRun sweep = runCliIn(
        scratch, {"-q", "screen", "sweep", "leaders.wscreen", "--from", "2026-05-01", "--to",
                  "2026-06-30", "--every", "10", "-o", "sweep.csv", "--report", "sweep.html"});
    ASSERT_EQ(sweep.status, 0) << sweep.err;
    const std::string swept = TemporaryDirectory::readFile(scratch / "sweep.html");
    EXPECT_NE(swept.find("id=\"sweep\""), std::string::npos);
    EXPECT_NE(swept.find("Picks per date"), std::string::npos);
    EXPECT_NE(swept.find("<li>Mean hit rate: "), std::string::npos);
    EXPECT_NE(swept.find("<button type=\"button\"><bdi>Excess</bdi></button>"), std::string::npos);

    // The screen itself is good, as the runs above show, so only the ending of the report's name
    // can be the reason for the refusal. It counts as a wrong command line and gives status 2.
    const testing::CliRun refused = runCliIn(
        scratch, {"screen", "run", "leaders.wscreen", "-o", "out.wnw", "--report", "x.doc"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--report needs a file ending in .html or .pdf"), std::string::npos);
}

} // namespace
} // namespace winnow
